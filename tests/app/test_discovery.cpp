// Discovery against simulated access points on loopback, and the operations on the device list.
#include "ApSimulator.h"
#include "AppTestSupport.h"
#include "CmdQueue.h"
#include "KsMessages.h"
#include "KsQUMPRequest2Edits.h"
#include "Progress.h"

using namespace vantrel::test;

namespace {

// Runs discovery and the device-list commands on the real main window, with a simulator on
// loopback standing in for the network. SetUp gives it three devices, two of model VNX-7350AP and
// one VNX-7450AP, so a filtered discovery lists two rows and an unfiltered one three. Tests click
// the controls as a person would, then check the rows, the log, the status bar and the simulator's
// request count.
class DiscoveryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Sim = std::make_unique<apsim::Simulator>(apsim::SimulatorOptions{});
        // The port is known only once the simulator exists, so it has to be created before the
        // discovery address is set.
        SetQUMPAddress("127.0.0.1:" + std::to_string(Sim->Port()));
        Sim->AddDevice(Device("020000000001", "VNX-7350AP", "10.0.0.1", "Lobby"));
        Sim->AddDevice(Device("020000000002", "VNX-7450AP", "10.0.0.2", "Hall"));
        Sim->AddDevice(Device("020000000003", "VNX-7350AP", "10.0.0.3", "Roof"));
        Start();
        Main->Timer1->SetEnabled(false);
        Main->DiscoveryTimeout = 100;  // one pass of a second
    }

    // Sets only what the tests tell devices apart by. The mask and firmware that a row shows come
    // from the simulator's defaults.
    static apsim::DeviceSettings Device(const std::string& mac, const std::string& model, const std::string& ip,
                                        const std::string& name) {
        apsim::DeviceSettings d;
        d.Mac = mac;
        d.Model = model;
        d.Ip = ip;
        d.Name = name;
        return d;
    }

    // The caption is cell 0 and the subitems follow, so cell 2 is the MAC address.
    std::vector<std::string> Row(int index) const {
        TListItem* row = Main->DeviceListView->Items()->Item(index);
        std::vector<std::string> cells = {row->Caption()};
        for (int i = 0; i < row->SubItems()->Count(); ++i) cells.push_back(row->SubItems()->Strings(i));
        return cells;
    }

    std::unique_ptr<apsim::Simulator> Sim;
};

TEST_F(DiscoveryTest, TheModelFilterKeepsOnlyTheOwnModelAndOffMeansNoFilter) {
    // The old log line and status text are planted so that the exact comparisons below fail if
    // discovery does not clear them.
    Main->MO_ActionMessage->Items()->Add("old line");
    Main->StatusBar->SetSimpleText("old");
    Main->TB_Discover->UserClick();

    ASSERT_EQ(Main->DeviceListView->Items()->Count(), 2);
    EXPECT_EQ(Row(0), (std::vector<std::string>{"29520", "VNX-7350AP", "020000000001", "10.0.0.1", "255.255.255.0",
                                                "V2.50us", "Lobby"}));
    EXPECT_EQ(Row(1)[2], "020000000003");
    EXPECT_EQ(Main->DeviceListView->Items()->Item(0)->ImageIndex(), IconPresent);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"2 device(s) discovered."});
    EXPECT_EQ(Main->MO_ActionMessage->ItemIndex(), -1);
    EXPECT_EQ(Main->StatusBar->SimpleText(), "");
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_EQ(Application->ComponentCount(), 6);

    // The filter setting switched off: every model, and no filter left from the last run.
    WriteIni("Filter=0\r\nAutoRefresh=0\r\n");
    Main->LoadSystemSettings();
    // Set again after the settings are loaded, so that the pass stays at one second whatever the
    // load put there.
    Main->DiscoveryTimeout = 100;
    Main->TB_Discover->UserClick();
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 3);
    EXPECT_EQ(Main->DiscoveryRequest->Request.Filter, "");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"3 device(s) discovered."});
}

TEST_F(DiscoveryTest, RepeatedDatagramsAndPassesListEachDeviceOnce) {
    Main->DiscoveryRetry = 3;
    Main->DiscoveryTimeout = 350;  // a pass of 300 ticks and one of 50
    const uint64_t start = GetTickCount64();
    Main->TB_Discover->UserClick();
    const uint64_t took = GetTickCount64() - start;
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 2);
    // A tick is 10 ms, so the full pass of 300 ticks alone takes 3000 ms.
    EXPECT_GE(took, 3000u);
    EXPECT_LT(took, 6500u);  // not 3 s a pass
    // The second pass sends without waiting (less than a second): its datagrams arrive later.
    EXPECT_TRUE(PumpUntil([this] { return Sim->RequestsReceived() == 6; }, 2000));
    // Gives late replies to the second pass time to be handled; they must not add rows after the
    // click has returned.
    Application->PumpFor(600);
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 2);
}

TEST_F(DiscoveryTest, NoPassWithoutDiscoveryTime) {
    Main->DiscoveryTimeout = 0;
    Main->TB_Discover->UserClick();
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"0 device(s) discovered."});
}

TEST_F(DiscoveryTest, AFailedSendShowsInTheStatusBar) {
    // The malformed MAC makes the send itself fail. Discovery must still run to its end: it logs a
    // count of zero and leaves no progress form.
    Main->DiscoveryRequest->Request.Device.Mac = "not a mac";
    Main->TB_Discover->UserClick();
    EXPECT_EQ(Main->StatusBar->SimpleText(), GetQUMPMessage(-1010));
    EXPECT_EQ(LogLines(), std::vector<std::string>{"0 device(s) discovered."});
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(DiscoveryTest, RowsKeepTheirMacWhenDiscoveredAgainAndForgetCopyMarks) {
    // Same MAC as the simulated Lobby but another address. Three rows afterwards would mean the
    // device was listed twice.
    AddRow("VNX-7350AP", "020000000001", "10.9.9.9");  // a row of the saved list
    Main->SourceItem = Main->DeviceListView->Items()->Item(0);
    Main->TB_Discover->UserClick();
    EXPECT_EQ(Main->SourceItem, nullptr);
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 2);
}

TEST_F(DiscoveryTest, DiscoveryAndDeleteAreRefusedWhileTheQueueRuns) {
    AddRow("VNX-7350AP", "020000000009", "10.0.0.9")->SetSelected(true);
    CommandQueue1->AddCommand(CmdDelay, nullptr, 30);
    // Run does not return until the queue is done, so the clicks are posted beforehand and arrive
    // while the delay command is running. Each must give its own busy message.
    Application->Post([this] {
        Main->TB_Discover->UserClick();
        Main->Delete1->UserClick();
    });
    CommandQueue1->Run();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Kestrune Skyrail Vantrel|" + std::string(QueueBusyText),
                                                 "Kestrune Skyrail Vantrel|" + std::string(QueueBusyText)}));
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 1);
    EXPECT_EQ(Sim->RequestsReceived(), 0u);
}

TEST_F(DiscoveryTest, DeleteAsksAndRemovesTheFirstSelectedRowOnly) {
    TListItem* a = AddRow("VNX-7350AP", "02000000000A", "10.0.0.10");
    TListItem* b = AddRow("VNX-7350AP", "02000000000B", "10.0.0.11");
    TListItem* c = AddRow("VNX-7350AP", "02000000000C", "10.0.0.12");
    for (TListItem* row : {a, b, c}) row->SetSelected(true);
    // Points at the row that is deleted later, to check that the window drops its pointer to it.
    Main->TargetItem = b;

    ScriptedDialogs().QueueReply(IDCANCEL);
    Main->Delete1->UserClick();
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 3);
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, "Are you sure delete the AP?");
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Warning");
    // The mask leaves only the button bits, so an icon flag does not affect the comparison.
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Flags & MB_TYPEMASK, MB_OKCANCEL);

    // With a deselected, b is the first selected row. c is selected too but must stay, which
    // leaves a and c.
    a->SetSelected(false);
    ScriptedDialogs().QueueReply(IDOK);
    Main->Delete1->UserClick();
    ASSERT_EQ(Main->DeviceListView->Items()->Count(), 2);
    EXPECT_EQ(GetDeviceField(Main->DeviceListView->Items()->Item(1), "Mac Address"), "02000000000C");
    EXPECT_EQ(Main->TargetItem, nullptr);

    Main->DeviceListView->ClearSelection();
    ScriptedDialogs().Reset();
    // With nothing selected, Delete must not even ask.
    Main->Delete1->UserClick();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(DiscoveryTest, FindRowByIPTakesTheUpperOfTwoRows) {
    AddRow("VNX-7350AP", "020000000011", "10.1.1.1");
    TListItem* upper = AddRow("VNX-7350AP", "020000000012", "10.1.1.2");
    AddRow("VNX-7350AP", "020000000013", "10.1.1.2");
    EXPECT_EQ(Main->FindRowByIP("10.1.1.2"), upper);
    // A longer or a shorter address that shares the beginning must not match: the whole text is
    // compared.
    EXPECT_EQ(Main->FindRowByIP("10.1.1.20"), nullptr);
    EXPECT_EQ(Main->FindRowByIP("10.1.1"), nullptr);
}

TEST_F(DiscoveryTest, DrawingShowsOnlyThePresenceIconInTheFirstColumn) {
    Main->TB_Discover->UserClick();
    ASSERT_EQ(Main->DeviceListView->Items()->Item(0)->Caption(), "29520");
    Main->DeviceListView->DrawAll();
    // Drawing empties the caption in the row itself, so code that needs its text must read it
    // before the first draw.
    EXPECT_EQ(Main->DeviceListView->Items()->Item(0)->Caption(), "");
    EXPECT_EQ(GetDeviceField(Main->DeviceListView->Items()->Item(0), "Model Name"), "VNX-7350AP");
}

TEST_F(DiscoveryTest, ARightClickOnARowOpensThePopupMenu) {
    AddRow("VNX-7350AP", "020000000021", "10.2.2.2");
    const TRect r = Main->DeviceListView->ItemRect(0);
    Main->DeviceListView->UserMouseDown(mbRight, {}, r.Left + 5, r.Bottom + 200);
    EXPECT_EQ(Main->PopupMenu1->PopupCount(), 0);  // nothing selected
    Main->DeviceListView->UserMouseDown(mbRight, {}, r.Left + 5, r.Top + 2);
    EXPECT_EQ(Main->PopupMenu1->PopupCount(), 1);
    // The same empty point as in the first click, now after a click on the row. The count stays at
    // 1, so an earlier hit on a row is not enough to open the menu.
    Main->DeviceListView->UserMouseDown(mbRight, {}, r.Left + 5, r.Bottom + 200);
    EXPECT_EQ(Main->PopupMenu1->PopupCount(), 1);  // not over a row
}

}  // namespace
