// The device actions of simulated access points, driven through the program's QUMP client and
// moving files with the program's TFTP server.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "ApConfig.h"
#include "ApSimulator.h"
#include "ApStore.h"
#include "Application.h"
#include "DeviceConfigText.h"
#include "KsQUMPClient.h"
#include "KsQUMPCodec.h"
#include "KsTFTPServer.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UdpSocket.h"

namespace {

const _QUMPVar TransferTable[] = {
    {92, "Remote Server IP", QUMP_IPADDRESS, QUMP_WRITEONLY, nullptr, nullptr, "127.0.0.1"},
    {93, "Remote File Name", QUMP_DISPLAYSTR, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
const _QUMPVar ActionTable[] = {
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
const _QUMPVar AddressTable[] = {
    {3, "IP Address", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {4, "IP Netmask", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {5, "Action", QUMP_INT8, QUMP_WRITEONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
const _QUMPVar NameTable[] = {
    {251, "Device Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};
const _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

class ApsimActions : public ::testing::Test {
protected:
    void SetUp() override {
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Server = std::make_unique<KsTFTPServer>(nullptr);
        Server->SetTimeout(100, 3);
        Server->Start(Dir.Path(), 0);
        Sim->SetTftpPort(Server->Port());
        Sim->SetRebootTime(300);
        apsim::DeviceSettings s;
        s.Mac = "001122334455";
        s.Ip = "127.0.0.2";
        s.Netmask = "255.0.0.0";
        s.Config = "factory\r\n";
        s.ClientInfo = "clients\r\n";
        Device = &Sim->AddDevice(s);
        Client = std::make_unique<KsQUMPClient>(nullptr);
    }
    void TearDown() override {
        Client->Pending.clear();
        Client.reset();
        Server.reset();
        Sim.reset();
        SetQUMPAddress("");
    }

    // One request; the code of its answer (-1014 when none came within the time).
    int Ask(const _QUMPVar* table, std::vector<const char*> values, uint8_t command = QUMP_SET, int ticks = 300,
            std::string* first = nullptr) {
        KsQUMPVarList vars(table);
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i]) vars.Var(static_cast<int>(i))->Value = values[i];
        }
        int code = 1;
        Client->SendRequest(
            "001122334455", "", &vars, command,
            [&](KsQUMPError* result, KsQUMPVarList* answer) {
                code = result->Code;
                if (first) *first = answer->Var(0)->Value;
            },
            ticks);
        while (code == 1) Application->WaitMessage(100);
        return code;
    }

    vantrel::test::TempDir Dir;
    std::unique_ptr<apsim::Simulator> Sim;
    std::unique_ptr<KsTFTPServer> Server;
    std::unique_ptr<KsQUMPClient> Client;
    apsim::Device* Device = nullptr;
};

TEST_F(ApsimActions, FetchWriteAndFactoryReset) {
    EXPECT_EQ(Ask(ActionTable, {"4"}), -1012);  // nothing fetched yet
    EXPECT_EQ(Ask(TransferTable, {nullptr, "missing.WR", "10"}), -1012);
    EXPECT_EQ(Device->State().Fetches, 0);

    Dir.Write("new.WR", std::string(1024, 'c'));  // a whole number of blocks
    EXPECT_EQ(Ask(TransferTable, {nullptr, "new.WR", "10"}), 0);
    EXPECT_EQ(Device->Settings().Config, "factory\r\n");
    EXPECT_EQ(Ask(ActionTable, {"4"}), 0);
    EXPECT_EQ(Device->Settings().Config, std::string(1024, 'c'));
    EXPECT_EQ(Ask(ActionTable, {"2"}), 0);
    EXPECT_EQ(Device->Settings().Config, "factory\r\n");

    Dir.Write("fw.TFP", "3.01 build 7\r\n" + std::string(3000, '\x01'));
    EXPECT_EQ(Ask(TransferTable, {nullptr, "fw.TFP", "10"}), 0);
    EXPECT_EQ(Ask(ActionTable, {"4"}), 0);
    std::string version;
    EXPECT_EQ(Ask(VersionTable, {}, QUMP_GET, 300, &version), 0);
    EXPECT_EQ(version, "3.01 build 7");
    EXPECT_EQ(Device->Settings().Config, "factory\r\n");
}

// A device sends its transfers from its own address, as on a LAN; one whose address this machine
// does not have transfers nothing and says why.
TEST_F(ApsimActions, ADeviceTransfersFromItsOwnAddressOrSaysWhyItCannot) {
    std::vector<std::string> peers;
    Server->SetStatusCallback([&](KsTFTPMsg* m, bool*) {
        if (m->Code == 1) peers.push_back(m->PeerIP);
    });
    Dir.Write("new.WR", "config");
    EXPECT_EQ(Ask(TransferTable, {nullptr, "new.WR", "10"}), 0);
    EXPECT_EQ(Ask(TransferTable, {nullptr, "up.RD", "13"}), 0);
    EXPECT_EQ(peers, (std::vector<std::string>{"127.0.0.2", "127.0.0.2"}));

    Device->Settings().Ip = "192.0.2.1";  // a documentation address, on no machine
    testing::internal::CaptureStderr();
    EXPECT_EQ(Ask(TransferTable, {nullptr, "new.WR", "10"}), -1012);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        told.find("apsim: device 001122334455 at 192.0.2.1: fetch of new.WR failed: cannot send from 192.0.2.1: "),
        std::string::npos)
        << told;
    EXPECT_EQ(peers.size(), 2u);
}

// The device uploads its whole configuration; a write that brings part of one changes what it
// brings and keeps the rest, as a device does: the lines the writer leaves out (capabilities,
// country, the other radio's keys and lists, the keys after the ones written) stay, a list the
// write clears holds what the write adds to it, and the device's name follows the written one.
// The store stays enciphered.
TEST_F(ApsimActions, AWriteChangesWhatItBringsAndTheDeviceKeepsTheRest) {
    apsim::DeviceSettings& s = Device->Settings();
    s.Enciphered = true;
    s.Config = apsim::WholeConfiguration(s);
    ASSERT_GT(s.Config.size(), 2048u);
    EXPECT_EQ(Ask(TransferTable, {nullptr, "0011223344.RD", "13"}), 0);
    EXPECT_EQ(Dir.Read("0011223344.RD"), s.Config);
    std::string before;
    ASSERT_TRUE(apsim::ConfigurationText(s.Config, before));

    const std::string written =
        "VNX-7350AP\r\n"
        "device_name =\"Hall\"\r\n"
        "80211g_ssid =\"hall-net\"\r\n"
        "80211g_wep128_key =0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c\r\n"
        "80211g_wep64_key =empty 0x00 0x00 0x00 0x00\r\n"
        "80211g_acl_clr =enable\r\n"
        "80211g_acl_mac_add =00:A0:C5:00:00:09\r\n"
        "dhcps_static_entry =clear 0 0 0 0 0 0 0\r\n"
        "new_key=1\r\n";
    Dir.Write("0011223344.WR", written);
    EXPECT_EQ(Ask(TransferTable, {nullptr, "0011223344.WR", "10"}), 0);
    EXPECT_EQ(Ask(ActionTable, {"4"}), 0);
    EXPECT_EQ(Ask(TransferTable, {nullptr, "again.RD", "13"}), 0);
    const std::string uploaded = Dir.Read("again.RD");
    EXPECT_EQ(uploaded, s.Config);
    std::string after;
    ASSERT_TRUE(apsim::ConfigurationText(uploaded, after)) << "still enciphered";
    EXPECT_NE(uploaded, after);

    // The lines of a name (or, ending in "*", of the names that begin so), in the device's order.
    const auto linesOf = [](const std::string& text, const std::string& name) {
        const bool prefix = !name.empty() && name.back() == '*';
        const std::string wanted = prefix ? name.substr(0, name.size() - 1) : name;
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const std::string lineName = SplitConfigLine(line).Name.empty() ? line : SplitConfigLine(line).Name;
            if (prefix ? lineName.rfind(wanted, 0) == 0 : lineName == wanted) lines.push_back(line);
        }
        return lines;
    };
    const struct {
        const char* Prefix;
        bool Kept;
        std::vector<std::string> After;
    } cases[] = {
        {"device_name", false, {"device_name =\"Hall\""}},
        {"80211g_ssid", false, {"80211g_ssid =\"hall-net\""}},
        {"80211g_wep*",
         false,
         {"80211g_wep_status=disable",
          "80211g_wep128_key =0x10 0x11 0x12 0x13 0x14 0x15 0x16 0x17 0x18 0x19 0x1a 0x1b 0x1c",
          "80211g_wep64_key =empty 0x00 0x00 0x00 0x00", "80211g_wep64_key=0x00 0x00 0x00 0x00 0x00",
          "80211g_wep64_key=0x00 0x00 0x00 0x00 0x00"}},
        {"80211g_acl_mac_add", false, {"80211g_acl_mac_add =00:A0:C5:00:00:09"}},
        {"dhcps_static_entry", false, {}},
        {"new_key", false, {"new_key=1"}},
        {"80211a_wep*", true, {}},
        {"80211a_acl_mac_add", true, {}},
        {"snmp_supported", true, {}},
        {"Country", true, {}},
        {"VNX-7350AP", true, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linesOf(after, c.Prefix), c.Kept ? linesOf(before, c.Prefix) : c.After) << c.Prefix;
        if (c.Kept) {
            EXPECT_FALSE(linesOf(before, c.Prefix).empty()) << c.Prefix;
        }
    }
    // One access-control entry for two, no static entry, one new key.
    EXPECT_EQ(linesOf(after, "*").size(), linesOf(before, "*").size() - 1 - 1 + 1);
    EXPECT_EQ(s.Name, "Hall");
    std::string name;
    EXPECT_EQ(Ask(NameTable, {}, QUMP_GET, 300, &name), 0);
    EXPECT_EQ(name, "Hall");

    // A write of the same text again changes nothing more.
    EXPECT_EQ(Ask(TransferTable, {nullptr, "0011223344.WR", "10"}), 0);
    EXPECT_EQ(Ask(ActionTable, {"4"}), 0);
    EXPECT_EQ(s.Config, uploaded);
}

// A new address set with a save is the device's address and its configuration's from then on;
// the rest of the configuration stays.
TEST_F(ApsimActions, SetIPChangesTheConfigurationsAddressAndNetmask) {
    apsim::DeviceSettings& s = Device->Settings();
    s.Config = apsim::WholeConfiguration(s);
    const std::string before = s.Config;
    EXPECT_EQ(Ask(AddressTable, {"127.0.0.3", "255.255.0.0", "3"}), 0);
    EXPECT_EQ(s.Ip, "127.0.0.3");
    std::string expected = before;
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\r\nip=127.0.0.2\r\n", "\r\nip=127.0.0.3\r\n"},
                                   {"\r\nmask=255.0.0.0\r\n", "\r\nmask=255.255.0.0\r\n"}}) {
        const size_t at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    }
    EXPECT_EQ(s.Config, expected);
    // A save alone leaves the configuration as it is.
    s.Config = before;
    EXPECT_EQ(Ask(ActionTable, {"3"}), 0);
    EXPECT_EQ(s.Config, before);
}

TEST_F(ApsimActions, UploadsAndTheirFailure) {
    EXPECT_EQ(Ask(TransferTable, {nullptr, "clientinfo", "17"}), 0);
    EXPECT_EQ(Dir.Read("clientinfo"), "clients\r\n");
    EXPECT_EQ(Device->State().Uploaded, std::vector<std::string>{"clientinfo"});

    // No server at the port: the device gives up and says so.
    Sim->SetTftpPort(9);
    const uint64_t start = GetTickCount64();
    EXPECT_EQ(Ask(TransferTable, {nullptr, "clientinfo", "17"}, QUMP_SET, 1000), -1012);
    EXPECT_GE(GetTickCount64() - start, 2500u);
    EXPECT_EQ(Device->State().Uploaded.size(), 1u);
}

TEST_F(ApsimActions, ARebootingDeviceIsSilentForTheRebootTime) {
    EXPECT_EQ(Ask(ActionTable, {"1"}), 0);
    EXPECT_EQ(Ask(VersionTable, {}, QUMP_GET, 10), -1014);
    Application->PumpFor(300);
    EXPECT_EQ(Ask(VersionTable, {}, QUMP_GET, 10), 0);
    EXPECT_EQ(Device->State().Reboots, 1);
}

// A device remembers the requests it has lately taken, as a device does: a repeat (the same
// datagram from the same peer, as a lost answer or a duplicated datagram brings it) is answered as
// the first was and runs nothing again; one that comes while the first is still under way gets
// only the first's answer. The same values under a new sequence number run again.
TEST_F(ApsimActions, ARepeatedRequestRunsOnceAndIsAnsweredAsBefore) {
    Dir.Write("fw.tfp", "3.01\r\n" + std::string(40 * 512, 'x'));  // a fetch of many blocks
    TUdpSocket peer;
    ASSERT_TRUE(peer.Open(0x7F000001, 0));
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    const auto request = [&mac](uint8_t seq, const _QUMPVar* table, std::vector<const char*> values,
                                uint8_t command = QUMP_SET) {
        KsQUMPVarList vars(table);
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i]) vars.Var(static_cast<int>(i))->Value = values[i];
        }
        std::vector<uint8_t> body, datagram;
        EXPECT_GE(BuildQUMPBody(vars, command, body), 0);
        EXPECT_GE(BuildQUMPDatagram(command, seq, mac, "", body, datagram), 0);
        return datagram;
    };
    const TInetAddress device{0x7F000001, Sim->Port()};
    const auto send = [&](const std::vector<uint8_t>& datagram) {
        ASSERT_TRUE(peer.SendTo(datagram.data(), datagram.size(), device));
    };
    // The answers in the order they came, as "sequence:status".
    std::vector<std::string> answers;
    peer.SetOnReadable([&] {
        uint8_t buffer[2048];
        TInetAddress from;
        bool truncated = false;
        for (long n; (n = peer.ReceiveFrom(buffer, sizeof buffer, from, truncated)) >= 0;) {
            QUMPReplyHeader header;
            if (ReadQUMPReplyHeader(buffer, static_cast<size_t>(n), header))
                answers.push_back(std::to_string(header.Seq) + ":" + std::to_string(header.Status));
        }
    });
    const auto answered = [&](size_t count) {
        const uint64_t end = GetTickCount64() + 10000;
        while (answers.size() < count && GetTickCount64() < end) Application->WaitMessage(50);
        return answers.size();
    };

    const std::vector<uint8_t> fetch = request(7, TransferTable, {nullptr, "fw.tfp", "10"});
    for (int i = 0; i < 3; ++i) send(fetch);  // two repeats while the fetch runs
    ASSERT_EQ(answered(1), 1u);
    send(fetch);  // a repeat after the answer was lost
    const std::vector<uint8_t> flash = request(8, ActionTable, {"4"});
    send(flash);
    send(flash);
    send(request(7, ActionTable, {"4"}));  // the sequence number again, another request
    send(request(9, ActionTable, {"4"}));  // the same request again, a new sequence number
    // Answers go out in the order the requests came: this one's is the last.
    send(request(10, VersionTable, {}, QUMP_GET));
    ASSERT_EQ(answered(7), 7u);
    Application->ProcessMessages();
    EXPECT_EQ(answers, (std::vector<std::string>{"7:0", "7:0", "8:0", "8:0", "7:0", "9:0", "10:0"}));
    EXPECT_EQ(Device->State().Fetches, 1);
    EXPECT_EQ(Device->Actions(), (std::vector<int>{10, 4, 4, 4}));
    EXPECT_EQ(Device->Repeats(), 4u);
    EXPECT_EQ(Device->Settings().Firmware, "3.01");
}

// A device that remembers nothing runs every datagram it receives: the same save twice saves
// twice, where a device that remembers answers the repeat from memory.
TEST_F(ApsimActions, ADeviceThatRemembersNothingRunsARepeatAgain) {
    TUdpSocket peer;
    ASSERT_TRUE(peer.Open(0x7F000001, 0));
    size_t answers = 0;
    peer.SetOnReadable([&] {
        uint8_t buffer[2048];
        TInetAddress from;
        bool truncated = false;
        while (peer.ReceiveFrom(buffer, sizeof buffer, from, truncated) >= 0) ++answers;
    });
    const uint8_t mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};
    for (const bool remembers : {true, false}) {
        Device->Settings().RemembersRequests = remembers;
        KsQUMPVarList vars(ActionTable);
        vars.Var(0)->Value = "3";
        std::vector<uint8_t> body, datagram;
        ASSERT_GE(BuildQUMPBody(vars, QUMP_SET, body), 0);
        ASSERT_GE(BuildQUMPDatagram(QUMP_SET, remembers ? 20 : 21, mac, "", body, datagram), 0);
        const int saves = Device->State().Saves;
        const size_t repeats = Device->Repeats();
        answers = 0;
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(peer.SendTo(datagram.data(), datagram.size(), {0x7F000001, Sim->Port()}));
        for (const uint64_t end = GetTickCount64() + 10000; answers < 2 && GetTickCount64() < end;)
            Application->WaitMessage(50);
        ASSERT_EQ(answers, 2u) << remembers;
        EXPECT_EQ(Device->State().Saves - saves, remembers ? 1 : 2);
        EXPECT_EQ(Device->Repeats() - repeats, remembers ? 1u : 0u);
    }
}

}  // namespace
