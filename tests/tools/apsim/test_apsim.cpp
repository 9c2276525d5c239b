/*
 * Checks the simulated access point in memory, without sockets. MakeRequest builds and signs a
 * datagram and passes it through ReadRequest, and the parsed request goes straight to
 * Device::Answer, which returns a status and fills the reply body. The tests compare that body
 * byte for byte, so they pin the item layout as well as the values. The last test covers the way
 * in from the command line, where option text and device files become simulator options and a list
 * of device settings, and where bad input has to throw.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>

#include "ApDevice.h"
#include "ApOptions.h"
#include "TestSupport.h"

namespace {

using namespace apsim;

// A request as the program sends it, signed with the password.
Request MakeRequest(uint8_t command, const std::string& mac, const Bytes& body, const std::string& password) {
    // The fields are appended strictly in wire order, because the digest is later written at a
    // fixed offset: 4 magic bytes, command, one byte, 2 length bytes and 4 more put it at 12.
    Bytes d(Magic, Magic + 4);
    d.push_back(command);
    d.push_back(1);
    // The length counts header and body together and goes out high byte first.
    const size_t total = HeaderSize + body.size();
    d.push_back(static_cast<uint8_t>(total >> 8));
    d.push_back(static_cast<uint8_t>(total));
    d.insert(d.end(), {0, 0, 0x10, 0});
    d.insert(d.end(), 16, 0);
    Bytes macBytes;
    MacBytes(mac, macBytes);
    d.insert(d.end(), macBytes.begin(), macBytes.end());
    d.insert(d.end(), {1, 0});
    d.insert(d.end(), body.begin(), body.end());
    // The digest covers the datagram with its 16 digest bytes still zero, followed by the
    // password. The password is added to a copy only, so it is never part of the datagram itself.
    Bytes signedBytes = d;
    signedBytes.insert(signedBytes.end(), password.begin(), password.end());
    unsigned int size = 0;
    EVP_Digest(signedBytes.data(), signedBytes.size(), d.data() + 12, &size, EVP_md5(), nullptr);
    Request request;
    EXPECT_TRUE(ReadRequest(d.data(), d.size(), request));
    return request;
}

TEST(Apsim, DeviceAnswersGetAndSet) {
    DeviceSettings s;
    s.Mac = "001122334455";
    s.Password = "pw";
    Device device(s);
    device.DefineStored({0, 40}, UInt8, {7}, false);
    device.DefineAction(1, [](Device&) { return true; });
    // Bodies are items of a code, a two-byte length and a value, and the length counts its own
    // three leading bytes: "V2.50us" has 7 characters, so its length is 10. The malformed get
    // claims 4 bytes where 3 are present.
    struct Case {
        const char* what;
        uint8_t command;
        Bytes body;
        std::string password;
        uint8_t status;
        Bytes reply;
    } cases[] = {
        {"get", Get, {12, 0, 3, 40, 0, 3}, "pw", StatusOk, {12, 0, 10, 'V', '2', '.', '5', '0', 'u', 's', 40, 0, 4, 7}},
        {"wrong password", Get, {12, 0, 3}, "px", StatusPassword, {}},
        {"unknown variable", Get, {99, 0, 3}, "pw", StatusNotDone, {}},
        {"write-only variable", Get, {5, 0, 3}, "pw", StatusNotDone, {}},
        {"malformed get", Get, {12, 0, 4}, "pw", StatusNotDone, {}},
        {"set", Set, {251, 0, 7, 'H', 'a', 'l', 'l', 5, 0, 4, 1}, "pw", StatusOk, {}},
        {"read-only variable", Set, {40, 0, 4, 1}, "pw", StatusNotDone, {}},
        {"wrong size", Set, {3, 0, 5, 10, 0}, "pw", StatusNotDone, {}},
        {"action without handler", Set, {5, 0, 4, 2}, "pw", StatusNotDone, {}},
        {"unknown command", 7, {}, "pw", StatusBadCommand, {}},
    };
    for (const Case& c : cases) {
        Bytes body;
        EXPECT_EQ(device.Answer(MakeRequest(c.command, "001122334455", c.body, c.password), body), c.status) << c.what;
        EXPECT_EQ(body, c.reply) << c.what;
    }
    // All cases share one device, so these look at what is left after the whole table: the name
    // from the accepted set, and action 1 alone, since the refused action 2 must not be recorded.
    EXPECT_EQ(device.Settings().Name, "Hall");
    EXPECT_EQ(device.Actions(), std::vector<int>{1});
}

TEST(Apsim, DiscoverAnswersTheSevenItemsWhateverThePassword) {
    DeviceSettings s = ParseDeviceSpec(
        "mac=00A0B0C0D0E0,model=M,ip=10.1.2.3,mask=255.0.0.0,fw=2.60,name=N,"
        "password=pw,product=258");
    Device device(s);
    Bytes body;
    EXPECT_EQ(device.Answer(MakeRequest(Discover, "FFFFFFFFFFFF", {}, ""), body), StatusOk);
    // Product 258 is sent as the bytes 1, 2, since 1 * 256 + 2 = 258.
    const Bytes expected = {235, 0, 5, 1, 2, 1, 0,   4, 'M', 2, 0,  9, 0x00, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 3, 0, 7,  10,
                            1,   2, 3, 4, 0, 7, 255, 0, 0,   0, 12, 0, 7,    '2',  '.',  '6',  '0',  251,  0, 4, 'N'};
    EXPECT_EQ(body, expected);
    uint8_t other[6] = {0, 0xA0, 0xB0, 0xC0, 0xD0, 0xE1};
    EXPECT_FALSE(device.Addressed(other));
}

TEST(Apsim, TheChannelListFollowsTheCountry) {
    // Bit n of the bitmap stands for channel n, high byte first: 0x0FFE has bits 1 to 11 set,
    // 0x3C00 bits 10 to 13.
    struct Case {
        const char* spec;
        Bytes bitmap;
    } cases[] = {
        {"country=us", {0x0F, 0xFE}},                // 1 to 11
        {"country=eu", {0x3F, 0xFE}},                // 1 to 13
        {"country=fr", {0x3C, 0x00}},                // 10 to 13
        {"country=GB", {0x0F, 0xFE}},                // a code the devices do not know: as us
        {"country=eu,channels=0006", {0x00, 0x06}},  // a bitmap given wins
    };
    for (const Case& c : cases) {
        Device device(ParseDeviceSpec(c.spec));
        Bytes body;
        EXPECT_EQ(device.Answer(MakeRequest(Get, "020000000001", {102, 0, 3}, ""), body), StatusOk) << c.spec;
        Bytes expected = {102, 0, static_cast<uint8_t>(c.bitmap.size() + 3)};
        expected.insert(expected.end(), c.bitmap.begin(), c.bitmap.end());
        EXPECT_EQ(body, expected) << c.spec;
    }
}

TEST(Apsim, CommandLine) {
    vantrel::test::TempDir dir;
    dir.Write("lan.txt",
              "# two devices\nmac=001122334455,mode=twice\r\n\nmac=001122334466,late=250,uploadafter=400 # slow\n");
    dir.Write("config.txt", "ip=10.0.0.2\r\n");
    const CommandLine line = ParseCommandLine({"--port", "0", "--spread", "100", "--devices", dir.File("lan.txt"),
                                               "--device", "config=@" + dir.File("config.txt"), "--generate", "2"});
    EXPECT_EQ(line.Simulator.Port, 0);
    EXPECT_EQ(line.Simulator.Address, 0x7F000001u);
    EXPECT_EQ(line.Simulator.SpreadMs, 100u);
    // Two devices from the file, whose comment and blank lines count for nothing, one from
    // --device and two generated. Generated ones are numbered by their place in the whole list,
    // hence 4 and 5 below.
    ASSERT_EQ(line.Devices.size(), 5u);
    EXPECT_EQ(line.Devices[0].Mode, Behaviour::Twice);
    EXPECT_EQ(line.Devices[1].Mode, Behaviour::Late);
    EXPECT_EQ(line.Devices[1].LateMs, 250u);
    EXPECT_EQ(line.Devices[1].UploadAfterMs, 400u);
    EXPECT_EQ(line.Devices[2].Config, "ip=10.0.0.2\r\n");
    EXPECT_EQ(line.Devices[3].Mac, "020000000004");
    EXPECT_EQ(line.Devices[4].Name, "AP-5");

    const std::vector<std::vector<std::string>> bad = {
        {"--port", "65536"},        {"--port"},          {"--address", "localhost"}, {"--device", "colour=red"},
        {"--device", "mode=angry"}, {"--device", "mac"}, {"--frobnicate"},           {"--devices", "/no/such/file"},
    };
    for (const std::vector<std::string>& args : bad) {
        EXPECT_THROW(ParseCommandLine(args), std::invalid_argument) << args[0];
    }
    EXPECT_THROW(Device(ParseDeviceSpec("mac=0011")), std::invalid_argument);
}

}  // namespace
