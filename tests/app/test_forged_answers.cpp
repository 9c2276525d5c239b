// A device that says nothing, and another host of the LAN that answers "OK" in its name to every
// request the program may have sent it (the QUMP answers carry no proof of who sent them): an
// Apply, in either editor, and a firmware upgrade do not end "OK" for a device that never fetched
// its file. The row says so, and the log.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "ApWire.h"
#include "ForgedTraffic.h"
#include "KsQUMPCodec.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

constexpr uint32_t ForgerAddress = 0x7F000063;  // 127.0.0.99

// Sends, every few milliseconds until stopped, a set request's "OK" answer for each of the 256
// sequence numbers in the name of the device's MAC, from another address than the device's (at
// the port the program expects answers from) to the program's QUMP socket (a host that sees the
// traffic knows it).
class ForgedAnswers {
public:
    ForgedAnswers(uint16_t qumpPort, uint16_t clientPort, const std::string& mac) : FClientPort(clientPort) {
        apsim::Bytes bytes;
        EXPECT_TRUE(apsim::MacBytes(mac, bytes));
        apsim::Request request;
        request.Command = QUMP_SET;
        std::copy(bytes.begin(), bytes.end(), request.Mac);
        for (int seq = 0; seq < 256; ++seq) {
            request.Seq = static_cast<uint8_t>(seq);
            FAnswers.push_back(apsim::BuildReply(request, 0, request.Mac, {}));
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
    std::unique_ptr<ForgedAnswers> Forge(int host) {
        return std::make_unique<ForgedAnswers>(Sim->Port(), CommandClient->Socket->LocalPort(), MacOf(host));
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

// A silent device's upgrade with the forged answers: every step "succeeds", the image was never
// fetched.
TYPED_TEST(ForgedAnswersTest, AnUpgradeTheDeviceDidNotFetchDoesNotEndOk) {
    TListItem* row = TypeParam::Older ? this->OlderDevice(11) : this->WholeDevice(11);
    apsim::Device& device = this->DeviceOf(11);
    const std::string firmware = device.Settings().Firmware;
    device.Settings().Mode = apsim::Behaviour::Silent;
    ForceDirectories(this->Dir.File("firmware"));
    this->Dir.Write("firmware/image.tfp", "2.70\r\nimage");
    const auto forger = this->Forge(11);
    ScriptedDialogs().QueueFile(this->Dir.File("firmware/image.tfp"));
    ScriptedDialogs().QueueReply(IDOK);
    this->Main->TB_FWUpdate->UserClick();
    EXPECT_GT(forger->Sent(), 0);
    EXPECT_EQ(device.State().Fetches, 0);
    EXPECT_EQ(device.Settings().Firmware, firmware);
    EXPECT_EQ(GetDeviceStatus(row), "Not Fetched!");
    EXPECT_EQ(GetDeviceAction(row), "Update F/W");
    EXPECT_TRUE(this->Logged(MacOf(11) + " Update F/W failed: the device did not fetch its image."));
    EXPECT_FALSE(this->Logged(MacOf(11) + " Update F/W OK."));
}

}  // namespace
