// A device that says nothing, and another host of the LAN that answers "OK" in its name to every
// request the program may have sent it (the QUMP answers carry no proof of who sent them): an
// Apply, in either editor, and a firmware upgrade do not end "OK" for a device that never fetched
// its file, and an upgrade offers no image before the device's own configuration backup has
// arrived, however late within its step, nor ends "OK" when the device never fetched its image.
// The row says so, and the log.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>

#include "ApWire.h"
#include "ConfigEnvelope.h"
#include "ForgedTraffic.h"
#include "KsQUMPCodec.h"
#include "Timer.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

constexpr uint32_t ForgerAddress = 0x7F000063;  // 127.0.0.99

// Sends, every few milliseconds until stopped, a set request's "OK" answer for each of the 256
// sequence numbers in the name of each device's MAC, from another address than the devices' (at
// the port the program expects answers from) to the program's QUMP socket (a host that sees the
// traffic knows it).
class ForgedAnswers {
public:
    ForgedAnswers(uint16_t qumpPort, uint16_t clientPort, const std::vector<std::string>& macs)
        : FClientPort(clientPort) {
        for (const std::string& mac : macs) {
            apsim::Bytes bytes;
            EXPECT_TRUE(apsim::MacBytes(mac, bytes));
            apsim::Request request;
            request.Command = QUMP_SET;
            std::copy(bytes.begin(), bytes.end(), request.Mac);
            for (int seq = 0; seq < 256; ++seq) {
                request.Seq = static_cast<uint8_t>(seq);
                FAnswers.push_back(apsim::BuildReply(request, 0, request.Mac, {}));
            }
        }
        FSocket = BoundSocketAt(ForgerAddress, qumpPort);
        EXPECT_GE(FSocket, 0);
        FThread = std::make_unique<ForgerThread>(std::chrono::milliseconds(10), [this](unsigned) {
            int sent = 0;
            for (const apsim::Bytes& answer : FAnswers) sent += SendToLoopback(FSocket, answer, FClientPort);
            return sent;
        });
    }
    ~ForgedAnswers() {
        FThread->Stop();
        if (FSocket >= 0) ::close(FSocket);
    }
    int Sent() const { return FThread->Sent(); }

private:
    const uint16_t FClientPort;
    std::vector<apsim::Bytes> FAnswers;
    int FSocket = -1;
    std::unique_ptr<ForgerThread> FThread;
};

struct NewerEditor {
    static constexpr bool Older = false;
};
struct OlderEditor {
    static constexpr bool Older = true;
};

template <class Editor>
class ForgedAnswersTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }
    // A line of the log list ends with text (the lines begin with their time).
    bool Logged(const std::string& text) const {
        const std::vector<std::string> lines = this->LogLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
    }
    // The person upgrades the selected devices' firmware to an image of version 2.70.
    void Upgrade() {
        ForceDirectories(this->Dir.File("firmware"));
        this->Dir.Write("firmware/image.tfp", "2.70\r\nimage");
        ScriptedDialogs().QueueFile(this->Dir.File("firmware/image.tfp"));
        ScriptedDialogs().QueueReply(IDOK);
        this->Main->TB_FWUpdate->UserClick();
    }
    std::unique_ptr<ForgedAnswers> Forge(int host) {
        return std::make_unique<ForgedAnswers>(Sim->Port(), CommandClient->Socket->LocalPort(),
                                               std::vector<std::string>{MacOf(host)});
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(ForgedAnswersTest, Editors);

// The device answers the read, then falls silent before Apply: the forged answers carry every step
// (write, flash, restart) to its end, but the device fetched nothing.
TYPED_TEST(ForgedAnswersTest, AnApplyTheDeviceDidNotFetchDoesNotEndOk) {
    constexpr bool older = TypeParam::Older;
    TListItem* row = older ? this->OlderDevice(11) : this->WholeDevice(11);
    TButton* apply = older ? this->Older->BtnWriteConfig : this->Newer->BtnWriteConfig;
    TEdit* name = older ? this->Older->EdDeviceName : this->Newer->EdDeviceName;
    apsim::Device& device = this->DeviceOf(11);
    const std::string config = device.Settings().Config;
    std::unique_ptr<ForgedAnswers> forger;
    bool opened = false;
    WorkflowTest::ApplyWhenOpened(apply, [&] {
        opened = true;
        WorkflowTest::TypeInto(name, "Forged", apply);
        device.Settings().Mode = apsim::Behaviour::Silent;
        forger = this->Forge(11);
    });
    this->Main->TB_ConfigUpdate->UserClick();
    ASSERT_TRUE(opened);
    ASSERT_TRUE(forger);
    EXPECT_GT(forger->Sent(), 0);
    forger.reset();
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_EQ(device.Settings().Config, config);
    EXPECT_EQ(GetDeviceStatus(row), "Not Fetched!");
    EXPECT_EQ(GetDeviceAction(row), "Config");
    EXPECT_NE(GetDeviceField(row, "Device Name"), "Forged");
    EXPECT_TRUE(this->Logged(MacOf(11) + " Config failed: the device did not fetch its file."));
    EXPECT_FALSE(this->Logged(MacOf(11) + " Config OK."));
}

// A silent device's upgrade with the forged answers: every step "succeeds", but the device's
// configuration backup never arrives, so no image is offered and nothing flashed.
TYPED_TEST(ForgedAnswersTest, AnUpgradeWithoutTheDevicesBackupFlashesNothing) {
    TListItem* row = TypeParam::Older ? this->OlderDevice(11) : this->WholeDevice(11);
    apsim::Device& device = this->DeviceOf(11);
    const std::string firmware = device.Settings().Firmware;
    device.Settings().Mode = apsim::Behaviour::Silent;
    const auto forger = this->Forge(11);
    this->Upgrade();
    EXPECT_GT(forger->Sent(), 0);
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_EQ(device.Settings().Firmware, firmware);
    EXPECT_FALSE(FileExists(this->Temp(MacOf(11) + ".ORI")));
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");
    EXPECT_EQ(GetDeviceAction(row), "Read Config");
    EXPECT_TRUE(this->Logged(MacOf(11) + " Update F/W failed: the device's configuration backup did not arrive."));
    EXPECT_FALSE(this->Logged(MacOf(11) + " Update F/W OK."));
}

// The device's backup lands, then the device falls silent before it fetches the image: the forged
// answers carry the fetch, the flash and the restart to their end, but at no moment does the row
// read "OK" without the device's own fetch; the backup stays.
TYPED_TEST(ForgedAnswersTest, AnUpgradeWhoseImageWasNeverFetchedDoesNotEndOk) {
    TListItem* row = TypeParam::Older ? this->OlderDevice(11) : this->WholeDevice(11);
    apsim::Device& device = this->DeviceOf(11);
    const std::string firmware = device.Settings().Firmware;
    const std::string backup = this->Temp(MacOf(11) + ".ORI");
    std::vector<std::string> statuses;
    TTimer watch(nullptr);
    watch.SetInterval(1);
    watch.OnTimer = [&](TObject*) {
        if (FileExists(backup)) device.Settings().Mode = apsim::Behaviour::Silent;
        const std::string status = HasProgressColumns(row) ? GetDeviceStatus(row) : std::string();
        if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
    };
    watch.SetEnabled(true);
    const auto forger = this->Forge(11);
    this->Upgrade();
    watch.SetEnabled(false);
    EXPECT_GT(forger->Sent(), 0);
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_EQ(device.Settings().Firmware, firmware);
    EXPECT_EQ(this->Dir.Read("Config/Temp/" + MacOf(11) + ".ORI"), EncipherConfigText(device.Settings().Config));
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), "OK"), 0) << statuses.size() << " statuses";
    EXPECT_EQ(GetDeviceStatus(row), NotFetchedText);
    EXPECT_EQ(GetDeviceAction(row), "Update F/W");
    EXPECT_TRUE(this->Logged(MacOf(11) + " Update F/W failed: the device did not fetch its image."));
    EXPECT_FALSE(this->Logged(MacOf(11) + " Update F/W OK."));
}

// Devices that answer the request for their configuration at once and upload it later: a
// second later, within the step's time, or only after it. With and without another host that
// answers "OK" in their names to every request: no image is fetched before the device's own
// backup has landed, a row never reads "OK" without it, the log says when it did not arrive, and
// without the forger every upgrade within the time keeps its backup and ends "OK".
class LateBackupTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();  // the upload step waits 3.5 s
    }
    bool Logged(const std::string& text) const {
        const std::vector<std::string> lines = LogLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
    }
};

TEST_F(LateBackupTest, TheImageWaitsForTheDevicesOwnBackup) {
    const std::vector<int> hosts = {11, 12};
    for (int host : hosts) AddDevice(host);
    ForceDirectories(Dir.File("firmware"));
    Dir.Write("firmware/image.tfp", "2.70\r\nimage");
    // A fetch that ends while the device's backup is not in place.
    std::map<int, int> fetches;
    std::map<int, bool> fetchedWithoutBackup;
    TTimer watch(nullptr);
    watch.SetInterval(1);
    watch.OnTimer = [&](TObject*) {
        for (int host : hosts) {
            const int now = DeviceOf(host).State().Fetches;
            if (now != fetches[host] && !FileExists(Temp(MacOf(host) + ".ORI"))) fetchedWithoutBackup[host] = true;
            fetches[host] = now;
        }
    };
    watch.SetEnabled(true);
    const struct {
        unsigned uploadAfter;
        bool forged;
    } cases[] = {{1000, false}, {1000, true}, {6000, true}, {6000, false}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.uploadAfter) + (c.forged ? " ms, forged" : " ms");
        for (int host : hosts) {
            DeviceOf(host).Settings().UploadAfterMs = c.uploadAfter;
            DeviceOf(host).Settings().Firmware = "V2.50";
            fetchedWithoutBackup[host] = false;
        }
        std::unique_ptr<ForgedAnswers> forger;
        if (c.forged) {
            forger = std::make_unique<ForgedAnswers>(Sim->Port(), CommandClient->Socket->LocalPort(),
                                                     std::vector<std::string>{MacOf(11), MacOf(12)});
        }
        ScriptedDialogs().QueueFile(Dir.File("firmware/image.tfp"));
        ScriptedDialogs().QueueReply(IDOK);
        Main->TB_FWUpdate->UserClick();
        forger.reset();
        for (size_t i = 0; i < hosts.size(); ++i) {
            const int host = hosts[i];
            const std::string mac = MacOf(host);
            const std::string status = GetDeviceStatus(Row(static_cast<int>(i)));
            EXPECT_FALSE(fetchedWithoutBackup[host]) << what << " " << host;
            if (c.uploadAfter < 3500) {
                // The device's own backup, kept as its envelope.
                EXPECT_EQ(Dir.Read("Config/Temp/" + mac + ".ORI"), EncipherConfigText(ConfigOf(host)))
                    << what << " " << host;
            } else {
                EXPECT_FALSE(FileExists(Temp(mac + ".ORI"))) << what << " " << host;
                EXPECT_NE(status, "OK") << what << " " << host;
                EXPECT_EQ(DeviceOf(host).Settings().Firmware, "V2.50") << what << " " << host;
                EXPECT_TRUE(Logged(mac + " Update F/W failed: the device's configuration backup did not arrive."))
                    << what << " " << host;
            }
            if (!c.forged && c.uploadAfter < 3500) {
                EXPECT_EQ(status, "OK") << what << " " << host;
                EXPECT_EQ(DeviceOf(host).Settings().Firmware, "2.70") << what << " " << host;
            }
        }
        Main->MO_ActionMessage->Items()->Clear();
    }
}

}  // namespace
