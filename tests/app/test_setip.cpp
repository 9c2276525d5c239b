// Set IP: the dialog, the host numbering of several devices, the refusals, and addresses that
// simulated devices take.
#include "KsEditConstraintExt.h"
#include "ORDEL.h"
#include "SetIP.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

// Fixture for the tests of Set IP. With HoldBack true the queued batch does not run, so a test can
// compare its steps one by one. The two tests that need devices to answer set it to false before
// the click.
class SetIPTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        HoldBack = true;
    }

    // The rows' addresses (selected ones first, then the others), all on 10.0.0.x.
    void Rows(const std::vector<std::string>& selected, const std::vector<std::string>& others = {}) const {
        // One counter runs through both loops, so no two rows share a MAC: two selected rows and
        // one other get MacOf(1), MacOf(2) and MacOf(3). The false in the second loop leaves those
        // rows unselected.
        int n = 0;
        for (const std::string& ip : selected) ListRow(MacOf(++n), ip);
        for (const std::string& ip : others) ListRow(MacOf(++n), ip, false);
    }

    // The dialog answered with OK after the address and mask were put in.
    static void AnswerWith(const std::string& address, const std::string& mask) {
        // Must be called before the click on TB_SetIP, because the answer is queued and runs while
        // the dialog is shown. The strings are captured by value since this function has returned
        // by then.
        ScriptedDialogs().QueueModal([address, mask](TForm&) {
            SetIPForm->SetIP(address);
            SetIPForm->SetMask(mask);
            SetIPForm->BtnOK->Click();
        });
    }

    // Reads the list's column, not the device, so a test can tell what the user sees from what a
    // device has taken.
    std::string Ip(int row) const { return GetDeviceField(Main->DeviceListView->Items()->Item(row), "IP Address"); }
};

TEST_F(SetIPTest, NothingSelectedOrAnAbsentDeviceStopsBeforeTheDialog) {
    Main->TB_SetIP->UserClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Kestrune Skyrail Vantrel|No device selected!"});

    // Drops the box of the first click, so that Boxes() below holds the second refusal alone.
    ScriptedDialogs().Reset();
    Rows({"10.0.0.1", "10.0.0.2"});
    // The first row is still present; one absent device among the selected ones is enough to
    // refuse the whole selection.
    Main->DeviceListView->Items()->Item(1)->SetImageIndex(IconAbsent);
    Main->TB_SetIP->UserClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{"SetIP|Not all the selected ap is existed"});
    EXPECT_TRUE(ScriptedDialogs().ModalForms().empty());
    EXPECT_TRUE(Runs.empty());
}

TEST_F(SetIPTest, TheDialogShowsTheFirstRowAndFocusesTheFirstFieldAndCancelChangesNothing) {
    struct Case {
        std::vector<std::string> Selected;
        const char* Caption;
        const char* Label;
    };
    const Case cases[] = {{{"10.0.0.7"}, "IP Setting", "IP Address"},
                          {{"10.0.0.7", "10.0.0.8"}, "Multiple IP Setting", "First IP"}};
    for (const Case& c : cases) {
        Main->DeviceListView->Items()->Clear();
        Rows(c.Selected);
        std::vector<std::string> seen;
        // Capturing by reference is sound here: the lambda runs inside the UserClick below, while
        // seen is still alive.
        ScriptedDialogs().QueueModal([&](TForm& form) {
            Application->ProcessMessages();  // the focus message posted when shown
            // The cast gives null when the focus is on something other than an edit, which then
            // shows up as "(no field)" in the comparison. The expected "10" is the first number of
            // 10.0.0.7.
            auto* first = dynamic_cast<TEdit*>(form.ActiveControl());
            seen = {form.Caption(),
                    SetIPForm->LabelIPAddress->Caption(),
                    SetIPForm->PanelIPBegin->Caption(),
                    SetIPForm->PanelMask->Caption(),
                    first ? first->Text() : "(no field)",
                    first && first->Parent() == SetIPForm->PanelIPBegin ? "address" : "elsewhere"};
            SetIPForm->BtnCancel->UserClick();
        });
        Main->TB_SetIP->UserClick();
        EXPECT_EQ(seen, (std::vector<std::string>{c.Caption, c.Label, "10.0.0.7", "255.0.0.0", "10", "address"}));
        // The dialog lives for one use: the global pointer is null again once the click has been
        // handled.
        EXPECT_EQ(SetIPForm, nullptr);
        EXPECT_EQ(Ip(0), "10.0.0.7");
        EXPECT_FALSE(HasProgressColumns(Main->DeviceListView->Items()->Item(0)));
    }
    EXPECT_TRUE(Runs.empty());
    EXPECT_EQ(Application->ComponentCount(), 5);  // the start-up's dialog went with the first use
}

TEST_F(SetIPTest, OkNeedsAUsableAddressAndFourNumbersInBothPanels) {
    struct Case {
        const char* Address;
        const char* Mask;
        bool Closes;
    };
    const Case cases[] = {
        {"10.0.0.10", "255.255.255.0", true},
        {"10.0.0.10", "255.255.255.255", true},
        {"10.0.0.10", "128.0.0.0", true},
        {"", "255.0.0.0", false},
        {"0.0.0.0", "255.0.0.0", false},
        {"255.255.255.255", "255.0.0.0", false},
        {"10.0.0.10", "", false},
        {"10.0.0", "255.0.0.0", false},
        {"10.0..10", "255.0.0.0", false},
        {"10.0.0.10.5", "255.0.0.0", false},
        {"10.0.0.256", "255.0.0.0", false},
        {"10.0.0.10", "255.255.0", false},
        {"10.0.0.1x", "255.0.0.0", false},
        {"10.0.0.10", "255.255.255.-0", false},
    };
    Rows({"10.0.0.7"});
    ScriptedDialogs().QueueModal([&](TForm& form) {
        for (const Case& c : cases) {
            ScriptedDialogs().Reset();
            SetIPForm->SetIP(c.Address);
            SetIPForm->SetMask(c.Mask);
            // All cases run in one showing of the dialog, so the mrOk of an accepted case has to
            // be cleared or the next refused case would seem to close it.
            form.SetModalResult(mrNone);
            SetIPForm->BtnOK->Click();
            EXPECT_EQ(form.ModalResult(), c.Closes ? mrOk : mrNone) << c.Address << " " << c.Mask;
            EXPECT_EQ(Boxes(), c.Closes ? std::vector<std::string>{}
                                        : std::vector<std::string>{"Error|Wrong IP address, or Net Mask!"})
                << c.Address << " " << c.Mask;
        }
        // The last case leaves mrNone; cancelling ends the dialog without queuing anything, which
        // the check of Runs relies on.
        form.SetModalResult(mrCancel);
    });
    Main->TB_SetIP->UserClick();
    EXPECT_TRUE(Runs.empty());
}

TEST_F(SetIPTest, AnEditedFieldReachesThePanelWhenOkIsClicked) {
    Rows({"10.0.0.7"});
    ScriptedDialogs().QueueModal([](TForm&) {
        TEdit* last = nullptr;
        for (int i = 0; i < SetIPForm->PanelIPBegin->ControlCount(); ++i) {
            auto* edit = dynamic_cast<TEdit*>(SetIPForm->PanelIPBegin->Controls(i));
            if (edit && edit->Tag() == 3) last = edit;
        }
        ASSERT_NE(last, nullptr);
        last->SetFocus();
        // Without the selection the typed digits would join the 7 instead of replacing it.
        last->SelectAll();
        last->UserType("42");
        SetIPForm->BtnOK->UserClick();
    });
    Main->TB_SetIP->UserClick();
    // One device makes five steps: set retry, set IP, two waits and the status change. The size is
    // asserted first because the next line indexes into the batch.
    ASSERT_EQ(Batch().size(), 5u);
    EXPECT_EQ(Batch()[1], (Step{CmdSetIP, 0, 0, {"", "10.0.0.42", "255.0.0.0"}}));
}

TEST_F(SetIPTest, SeveralRowsTakeConsecutiveFreeHostNumbersInListOrder) {
    struct Case {
        const char* What;
        std::vector<std::string> Selected;
        std::vector<std::string> Others;
        std::string Entered;
        std::vector<std::string> Given;
    };
    // Numbers are given from the entered one upward, skipping those held by unselected rows: with
    // .11 taken, three rows from .10 get .10, .12 and .13. A row already given a new number no
    // longer blocks its old one: in the wrap from 254 the second row gets .1, which the first row
    // still shows. After 255 the count also goes on at 1, and there .1 is taken, so .2 follows.
    const Case cases[] = {
        {"its own address again", {"10.0.0.7"}, {}, "10.0.0.7", {"10.0.0.7"}},
        {"three free", {"10.0.0.1", "10.0.0.2", "10.0.0.3"}, {}, "10.0.0.10", {"10.0.0.10", "10.0.0.11", "10.0.0.12"}},
        {"one taken",
         {"10.0.0.1", "10.0.0.2", "10.0.0.3"},
         {"10.0.0.11"},
         "10.0.0.10",
         {"10.0.0.10", "10.0.0.12", "10.0.0.13"}},
        {"a selected row's own address is free for it",
         {"10.0.0.1", "10.0.0.11"},
         {},
         "10.0.0.10",
         {"10.0.0.10", "10.0.0.11"}},
        {"254 wraps to 1", {"10.0.0.1", "10.0.0.2"}, {"10.0.0.5"}, "10.0.0.254", {"10.0.0.254", "10.0.0.1"}},
        {"255 is set, then 1", {"10.0.0.5", "10.0.0.6"}, {"10.0.0.1"}, "10.0.0.255", {"10.0.0.255", "10.0.0.2"}},
    };
    for (const Case& c : cases) {
        Runs.clear();
        Main->DeviceListView->Items()->Clear();
        Rows(c.Selected, c.Others);
        // The password travels as the first parameter of each CmdSetIP step.
        Main->AccessPassword = "pw";
        AnswerWith(c.Entered, "255.255.255.0");
        Main->TB_SetIP->UserClick();
        std::vector<Step> want;
        // Each device gets its retry step directly before its address step. The loop index serves
        // as row number because Rows lists the selected rows first.
        for (size_t r = 0; r < c.Given.size(); ++r) {
            want.push_back({CmdSetRetry, static_cast<int>(r), 0, {"0"}});
            want.push_back({CmdSetIP, static_cast<int>(r), 0, {"pw", c.Given[r], "255.255.255.0"}});
        }
        // The two waits come after the steps of all devices and carry -1 in place of a row, so the
        // devices are waited for together and not one after the other.
        want.push_back({CmdWaitAll, -1, 1000, {".."}});
        want.push_back({CmdWaitAll, -1, 6500, {".."}});
        // The status changes to "OK" only where it is still ".....", so a row that got an error
        // during the waits keeps it.
        for (size_t r = 0; r < c.Given.size(); ++r)
            want.push_back({CmdReplaceStatus, static_cast<int>(r), 0, {".....", "OK"}});
        EXPECT_EQ(Batch(), want) << c.What;
        // Nothing ran: the rows show their addresses until their devices acknowledge new ones.
        for (size_t r = 0; r < c.Given.size(); ++r) EXPECT_EQ(Ip(static_cast<int>(r)), c.Selected[r]) << c.What;
        EXPECT_EQ(Windows().back(), "Set IP|Setting IP...");
        EXPECT_EQ(SetIPForm, nullptr);
    }
}

TEST_F(SetIPTest, ARefusedMaskOrNoFreeHostQueuesNothingAndChangesNoRow) {
    struct Case {
        const char* What;
        int Others;  // unselected rows at 10.0.0.1 upward
        std::string Entered;
        std::string Mask;
        std::string Message;
        bool DialogKept;
    };
    // A refused mask leaves the dialog object in place, while a lack of free hosts is found after
    // it has gone; DialogKept records the difference.
    const Case cases[] = {
        {"all ones", 0, "10.0.0.20", "255.255.255.255", "Invalid submask!", true},
        {"one bit", 0, "10.0.0.20", "128.0.0.0", "Invalid submask!", true},
        {"holes", 0, "10.0.0.20", "255.0.255.0", "Invalid submask!", true},
        {"every host taken", 254, "10.0.0.20", "255.255.255.0",
         "No free IP address left in 10.0.0.1 to 10.0.0.254 for 020000000001!", false},
        // The first row would take .254; the second finds nothing.
        {"none left for the second", 253, "10.0.0.254", "255.255.255.0",
         "No free IP address left in 10.0.0.1 to 10.0.0.254 for 020000000002!", false},
    };
    for (const Case& c : cases) {
        Runs.clear();
        ScriptedDialogs().Reset();
        Main->DeviceListView->Items()->Clear();
        // The selected rows sit on 10.0.1.x, so their own addresses take up no host in the range
        // being filled.
        ListRow(MacOf(1), "10.0.1.1");
        ListRow(MacOf(2), "10.0.1.2");
        // The offset of 2 keeps these MACs apart from the two selected ones. With 253 others, .1
        // to .253 are taken and .254 is the single number left.
        for (int i = 1; i <= c.Others; ++i) ListRow(MacOf(i + 2), "10.0.0." + std::to_string(i), false);
        AnswerWith(c.Entered, c.Mask);
        Main->TB_SetIP->UserClick();
        EXPECT_EQ(Boxes(), std::vector<std::string>{"Kestrune Skyrail Vantrel|" + c.Message}) << c.What;
        EXPECT_TRUE(Runs.empty()) << c.What;
        // Holds in the last case too, where .254 had been found for the first row: numbers are
        // found for all rows before anything is queued.
        EXPECT_EQ(Ip(0), "10.0.1.1") << c.What;
        EXPECT_EQ(Ip(1), "10.0.1.2") << c.What;
        EXPECT_FALSE(HasProgressColumns(Main->DeviceListView->Items()->Item(0))) << c.What;
        EXPECT_EQ(SetIPForm != nullptr, c.DialogKept) << c.What;
    }
}

TEST_F(SetIPTest, SimulatedDevicesTakeConsecutiveAddresses) {
    HoldBack = false;
    ShortTimes();
    ListRow(MacOf(1), "127.0.0.2");
    ListRow(MacOf(9), "127.0.0.11", false);
    ListRow(MacOf(2), "127.0.0.3");
    ListRow(MacOf(3), "127.0.0.4");
    apsim::Device& a = Device(MacOf(1), "127.0.0.2");
    apsim::Device& b = Device(MacOf(2), "127.0.0.3");
    apsim::Device& c = Device(MacOf(3), "127.0.0.4");
    apsim::Device& other = Device(MacOf(9), "127.0.0.11");
    AnswerWith("127.0.0.10", "255.0.0.0");
    Main->TB_SetIP->UserClick();

    EXPECT_EQ(a.Settings().Ip, "127.0.0.10");
    // .11 belongs to the unselected device, so the second selected one moves on to .12 and the
    // third to .13.
    EXPECT_EQ(b.Settings().Ip, "127.0.0.12");
    EXPECT_EQ(c.Settings().Ip, "127.0.0.13");
    EXPECT_EQ(other.Settings().Ip, "127.0.0.11");
    EXPECT_TRUE(other.Actions().empty());
    for (apsim::Device* d : {&a, &b, &c}) EXPECT_EQ(d->Actions(), std::vector<int>{3});
    const std::vector<std::string> want[] = {
        {"127.0.0.10", "255.0.0.0", "Set IP", "OK"},
        {"127.0.0.11", "255.0.0.0"},
        {"127.0.0.12", "255.0.0.0", "Set IP", "OK"},
        {"127.0.0.13", "255.0.0.0", "Set IP", "OK"},
    };
    for (int r = 0; r < 4; ++r) {
        TListItem* row = Main->DeviceListView->Items()->Item(r);
        std::vector<std::string> got = {GetDeviceField(row, "IP Address"), GetDeviceField(row, "Netmask")};
        // The unselected row took no part and has no progress columns; its expected entry
        // therefore has two values, not four.
        if (HasProgressColumns(row)) {
            got.push_back(GetDeviceAction(row));
            got.push_back(GetDeviceStatus(row));
        }
        EXPECT_EQ(got, want[r]) << r;
    }
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_EQ(SetIPForm, nullptr);
}

// A device that refuses the change or never answers keeps the address it had, in the list and
// in the saved list; only the device that took its new address shows it.
TEST_F(SetIPTest, AFailedSetIPKeepsTheRowsAddress) {
    HoldBack = false;
    ShortTimes();
    ListRow(MacOf(1), "127.0.0.2");
    ListRow(MacOf(2), "127.0.0.3");
    ListRow(MacOf(3), "127.0.0.4");
    apsim::Device& a = Device(MacOf(1), "127.0.0.2");
    apsim::Device& refusing = Device(MacOf(2), "127.0.0.3");
    // The batch goes out with the main window's empty password, so this device refuses the change.
    refusing.Settings().Password = "secret";
    apsim::Device& silent = Device(MacOf(3), "127.0.0.4");
    silent.Settings().Mode = apsim::Behaviour::Silent;
    AnswerWith("127.0.0.20", "255.255.0.0");
    Main->TB_SetIP->UserClick();

    EXPECT_EQ(a.Settings().Ip, "127.0.0.20");
    EXPECT_EQ(refusing.Settings().Ip, "127.0.0.3");
    EXPECT_EQ(Ip(0), "127.0.0.20");
    EXPECT_EQ(GetDeviceField(Main->DeviceListView->Items()->Item(0), "Netmask"), "255.255.0.0");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(0)), "OK");
    EXPECT_EQ(Ip(1), "127.0.0.3");
    EXPECT_EQ(GetDeviceField(Main->DeviceListView->Items()->Item(1), "Netmask"), "255.0.0.0");
    const std::string refused = GetDeviceStatus(Main->DeviceListView->Items()->Item(1));
    // The wording of the refusal is left open; it must be neither success nor the text of a step
    // still pending.
    EXPECT_NE(refused, "OK");
    EXPECT_NE(refused, ".....");
    EXPECT_EQ(Ip(2), "127.0.0.4");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(2)), "No Response!");

    Main->SaveDeviceInfo();
    const std::string saved = Dir.Read(DeviceInfoFileName);
    // The quotes are part of the search, so that a longer address cannot match a shorter one. From
    // .20 on, the other two rows were assigned .21 and .22, and neither may appear in the saved
    // list.
    EXPECT_NE(saved.find("\"127.0.0.20\""), std::string::npos);
    EXPECT_NE(saved.find("\"127.0.0.3\""), std::string::npos);
    EXPECT_EQ(saved.find("\"127.0.0.21\""), std::string::npos);
    EXPECT_EQ(saved.find("\"127.0.0.22\""), std::string::npos);
}

}  // namespace
