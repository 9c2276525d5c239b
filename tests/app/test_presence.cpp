// Presence checks: the Refresh button, the auto-refresh tick and the probe datagram.
#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "NMUDP.h"
#include "SetIP.h"

#include <algorithm>
#include <functional>

#include "Timer.h"

using namespace vantrel::test;

namespace {

class PresenceTest : public AppTest {
protected:
    // Serves the message loop until the presence pass that waits (if any) has ended.
    bool PassEnds() const {
        return PumpUntil([this] { return !Main->PresencePassRunning(); }, 30000);
    }
};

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
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(Icons(Main->DeviceListView), (std::vector<int>{IconAbsent, IconAbsent}));
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(12), "Start refresh........");
    EXPECT_EQ(lines[1].substr(12), "End refresh.........");
    EXPECT_EQ(Main->MO_ActionMessage->ItemIndex(), 1);

    Main->Refresh->UserClick();
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(Icons(Main->DeviceListView), (std::vector<int>{IconAbsent, IconPresent}));
    EXPECT_EQ(Pinged, (std::vector<std::string>{"127.0.0.41", "127.0.0.42", "127.0.0.41", "127.0.0.42"}));
    EXPECT_EQ(LogLines().size(), 2u);
}

// The ticks run every second and say nothing while nothing changes: a device that stops
// answering is logged once, by the pass that marks it absent.
TEST_F(PresenceTest, TheTimerRunsEverySecondWithTheDefaultsLogsOnlyAChangeAndStopsWhenSwitchedOff) {
    Start();
    EXPECT_TRUE(Main->Timer1->Enabled());
    EXPECT_EQ(Main->Timer1->Interval(), 1000u);
    AddRow("VNX-7350AP", "020000000001", "127.0.0.41");
    Present = {"127.0.0.41"};
    ASSERT_TRUE(PumpUntil([this] { return Pinged.size() >= 3; }, 5000));
    EXPECT_TRUE(LogLines().empty());

    Present.clear();
    ASSERT_TRUE(PumpUntil([this] { return LogLines().size() >= 2; }, 3500));
    const size_t pinged = Pinged.size();
    ASSERT_TRUE(PumpUntil([&] { return Pinged.size() >= pinged + 2 && !Main->PresencePassRunning(); }, 5000));
    EXPECT_EQ(LogLines().size(), 2u);
    EXPECT_EQ(LogLines()[0].substr(12), "Start refresh........");
    EXPECT_EQ(LogLines()[1].substr(12), "End refresh.........");

    WriteIni("AutoRefresh=0\r\n");
    Main->LoadSystemSettings();
    ASSERT_TRUE(PassEnds());
    const size_t sent = Pinged.size();
    Application->PumpFor(1300);
    EXPECT_EQ(Pinged.size(), sent);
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
    ASSERT_TRUE(PassEnds());
    EXPECT_LT(GetTickCount64() - start, 20000u);  // one pass, not a second per device
    EXPECT_EQ(Icons(Main->DeviceListView), expected);
    EXPECT_EQ(Pinged.size(), 40u);

    // The tick only marks absent: a device that answers again keeps its absent icon.
    Main->DeviceListView->Items()->Item(0)->SetImageIndex(IconPresent);
    Present.insert("127.0.1.1");
    Present.erase("127.0.1.4");
    expected[3] = IconAbsent;
    start = GetTickCount64();
    Main->Timer1Timer(Main->Timer1);
    ASSERT_TRUE(PassEnds());
    EXPECT_LT(GetTickCount64() - start, 20000u);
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
    // The tick changed nothing: it writes nothing.
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0].substr(12).rfind("Presence check unavailable: ICMP echo cannot be sent (no ICMP echo socket); the "
                                  "icons keep their state.",
                                  0),
        0u);
    EXPECT_NE(lines[0].find("sudo setcap cap_net_bind_service,cap_net_raw+ep " + Dir.Path() + "vantrelx"),
              std::string::npos);
    EXPECT_EQ(lines[1].substr(12), "Unable to resolve \"no host\" (020000000003): the device is marked absent.");

    bool dialogShown = false;
    ScriptedDialogs().QueueModal([&dialogShown](TForm& form) {
        dialogShown = true;
        form.Close();
    });
    Main->TB_SetIP->UserClick();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(Boxes().empty());
}

// An echo socket that calls back at every request it sends.
class WatchedEcho : public ScriptedEcho {
public:
    WatchedEcho(const std::set<std::string>& present, std::vector<std::string>& pinged, std::function<void()> onSend)
        : ScriptedEcho(present, pinged), FOnSend(std::move(onSend)) {}
    bool Send(const void* icmp, size_t length, uint32_t address) override {
        FOnSend();
        return ScriptedEcho::Send(icmp, length, address);
    }

private:
    std::function<void()> FOnSend;
};

// While a pass waits for its silent devices the window answers: the click returns at once, a
// posted call runs, a timer keeps ticking; the icons come when the pass ends.
TEST_F(PresenceTest, TheWindowAnswersWhileAPassWaits) {
    Start();
    Main->Timer1->SetEnabled(false);
    for (int i = 1; i <= 50; ++i) AddRow("VNX-7350AP", Format("0200000002%02X", i), "127.0.2." + std::to_string(i));
    Present = {"127.0.2.7"};

    TTimer beat(nullptr);
    int ticks = 0;
    beat.OnTimer = [&](TObject*) { ++ticks; };
    beat.SetInterval(10);
    const uint64_t start = GetTickCount64();
    Main->Refresh->UserClick();
    ASSERT_TRUE(Main->PresencePassRunning());  // the click returned while the pass runs
    bool servedDuringThePass = false;
    Application->Post([&] { servedDuringThePass = Main->PresencePassRunning(); });
    EXPECT_EQ(Icons(Main->DeviceListView), std::vector<int>(50, IconPresent));
    ASSERT_TRUE(PassEnds());
    beat.SetEnabled(false);
    EXPECT_GE(GetTickCount64() - start, 1000u);
    EXPECT_TRUE(servedDuringThePass);
    EXPECT_GE(ticks, 10);
    std::vector<int> expected(50, IconAbsent);
    expected[6] = IconPresent;
    EXPECT_EQ(Icons(Main->DeviceListView), expected);
}

// A pass never starts while another waits: a tick meanwhile does nothing, Refresh clicks
// meanwhile give one both-ways pass once the first has ended and its icons are set.
TEST_F(PresenceTest, NoPassStartsWhileAnotherWaits) {
    std::vector<int> secondIconAtSend;
    SetEchoSocketFactory([this, &secondIconAtSend] {
        return std::make_unique<WatchedEcho>(Present, Pinged, [this, &secondIconAtSend] {
            secondIconAtSend.push_back(Main->DeviceListView->Items()->Item(1)->ImageIndex());
        });
    });
    Start();
    Main->Timer1->SetEnabled(false);
    AddRow("VNX-7350AP", "020000000001", "127.0.0.41")->SetImageIndex(IconAbsent);
    AddRow("VNX-7350AP", "020000000002", "127.0.0.42");
    Present = {"127.0.0.41"};

    Main->Timer1Timer(Main->Timer1);
    ASSERT_TRUE(Main->PresencePassRunning());
    EXPECT_EQ(Pinged.size(), 2u);
    Main->Timer1Timer(Main->Timer1);
    Main->Refresh->UserClick();
    Main->Refresh->UserClick();
    EXPECT_EQ(Pinged.size(), 2u);
    ASSERT_TRUE(PumpUntil([this] { return Pinged.size() == 4; }, 30000));
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(12), "Start refresh........");
    EXPECT_EQ(lines[1].substr(12), "End refresh.........");
    // The tick's pass had marked the silent device absent before the next pass sent anything.
    EXPECT_EQ(secondIconAtSend, (std::vector<int>{IconPresent, IconPresent, IconAbsent, IconAbsent}));
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(Icons(Main->DeviceListView), (std::vector<int>{IconPresent, IconAbsent}));
    Application->PumpFor(1200);
    EXPECT_EQ(Pinged.size(), 4u);
    EXPECT_EQ(LogLines().size(), 2u);
}

// Each row ends with the icon that checking the rows one after another, one echo each, gives it
// (the Refresh button sets both ways, the tick only marks absent). Rows that change while the pass
// waits are left alone: one deleted, one given another address, one added.
TEST_F(PresenceTest, TheIconsAreThoseOfTheRowByRowCheck) {
    Start();
    Main->Timer1->SetEnabled(false);
    struct Row {
        const char* ip;
        int icon;
        bool answers;
    };
    const Row rows[] = {
        {"127.0.3.1", IconPresent, true},  {"127.0.3.2", IconPresent, false}, {"127.0.3.3", IconAbsent, true},
        {"127.0.3.4", IconAbsent, false},  {"no host", IconPresent, false},   {"127.0.3.6", IconPresent, true},
        {"127.0.3.7", IconPresent, false}, {"127.0.3.8", IconAbsent, true},
    };
    for (const bool refresh : {true, false}) {
        SCOPED_TRACE(refresh ? "Refresh" : "tick");
        Main->DeviceListView->Items()->Clear();
        Present.clear();
        for (const Row& r : rows) {
            AddRow("VNX-7350AP", "020000000001", r.ip)->SetImageIndex(r.icon);
            if (r.answers) Present.insert(r.ip);
        }
        TListItems* items = Main->DeviceListView->Items();
        // What the row-by-row check gives each row.
        std::vector<int> expected;
        for (const Row& r : rows) {
            uint32_t address = 0;
            const bool answers = ResolveHost(r.ip, address) && PingHost(r.ip);
            expected.push_back(refresh ? (answers ? IconPresent : IconAbsent) : (answers ? r.icon : IconAbsent));
        }
        Pinged.clear();

        if (refresh) {
            Main->Refresh->UserClick();
        } else {
            Main->Timer1Timer(Main->Timer1);
        }
        ASSERT_TRUE(Main->PresencePassRunning());
        // Meanwhile: the sixth row is deleted, the seventh gets another address, a row is added.
        items->Item(5)->SetSelected(true);
        ScriptedDialogs().QueueReply(IDOK);
        Main->Delete1->UserClick();
        SetDeviceField(items->Item(5), "IP Address", "127.0.3.9");
        TListItem* added = AddRow("VNX-7350AP", "020000000009", "127.0.3.10");
        added->SetImageIndex(IconAbsent);
        ASSERT_TRUE(PassEnds());

        expected.erase(expected.begin() + 5);
        expected[5] = IconPresent;  // the seventh row, now sixth, keeps its icon
        expected.push_back(IconAbsent);
        EXPECT_EQ(Icons(Main->DeviceListView), expected);
        EXPECT_EQ(Pinged.size(), 7u);  // the rows of the start, the unresolvable name aside
    }
    EXPECT_EQ(Boxes().size(), 2u);  // the two deletes' questions, no lookup message
}

// A pass that waits when the window closes, or when a discovery empties the list, sets nothing
// afterwards and starts nothing more.
TEST_F(PresenceTest, ClosingTheWindowOrADiscoveryDuringAPassIsSafe) {
    Start();
    Main->Timer1->SetEnabled(false);
    Main->DiscoveryTimeout = 300;  // the discovery waits three seconds: the pass ends meanwhile
    for (int i = 1; i <= 3; ++i) AddRow("VNX-7350AP", Format("02000000040%d", i), "127.0.4." + std::to_string(i));
    Main->Refresh->UserClick();
    ASSERT_TRUE(Main->PresencePassRunning());
    Main->TB_Discover->UserClick();
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 0);
    EXPECT_FALSE(Main->PresencePassRunning());

    for (int i = 1; i <= 3; ++i) AddRow("VNX-7350AP", Format("02000000040%d", i), "127.0.4." + std::to_string(i));
    Main->Refresh->UserClick();
    Main->Refresh->UserClick();  // a pass asked for meanwhile
    ASSERT_TRUE(Main->PresencePassRunning());
    const size_t pinged = Pinged.size();
    Close();
    EXPECT_FALSE(Main->PresencePassRunning());
    Application->PumpFor(1300);
    EXPECT_EQ(Icons(Main->DeviceListView), std::vector<int>(3, IconPresent));
    EXPECT_EQ(Pinged.size(), pinged);

    // Destroyed with a pass waiting, without a close first.
    Main->RefreshClick(Main->Refresh);
    ASSERT_TRUE(Main->PresencePassRunning());
    DestroyStartupForms();
    Main = nullptr;
    Application->PumpFor(1300);
}

// Rows that name one address (forged discovery replies can name one address thousands of times)
// cost that address one echo and one probe a pass; each row gets its address's answer.
TEST_F(PresenceTest, APassAsksEachAddressOnce) {
    Start();
    Main->Timer1->SetEnabled(false);
    TUdpSocket probes;
    ASSERT_TRUE(probes.Open(0, 0));  // any 127.x address: the probes to every row's address
    Main->NMUDP1->SetRemotePort(probes.LocalPort());
    const char* const addresses[] = {"127.0.2.1", "127.0.2.2", "127.0.2.1", "127.0.2.3", "127.0.2.2", "127.0.2.1"};
    for (size_t i = 0; i < std::size(addresses); ++i)
        AddRow("VNX-7350AP", Format("0200000002%02X", static_cast<unsigned>(i)), addresses[i]);
    Present = {"127.0.2.1", "127.0.2.3"};
    Main->Refresh->UserClick();
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(Pinged, (std::vector<std::string>{"127.0.2.1", "127.0.2.2", "127.0.2.3"}));
    EXPECT_EQ(Icons(Main->DeviceListView),
              (std::vector<int>{IconPresent, IconAbsent, IconPresent, IconPresent, IconAbsent, IconPresent}));
    int received = 0;
    uint8_t buffer[64];
    TInetAddress from;
    bool truncated = false;
    PumpUntil(
        [&] {
            while (probes.ReceiveFrom(buffer, sizeof buffer, from, truncated) >= 0) ++received;
            return received > 3;
        },
        500);  // the probes are sent before the pass ends: time for any more to show
    EXPECT_EQ(received, 3);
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
