// Presence checks: the Refresh button, the auto-refresh tick and the probe datagram.
#include "AppTestSupport.h"
#include "NMUDP.h"
#include "SetIP.h"

#include <algorithm>

using namespace vantrel::test;

namespace {

using PresenceTest = AppTest;

std::vector<int> Icons(TListView* list) {
    std::vector<int> icons;
    for (int i = 0; i < list->Items()->Count(); ++i) icons.push_back(list->Items()->Item(i)->ImageIndex());
    return icons;
}

TEST_F(PresenceTest, RefreshSetsBothWaysTheTimerOnlyMarksAbsent) {
    Start();
    Main->Timer1->SetEnabled(false);
    AddRow("VNX-7350AP", "020000000001", "127.0.0.41");
    AddRow("VNX-7350AP", "020000000002", "127.0.0.42")->SetImageIndex(IconAbsent);

    Present = {"127.0.0.42"};
    Main->Timer1Timer(Main->Timer1);
    EXPECT_EQ(Icons(Main->DeviceListView), (std::vector<int>{IconAbsent, IconAbsent}));
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(12), "Start refresh........");
    EXPECT_EQ(lines[1].substr(12), "End refresh.........");
    EXPECT_EQ(Main->MO_ActionMessage->ItemIndex(), 1);

    Main->Refresh->UserClick();
    EXPECT_EQ(Icons(Main->DeviceListView), (std::vector<int>{IconAbsent, IconPresent}));
    EXPECT_EQ(Pinged, (std::vector<std::string>{"127.0.0.41", "127.0.0.42", "127.0.0.41", "127.0.0.42"}));
    EXPECT_EQ(LogLines().size(), 2u);
}

TEST_F(PresenceTest, TheTimerRunsEverySecondWithTheDefaultsAndStopsWhenSwitchedOff) {
    Start();
    EXPECT_TRUE(Main->Timer1->Enabled());
    EXPECT_EQ(Main->Timer1->Interval(), 1000u);
    ASSERT_TRUE(PumpUntil([this] { return LogLines().size() >= 4; }, 3500));
    EXPECT_EQ(LogLines()[0].substr(12), "Start refresh........");
    EXPECT_EQ(LogLines()[1].substr(12), "End refresh.........");

    WriteIni("AutoRefresh=0\r\n");
    Main->LoadSystemSettings();
    const size_t lines = LogLines().size();
    Application->PumpFor(1300);
    EXPECT_EQ(LogLines().size(), lines);
}

// A socket that, with no reply waiting, waits as a real one does.
class WaitingEcho : public ScriptedEcho {
public:
    using ScriptedEcho::ScriptedEcho;
    bool WaitReadable(unsigned ms) override {
        if (!ScriptedEcho::WaitReadable(0)) ::usleep(std::min(ms, 20u) * 1000);
        return ScriptedEcho::WaitReadable(0);
    }
};

TEST_F(PresenceTest, APassWaitsOneSecondForAllTheAbsentDevicesTogether) {
    SetEchoSocketFactory([this] { return std::make_unique<WaitingEcho>(Present, Pinged); });
    Start();
    Main->Timer1->SetEnabled(false);
    std::vector<int> expected;
    for (int i = 1; i <= 40; ++i) {
        const std::string ip = "127.0.1." + std::to_string(i);
        AddRow("VNX-7350AP", Format("0200000001%02X", i), ip)->SetImageIndex(i % 2 ? IconAbsent : IconPresent);
        if (i % 4 == 0) Present.insert(ip);
        expected.push_back(i % 4 == 0 ? IconPresent : IconAbsent);
    }
    uint64_t start = GetTickCount64();
    Main->Refresh->UserClick();
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(Icons(Main->DeviceListView), expected);
    EXPECT_EQ(Pinged.size(), 40u);

    // The tick only marks absent: a device that answers again keeps its absent icon.
    Main->DeviceListView->Items()->Item(0)->SetImageIndex(IconPresent);
    Present.insert("127.0.1.1");
    Present.erase("127.0.1.4");
    expected[3] = IconAbsent;
    start = GetTickCount64();
    Main->Timer1Timer(Main->Timer1);
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(Icons(Main->DeviceListView)[0], IconPresent);
    expected[0] = IconPresent;
    EXPECT_EQ(Icons(Main->DeviceListView), expected);
}

// Without any way to send an echo, presence is unknown: the icons stay, the log says once why and
// how to grant it, and the workflows run.
TEST_F(PresenceTest, NoEchoAtAllLeavesTheIconsAndSaysWhyOnce) {
    SetEchoSocketFactory([] { return std::unique_ptr<TEchoSocket>(); });
    Start();
    Main->Timer1->SetEnabled(false);
    AddRow("VNX-7350AP", "020000000001", "127.0.0.41")->SetSelected(true);
    AddRow("VNX-7350AP", "020000000002", "127.0.0.42")->SetImageIndex(IconAbsent);
    AddRow("VNX-7350AP", "020000000003", "no host");  // never reachable, echo or not
    Main->Refresh->UserClick();
    Main->Timer1Timer(Main->Timer1);
    Main->Refresh->UserClick();
    EXPECT_EQ(Icons(Main->DeviceListView), (std::vector<int>{IconPresent, IconAbsent, IconAbsent}));
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].substr(12).rfind("Presence check unavailable: ICMP echo cannot be sent (no ICMP echo socket); the "
                                        "icons keep their state.", 0), 0u);
    EXPECT_NE(lines[0].find("sudo setcap cap_net_bind_service,cap_net_raw+ep " + Dir.Path() + "vantrelx"),
              std::string::npos);
    EXPECT_EQ(lines[1].substr(12), "Unable to resolve \"no host\" (020000000003): the device is marked absent.");
    EXPECT_EQ(lines[2].substr(12), "Start refresh........");

    bool dialogShown = false;
    ScriptedDialogs().QueueModal([&dialogShown](TForm& form) {
        dialogShown = true;
        form.Close();
    });
    Main->TB_SetIP->UserClick();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PresenceTest, TheProbeIsOneQumpHeaderOf36Bytes) {
    Start();
    TUdpSocket peer;
    ASSERT_TRUE(peer.Open(0x7F000001, 0));
    Main->NMUDP1->SetRemotePort(peer.LocalPort());
    Main->SendProbe("127.0.0.1");
    uint8_t buffer[128];
    TInetAddress from;
    bool truncated = false;
    long n = -1;
    ASSERT_TRUE(PumpUntil([&] { return (n = peer.ReceiveFrom(buffer, sizeof buffer, from, truncated)) >= 0; }, 2000));
    ASSERT_EQ(n, 36);
    const uint8_t head[] = {0x09, 0x2B, 0x13, 0x38, 0x01, 0x07, 0x00, 0x24, 0x00, 0x00, 0x10, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 12), std::vector<uint8_t>(std::begin(head), std::end(head)));
    EXPECT_EQ(std::vector<uint8_t>(buffer + 28, buffer + 36),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00}));
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 36), std::vector<uint8_t>(ProbeDatagram, ProbeDatagram + 36));
}

}  // namespace
