// The monitor pages of the editor for firmware below 2.50 against simulated devices on loopback,
// as a person uses them: the editor opened on a device through the main window (Configure), each
// page's button pressed, and every row compared with the file the device uploaded; rogue-AP
// detection with filters, accepting and deleting entries, fetching and clearing the system log
// (the site survey, the client list and a fetch that fails run over both editors in
// test_monitor.cpp).
#include "MonitorSupport.h"
#include "V240State.h"

using namespace vantrel::test;

namespace {

using V240MonitorTest = MonitorWorkflowTest<OlderMonitor>;

TEST_F(V240MonitorTest, RogueApsAreDetectedWithTheFiltersAcceptedAndDeleted) {
    WhileOpen([&](TVNX_7350V240& e) {
        // The person sets the filters anew: AP BSS, 802.11g, WEP and WPA2-Personal.
        e.ShowRogueApFilters("", "", "");
        e.RBtnAPBss->SetChecked(true);
        e.ChkBand11g->SetChecked(true);
        e.ChkSecurityWep->SetChecked(true);
        e.ChkSecuritywpa2psk->SetChecked(true);
        Press(e.BtnRogueAPDetect);
        EXPECT_EQ(LastSetValue(Ap(), 18), 1);   // BSS type
        EXPECT_EQ(LastSetValue(Ap(), 19), 34);  // WEP and WPA2-Personal
        EXPECT_EQ(LastSetValue(Ap(), 20), 8);   // 802.11g
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        ASSERT_EQ(e.LVRogueAPList->Items()->Count(), 20);

        // The second rogue AP joins the AP list.
        e.LVRogueAPList->SetSelected(e.LVRogueAPList->Items()->Item(1));
        const std::string accepted = RowsOf(e.LVRogueAPList)[1];
        Press(e.BtnRogueAPAdd);
        EXPECT_EQ(LastSetValue(Ap(), 15), 2);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(RowsOf(e.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
        ASSERT_FALSE(RowsOf(e.LVAPList).empty());
        EXPECT_EQ(RowsOf(e.LVAPList).back(), accepted);
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 19);

        // The first entry of the AP list goes: the person picks it there and presses Del.
        const int apRows = e.LVAPList->Items()->Count();
        PickAndPress(e.LVAPList, 0, e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(Ap(), 17), 1);
        EXPECT_EQ(RowsOf(e.LVAPList), Expected(Ap().Settings().ApList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(e.LVAPList->Items()->Count(), apRows - 1);

        // And the third rogue AP.
        PickAndPress(e.LVRogueAPList, 2, e.BtnRogueAPDel);
        EXPECT_EQ(LastSetValue(Ap(), 16), 3);
        EXPECT_EQ(RowsOf(e.LVRogueAPList), Expected(Ap().Settings().RogueList, IsQuotedDataLine, ParseApListLine));
        EXPECT_EQ(e.LVRogueAPList->Items()->Count(), 18);
    });
    const std::vector<std::string> windows = Windows();
    ASSERT_GE(windows.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(windows.end() - 4, windows.end()),
              (std::vector<std::string>{"Rogue AP|Rogue AP...", "Add to Rogue AP|Add to Rogue AP...",
                                        "Delect form AP List|Delect form AP List...",
                                        "Delect from Rogue AP|Delect from Rogue AP..."}));
    EXPECT_EQ(GetDeviceStatus(Row), "OK");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(V240MonitorTest, TheSystemLogIsFetchedAndCleared) {
    const std::string log = Ap().Settings().SystemLog;
    TVNX_7350V240* opened = nullptr;
    WhileOpen([&](TVNX_7350V240& e) {
        opened = &e;
        e.CBoxSystem->SetItemIndex(0);
        e.CBoxWireless->SetItemIndex(1);
        e.CBoxNotice->SetItemIndex(0);
        Press(e.BT_Log);
        std::vector<std::string> expected;
        for (const std::string& line : LinesOf(log)) {
            const SystemLogEntry entry = SplitLogLine(line);
            expected.push_back(Joined(entry.Time, {entry.Type, entry.Message}));
        }
        EXPECT_EQ(RowsOf(e.LVLog), expected);
        EXPECT_EQ(e.LVLog->Items()->Count(), 36);
        EXPECT_EQ((std::vector<int>{LastSetValue(Ap(), 21), LastSetValue(Ap(), 22), LastSetValue(Ap(), 23)}),
                  (std::vector<int>{1, 0, 1}));
        Press(e.BT_LogClear);
        EXPECT_EQ(e.LVLog->Items()->Count(), 0);
    });
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->LBLog->Items()->Count(), 36);  // the raw lines stay
    ASSERT_TRUE(PumpUntil([this] { return Ap().Settings().SystemLog.empty(); }, 5000));
    EXPECT_EQ(LastSetValue(Ap(), 24), 1);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
