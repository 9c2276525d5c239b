// A host of the LAN that sends TFTP requests in a device's name (from the device's address) all
// the time, blind: it never sees an answer. It asks for every file the device is to fetch or
// upload, from ports that are closed at the device (its stack answers the server's packets with
// ICMP port unreachable) and from ports the device holds open but never reads. Meanwhile the
// device's configuration is read, edited and applied in each editor and its firmware upgraded,
// its first upload of each read breaking off with an ERROR and tried again at once: every step
// ends "OK" with the device's own files. VANTREL_FORGED_ROUNDS runs the whole more often.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ApTftp.h"
#include "ForgedTraffic.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

constexpr uint32_t DeviceAddress = 0x7F00000B;  // 127.0.0.11

// The forged requests, on a thread of its own until stopped: each of the requests ("read NAME" or
// "write NAME") once from a closed port and once from one of 16 open ports (with another mode
// text each time, so that a server telling requests apart by it would take each for a new one),
// then 5 ms of rest.
class ForgedSender {
public:
    ForgedSender(uint16_t port, std::vector<std::string> requests) : FPort(port), FRequests(std::move(requests)) {
        for (int i = 0; i < 16; ++i) FOpen.push_back(BoundSocketAt(DeviceAddress));
        FThread =
            std::make_unique<ForgerThread>(std::chrono::milliseconds(5), [this](unsigned turn) { return Round(turn); });
    }
    ~ForgedSender() {
        Stop();
        for (int fd : FOpen) {
            if (fd >= 0) ::close(fd);
        }
    }
    void Stop() { FThread->Stop(); }
    int Sent() const { return FThread->Sent(); }

private:
    int Round(unsigned turn) const {
        const char* modes[] = {"octet", "OCTET", "Octet", "netascii"};
        int sent = 0;
        auto send = [&](int fd, const std::string& request, const char* mode) {
            const int opcode = request[0] == 'r' ? 1 : 2;
            sent += SendToLoopback(fd, TftpRequest(opcode, request.substr(request.find(' ') + 1), mode), FPort);
        };
        for (const std::string& request : FRequests) {
            const int closed = BoundSocketAt(DeviceAddress);
            send(closed, request, "octet");
            if (closed >= 0) ::close(closed);
            send(FOpen[turn % FOpen.size()], request, modes[turn / FOpen.size() % 4]);
        }
        return sent;
    }

    const uint16_t FPort;
    const std::vector<std::string> FRequests;
    std::vector<int> FOpen;
    std::unique_ptr<ForgerThread> FThread;
};

struct NewerEditor {
    static constexpr bool Older = false;
};
struct OlderEditor {
    static constexpr bool Older = true;
};

template <class Editor>
class ForgedSenderTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        Main->FWDownloadTime = 1000;  // the forged requests share the machine with the transfers
        NoAddressDelay();
    }
    void TearDown() override {
        apsim::TftpTransfer::BreakOffUploads(DeviceAddress, 0);
        WorkflowTest::TearDown();
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(ForgedSenderTest, Editors);

TYPED_TEST(ForgedSenderTest, TheDevicesReadApplyAndUpgradeEndOkBesideIt) {
    constexpr bool older = TypeParam::Older;
    const std::string firmware = older ? "V2.45" : "V2.50";
    TListItem* row = older ? this->OlderDevice(11) : this->WholeDevice(11);
    TButton* apply = older ? this->Older->BtnWriteConfig : this->Newer->BtnWriteConfig;
    TEdit* name = older ? this->Older->EdDeviceName : this->Newer->EdDeviceName;
    const apsim::Device& device = this->DeviceOf(11);
    const std::string mac = MacOf(11);
    ForgedSender forger(this->TftpPort, {"write " + mac + ".RD", "write APlist", "read " + mac + ".WR",
                                         "read image.tfp", "write " + mac + ".ORI"});

    const char* roundsText = std::getenv("VANTREL_FORGED_ROUNDS");
    const int rounds = roundsText ? std::max(std::atoi(roundsText), 1) : 1;
    int reads = 0, applies = 0, upgrades = 0;
    for (int round = 0; round < rounds; ++round) {
        SetDeviceField(row, "F/W Version", firmware);
        // The device's first upload breaks off with an ERROR; it asks again at once.
        apsim::TftpTransfer::BreakOffUploads(DeviceAddress, 1);
        const size_t uploadsBefore = device.State().Uploaded.size();
        const std::string newName = "Lobby " + std::to_string(round);
        bool opened = false;
        WorkflowTest::ApplyWhenOpened(apply, [&] {
            opened = true;
            WorkflowTest::TypeInto(name, newName, apply);
        });
        this->Main->TB_ConfigUpdate->UserClick();
        reads += opened && device.State().Uploaded.size() > uploadsBefore;
        const std::string written = this->WrittenText(11);
        const bool applied = opened && WorkflowTest::Holds(device, written) &&
                             WorkflowTest::LineValue(written, "device_name") == "\"" + newName + "\"" &&
                             GetDeviceStatus(row) == "OK";
        applies += applied;
        EXPECT_TRUE(applied) << "round " << round << ": " << GetDeviceStatus(row);

        std::string image = "2." + std::to_string(60 + round) + "\r\n";
        while (image.size() < 100000) image += static_cast<char>(image.size() * 7 % 251);
        this->Dir.Write("firmware/image.tfp", image);
        ScriptedDialogs().QueueFile(this->Dir.File("firmware/image.tfp"));
        ScriptedDialogs().QueueReply(IDOK);
        this->Main->TB_FWUpdate->UserClick();
        const bool upgraded =
            device.Settings().Firmware == "2." + std::to_string(60 + round) &&
            std::string(device.State().Fetched.begin(), device.State().Fetched.end()) == image &&
            ReadConfigFileText(this->Dir.File("Config/Temp/" + mac + ".ORI")) == device.Settings().Config &&
            GetDeviceStatus(row) == "OK";
        upgrades += upgraded;
        EXPECT_TRUE(upgraded) << "round " << round << ": " << GetDeviceStatus(row);
    }
    forger.Stop();
    std::printf("%s editor beside %d forged requests: read %d, Apply %d, upgrade %d OK of %d\n",
                older ? "older" : "newer", forger.Sent(), reads, applies, upgrades, rounds);
    EXPECT_GT(forger.Sent(), 100);
    EXPECT_EQ(reads, rounds);
    // Nothing of the forged sessions is left behind.
    ASSERT_TRUE(PumpUntil([&] { return this->Main->TftpServer->SessionCount() == 0; }, 60000));
    for (const char* folder : {"Config/Temp", "firmware"}) {
        for (const auto& entry : std::filesystem::directory_iterator(this->Dir.File(folder)))
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
}

}  // namespace
