// Reading a device's configuration into the editor that fits it, the setup wizard, and copying a
// configuration from one device to another by the popup menu or by drag and drop, against
// simulated devices on loopback.
#include "Config_VNX_7350.h"
#include "FirmwareVersion.h"
#include "OfferNames.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class ConfigureTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
    }

    TPoint BelowTheRows() const {
        const TRect r = Main->DeviceListView->ItemRect(Main->DeviceListView->Items()->Count());
        return {r.Left + 10, r.Bottom + 5};
    }
    void SelectOnly(TListItem* row) const { Main->DeviceListView->SetSelected(row); }
    // A Shift-drag from the row, moved past the drag threshold.
    void StartDrag(int index) const {
        const TPoint at = CentreOf(index);
        Main->DeviceListView->UserMouseDown(mbLeft, ssShift, at.x, at.y);
        Main->DeviceListView->UserMouseMove(TShiftState(ssShift | ssLeft), at.x, at.y + 8);
    }
    int UploadTicks() const { return SettingTicks(Main->ConfigUploadTime, Main->TimingTolerance); }
    // What the older firmware's editor queues to read the device at 127.0.0.<host> in row 0.
    std::vector<Step> ReadSteps(int host) const {
        const std::string rd = Temp(MacOf(host) + ".RD");
        return {{CmdReadConfig, 0, UploadTicks(), {"", rd}}, {CmdDelay, -1, 100, {}}, {CmdLoadConfig, 0, 0, {rd}}};
    }
};

// A device whose configuration names no country has the region its firmware text tells after the
// version's digits, however the version is written: the editor shows that country's rules (eu:
// the 802.11a SSID broadcast hidden).
TEST_F(ConfigureTest, TheCountryIsTheRegionAfterTheVersionsDigits) {
    const struct {
        const char* Firmware;
        const char* Country;
    } cases[] = {
        {"2.60eu", "eu"}, {"V2.50eu", "eu"}, {"2.45eu", "eu"}, {"V2.45fr", "fr"}, {"V2.5eu", "eu"}, {"2.60", "us"},
    };
    int host = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Firmware);
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) Row(i)->SetSelected(false);
        apsim::DeviceSettings s = SettingsOf(host++);
        s.Firmware = c.Firmware;
        s.Country = c.Country;
        const bool newer = FirmwareAtLeast(c.Firmware, "2.50");
        std::string& config = s.Config;
        config = newer ? apsim::WholeConfiguration(s) : apsim::OlderWholeConfiguration(s);
        const size_t at = config.find("Country=");
        ASSERT_NE(at, std::string::npos);
        config.erase(at, config.find('\n', at) + 1 - at);
        AddSimulated(s, c.Firmware, true);
        CountryId.clear();
        TEditorFormBase* editor = newer ? static_cast<TEditorFormBase*>(Newer) : Older;
        std::string country;
        bool broadcastShown = true;
        ScriptedDialogs().QueueModal([&](TForm& form) {
            country = CountryId;
            broadcastShown = editor->CBox11aSSIDSuppress->Visible();
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        EXPECT_EQ(country, c.Country);
        EXPECT_EQ(broadcastShown, std::string(c.Country) != "eu");
    }
}

// The editor is chosen by the firmware's version number, and opens with rules judged from a
// version: a row whose firmware holds none (after an upgrade it reads "Updated:<country>" or
// "Unknown") asks its device and shows what the device tells; a device that tells nothing is
// refused with the reason, and nothing is read.
TEST_F(ConfigureTest, TheEditorFollowsTheVersionOfTheFirmwareTheDeviceRuns) {
    const struct {
        const char* Row;     // the row's "F/W Version" before
        const char* Device;  // what the device runs ("": it does not answer)
        const char* Editor;  // the editor opened ("": refused)
    } cases[] = {
        {"V2.45us", "V2.45us", "VNX_7350V240"},
        {"V2.50us", "V2.50us", "Config_VNX_7350"},
        {"V2.6", "V2.6", "Config_VNX_7350"},
        {"V10.1", "V10.1", "Config_VNX_7350"},
        {"Updated:us", "V2.60us", "Config_VNX_7350"},
        // A version told without a letter before it.
        {"2.60", "2.60", "Config_VNX_7350"},
        {"Updated:us", "2.60", "Config_VNX_7350"},
        {"Unknown", "2.45", "VNX_7350V240"},
        {"Updated:", "V2.45us", "VNX_7350V240"},
        {"Unknown", "V2.50us", "Config_VNX_7350"},
        {"", "V2.45us", "VNX_7350V240"},
        {"Updated:eu", "", ""},
    };
    int host = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Row) + " / " + c.Device);
        ScriptedDialogs().Reset();
        Main->DeviceListView->ClearSelection();
        Main->CurrentEditor = nullptr;
        const bool silent = *c.Device == 0;
        const bool older = !silent && !FirmwareAtLeast(c.Device, "2.50");
        TListItem* row = older ? OlderDevice(host) : WholeDevice(host);
        apsim::Device& device = DeviceOf(host++);
        device.Settings().Firmware = silent ? "V2.50us" : c.Device;
        if (silent) device.Settings().Mode = apsim::Behaviour::Silent;
        SetDeviceField(row, "F/W Version", c.Row);
        Main->DeviceListView->SetSelected(row);

        Main->TB_ConfigUpdate->UserClick();

        if (silent) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{
                                   Plain("The firmware version of the device " + device.Settings().Mac +
                                         " is not known: its row reads \"Updated:eu\" and the device did not tell it. "
                                         "Discover the devices again, then retry.")});
            EXPECT_TRUE(Modals().empty());
            EXPECT_EQ(Main->CurrentEditor, nullptr);
            EXPECT_TRUE(device.State().Uploaded.empty());
            continue;
        }
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Modals(), std::vector<std::string>{c.Editor});
        EXPECT_EQ(GetDeviceStatus(row), "OK");
        EXPECT_EQ(GetDeviceField(row, "F/W Version"), c.Device);
        // The bridge modes of firmware 2.10 and later, judged from the device's version.
        const TConfig_Form* editor = Main->CurrentEditor;
        const TComboBox* apModes = older ? Older->CBox11gAPMode : Newer->CBox11gAPMode;
        EXPECT_EQ(editor, older ? static_cast<TConfig_Form*>(Older) : Newer);
        EXPECT_GE(apModes->Items()->IndexOf("WDS with AP"), 0) << apModes->Items()->CommaText();
    }
}

TEST_F(ConfigureTest, AnotherModelIsNamedAndNothingIsRead) {
    AddDevice(11, "V2.60", "VNX-7450AP");
    Main->CurrentEditor = nullptr;
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain("Unknown Model:VNX-7450AP")});
    EXPECT_EQ(Main->CurrentEditor, Newer);  // chosen all the same
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(DeviceOf(11).State().Uploaded.empty());
}

TEST_F(ConfigureTest, ConfigurationReadsTheFirstDeviceIntoItsEditorAndOpensIt) {
    OlderDevice(11);
    // An icon that cannot be read does not keep the editor shut.
    Dir.Write("bmp/WriteConfig.ico", "not an icon");
    Main->TB_ConfigUpdate->UserClick();

    EXPECT_EQ(Windows(), std::vector<std::string>{"Get config|Get config..."});
    EXPECT_EQ(Batch(), ReadSteps(11));
    EXPECT_EQ(Older->Caption(), "Device Configuration");
    EXPECT_TRUE(Older->LoadedContent);
    ASSERT_EQ(DeviceOf(11).State().Uploaded.size(), 1u);
    EXPECT_TRUE(OfferedUnder(DeviceOf(11).State().Uploaded[0], MacOf(11) + ".RD"));
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(Modals(), std::vector<std::string>{"VNX_7350V240"});
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConfigureTest, ADoubleClickOnThreeRowsReadsOnlyTheFirstInMultipleModeAndWritesAllThree) {
    for (int host : {11, 12, 13}) OlderDevice(host);
    OlderApplyWhenOpened();
    Main->DeviceListView->UserDblClick();
    ASSERT_FALSE(Runs.empty());
    EXPECT_EQ(Runs[0].Steps, ReadSteps(11));
    EXPECT_EQ(Older->Caption(), "Mutilple Device Configuration");
    EXPECT_TRUE(DeviceOf(12).State().Uploaded.empty());
    EXPECT_TRUE(DeviceOf(13).State().Uploaded.empty());
    EXPECT_EQ(Modals(), std::vector<std::string>{"VNX_7350V240"});
    EXPECT_EQ(Main->DeviceListView->SelCount(), 3);
    for (int host : {11, 12, 13}) {
        EXPECT_TRUE(Holds(DeviceOf(host), WrittenText(11))) << host;
        EXPECT_EQ(GetDeviceStatus(Row(host - 11)), "OK") << host;
    }
}

TEST_F(ConfigureTest, AFailedReadLeavesItsTextAndTheEditorShut) {
    AddDevice(11);
    DeviceOf(11).Settings().Mode = apsim::Behaviour::Silent;
    Main->ConfigUploadTime = 30;
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(GetDeviceStatus(Row(0)), "No Response!");
    EXPECT_TRUE(Modals().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(ConfigureTest, ConfigurationAndWizardRefuseAnEmptySelectionAndAbsentDevices) {
    TListItem* row = AddDevice(11);
    row->SetSelected(false);
    Main->DeviceListView->UserDblClick();  // says nothing
    Main->TB_ConfigUpdate->UserClick();
    Main->TB_Wizard->UserClick();
    row->SetSelected(true);
    row->SetImageIndex(IconAbsent);
    Main->TB_ConfigUpdate->UserClick();
    Main->TB_Wizard->UserClick();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Plain("No device selected!"), Plain("No device selected!"),
                                                 "Configure|Not all the selected ap is existed",
                                                 "Wizard|Not all the selected ap is existed"}));
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(Modals().empty());
    EXPECT_TRUE(DeviceOf(11).State().Uploaded.empty());
}

TEST_F(ConfigureTest, TheWizardStartsAfreshWithTheDevicesConfigurationAndChannels) {
    TWizardForm7350* const wizard = WizardForm7350;
    AddDevice(11);
    DeviceOf(11).Settings().Channels = "01FE";  // channels 1 to 8
    // What an earlier run left.
    wizard->WizardControl->SetActivePageIndex(1);
    wizard->btNext->SetCaption("&Finish");
    wizard->RB_wpapsk->SetChecked(true);
    wizard->Edupdateinterval->SetText("60");
    wizard->EdPassPhrase->SetText("secret");

    Main->TB_Wizard->UserClick();

    EXPECT_EQ(Main->CurrentEditor, wizard);
    EXPECT_EQ(wizard->WizardControl->ActivePageIndex(), 0);
    EXPECT_FALSE(wizard->btPrev->Enabled());
    EXPECT_EQ(wizard->btNext->Caption(), "&Next>");
    EXPECT_TRUE(wizard->RB_nosecurity->Checked());
    EXPECT_FALSE(wizard->RB_wep->Checked());
    EXPECT_FALSE(wizard->RB_wpapsk->Checked());
    EXPECT_EQ(wizard->Edupdateinterval->Text(), "1800");
    EXPECT_EQ(wizard->EdPassPhrase->Text(), "");
    EXPECT_FALSE(wizard->EdPassPhrase->Enabled());
    ASSERT_EQ(DeviceOf(11).State().Uploaded.size(), 1u);
    EXPECT_TRUE(OfferedUnder(DeviceOf(11).State().Uploaded[0], MacOf(11) + ".RD"));
    EXPECT_EQ(Dir.Read("Config/Temp/" + MacOf(11) + ".RD"), EncipherConfigText(ConfigOf(11)));  // kept enciphered
    EXPECT_EQ(Modals(), std::vector<std::string>{"WizardForm7350"});
    EXPECT_TRUE(Windows().empty());
    // The channel list arrives without holding the queue.
    ASSERT_TRUE(PumpUntil([wizard] { return wizard->CBoxChannel->Items()->Count() == 8; }, 3000));
    EXPECT_EQ(wizard->CBoxChannel->Items()->CommaText(), "1,2,3,4,5,6,7,8");
    EXPECT_EQ(wizard->CBoxChannel->Text(), "6");
}

TEST_F(ConfigureTest, ARowOfAnotherModelClearsTheSelection) {
    AddDevice(11);
    AddDevice(12)->SetSelected(false);
    AddRow("VNX-7450AP", MacOf(13), "127.0.0.13");
    Main->DeviceListView->UserClickRow(Row(1), ssCtrl);  // same model: both stay
    EXPECT_EQ(Main->DeviceListView->SelCount(), 2);
    Main->DeviceListView->UserClickRow(Row(1), ssCtrl);  // unselected: not compared
    EXPECT_TRUE(Boxes().empty());
    Main->DeviceListView->UserClickRow(Row(2), ssCtrl);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain("Different models are selected!")});
    EXPECT_EQ(Main->DeviceListView->SelCount(), 0);
}

TEST_F(ConfigureTest, CopyAndPasteRefusals) {
    TListItem* source = AddDevice(11, "V2.50");
    TListItem* target = AddDevice(12, "V2.45");
    Main->DeviceListView->ClearSelection();
    Main->CopyCFG1->UserClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(" Source no selected,please select again")});
    EXPECT_FALSE(Main->PasteCFG1->Enabled());

    // Paste without a source.
    SelectOnly(target);
    ScriptedDialogs().Reset();
    Main->PasteCFG1Click(nullptr);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain("target or Source no selected,please select again")});

    // The source is the first selected row.
    SelectOnly(source);
    Main->CopyCFG1->UserClick();
    EXPECT_EQ(Main->SourceItem, source);
    EXPECT_TRUE(Main->PasteCFG1->Enabled());
    target->SetSelected(true);
    ScriptedDialogs().Reset();
    Main->PasteCFG1->UserClick();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(" source and target must be different,please select again")});
    EXPECT_FALSE(Main->PasteCFG1->Enabled());

    // A target with older firmware.
    Main->CopyCFG1->UserClick();
    SelectOnly(target);
    ScriptedDialogs().Reset();
    Main->PasteCFG1->UserClick();
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{Plain("The F/W Version of target is older than Source,please select again")});
    EXPECT_TRUE(Main->PasteCFG1->Enabled());

    EXPECT_TRUE(DeviceOf(11).State().Uploaded.empty());
    EXPECT_TRUE(Runs.empty());
}

// A paste and a drop compare and choose by the versions the devices run: a row that shows none
// asks its device first; the target's editor opens with rules judged from a version.
TEST_F(ConfigureTest, ACopyGoesByTheVersionsTheDevicesRun) {
    const std::string older = "The F/W Version of target is older than Source,please select again";
    const struct {
        bool Drop;
        const char* SourceRow;
        const char* Source;
        const char* TargetRow;
        const char* Target;
        const char* Editor;  // "": refused as older
    } cases[] = {
        {true, "Updated:us", "V2.45us", "V2.45us", "V2.45us", "VNX_7350V240"},
        {true, "V2.50us", "V2.50us", "Updated:", "V2.60us", "Config_VNX_7350"},
        {false, "V2.50us", "V2.50us", "V10.1", "V10.1", "Config_VNX_7350"},
        {false, "V10.1", "V10.1", "V2.50us", "V2.50us", ""},
        {false, "V2.45us", "V2.45us", "Unknown", "V2.45us", "VNX_7350V240"},
        {false, "V2.50us", "V2.50us", "Updated:us", "V2.60us", "Config_VNX_7350"},
        {false, "Updated:us", "V2.60us", "V2.50us", "V2.50us", ""},
    };
    int host = 11;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Drop ? "drop " : "paste ") + c.SourceRow + " onto " + c.TargetRow);
        ScriptedDialogs().Reset();
        Main->DeviceListView->Items()->Clear();  // a Shift-click selects from the first row on
        const auto simulated = [this, &host](const char* row, const char* runs) {
            const bool old = !FirmwareAtLeast(std::string(runs).substr(1), "2.50");
            TListItem* item = old ? OlderDevice(host) : WholeDevice(host);
            DeviceOf(host++).Settings().Firmware = runs;
            SetDeviceField(item, "F/W Version", row);
            item->SetSelected(false);
            return item;
        };
        TListItem* source = simulated(c.SourceRow, c.Source);
        TListItem* target = simulated(c.TargetRow, c.Target);
        SelectOnly(source);
        if (c.Drop) {
            StartDrag(0);
            const TPoint at = CentreOf(1);
            EXPECT_TRUE(TControl::UserDragDrop(Main->DeviceListView, at.x, at.y));
        } else {
            Main->CopyCFG1->UserClick();
            SelectOnly(target);
            Main->PasteCFG1->UserClick();
        }
        EXPECT_EQ(GetDeviceField(source, "F/W Version"), c.Source);
        EXPECT_EQ(GetDeviceField(target, "F/W Version"), c.Target);
        if (*c.Editor == 0) {
            EXPECT_EQ(Boxes(), std::vector<std::string>{Plain(older)});
            EXPECT_TRUE(Modals().empty());
            continue;
        }
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Modals(), std::vector<std::string>{c.Editor});
        EXPECT_EQ(GetDeviceStatus(target), "OK");
        const TComboBox* apModes = *c.Editor == 'V' ? Older->CBox11gAPMode : Newer->CBox11gAPMode;
        EXPECT_GE(apModes->Items()->IndexOf("WDS with AP"), 0) << apModes->Items()->CommaText();
    }
}

TEST_F(ConfigureTest, PasteReadsTheSourceIntoTheTargetsEditorWithTheTargetsAddress) {
    TListItem* source = OlderDevice(11);
    TListItem* target = WholeDevice(12);
    SelectOnly(source);
    Main->CopyCFG1->UserClick();
    SelectOnly(target);
    Main->PasteCFG1->UserClick();

    EXPECT_EQ(Main->CurrentEditor, Newer);  // by the target's firmware
    EXPECT_EQ(Newer->Caption(), "Device Configuration");
    EXPECT_TRUE(Newer->CopyMode);
    // The source's configuration with the target's address.
    EXPECT_EQ(KeyLine(Newer, "ip"), "ip=127.0.0.12");
    ASSERT_EQ(DeviceOf(11).State().Uploaded.size(), 1u);
    EXPECT_TRUE(OfferedUnder(DeviceOf(11).State().Uploaded[0], MacOf(11) + ".RD"));
    // The target's own configuration, read first: what the source lacks shows the target's.
    ASSERT_EQ(DeviceOf(12).State().Uploaded.size(), 1u);
    EXPECT_TRUE(OfferedUnder(DeviceOf(12).State().Uploaded[0], MacOf(12) + ".RD"));
    EXPECT_FALSE(PasteTarget.PastePending);  // no editor's reader takes the address again
    EXPECT_TRUE(source->Selected());
    EXPECT_TRUE(target->Selected());
    EXPECT_EQ(Main->TargetItem, target);
    EXPECT_EQ(GetDeviceStatus(target), "OK");
    EXPECT_EQ(Modals(), std::vector<std::string>{"Config_VNX_7350"});
    EXPECT_FALSE(Main->PasteCFG1->Enabled());
    EXPECT_EQ(Windows(), std::vector<std::string>{"Get config|Get config..."});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConfigureTest, APastedConfigurationIsWrittenToTheTargetAndTheRowsAfterItNotToTheSource) {
    TListItem* source = WholeDevice(11);
    TListItem* target = WholeDevice(12);
    WholeDevice(13);
    SelectOnly(source);
    Main->CopyCFG1->UserClick();
    SelectOnly(target);
    Row(2)->SetSelected(true);
    ApplyWhenOpened();
    Main->PasteCFG1->UserClick();

    EXPECT_EQ(DeviceOf(11).Actions(), std::vector<int>{13});
    for (int index : {1, 2}) {
        const apsim::Device& device = DeviceOf(11 + index);
        EXPECT_TRUE(Holds(device, WrittenText(11 + index))) << index;
        // The paste's target is read first.
        EXPECT_EQ(device.Actions(), index == 1 ? (std::vector<int>{13, 10, 4, 1}) : (std::vector<int>{10, 4, 1}))
            << index;
        EXPECT_EQ(GetDeviceStatus(Row(index)), "OK") << index;
        EXPECT_EQ(GetDeviceAction(Row(index)), "Config") << index;
    }
    EXPECT_NE(GetDeviceAction(source), "Config");
    EXPECT_FALSE(Main->PasteCFG1->Enabled());
    EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(ConfigureTest, AFailedPasteClearsTheFlagsAndKeepsThePasteItem) {
    TListItem* source = AddDevice(11);
    TListItem* target = AddDevice(12);
    DeviceOf(11).Settings().Mode = apsim::Behaviour::Silent;
    Main->ConfigUploadTime = 30;
    SelectOnly(source);
    Main->CopyCFG1->UserClick();
    SelectOnly(target);
    Main->PasteCFG1->UserClick();
    // The load finds no file: the old one went before the upload. The editor holds nothing that
    // Apply would write, and no copy.
    EXPECT_FALSE(Newer->LoadedContent);
    EXPECT_FALSE(Newer->CopyMode);
    EXPECT_EQ(GetDeviceStatus(source), "No Response!");
    // The target's own read comes first; within the short time either it or the load fails.
    EXPECT_TRUE(GetDeviceStatus(target) == "Unsuccess!" || GetDeviceStatus(target) == "No Response!")
        << GetDeviceStatus(target);
    EXPECT_FALSE(PasteTarget.PastePending);  // no editor's reader takes the address again
    EXPECT_TRUE(Modals().empty());
    EXPECT_TRUE(Main->PasteCFG1->Enabled());
}

TEST_F(ConfigureTest, TheMenuOpensAtTheCursorOverARowOnly) {
    AddDevice(11, "V2.45");
    AddDevice(12, "V2.60");
    const TPoint empty = BelowTheRows();
    Main->DeviceListView->UserMouseDown(mbRight, {}, empty.x, empty.y);
    EXPECT_EQ(Main->PopupMenu1->PopupCount(), 0);

    Main->CurrentEditor = nullptr;
    const TPoint at = CentreOf(1);
    Main->DeviceListView->UserMouseDown(mbRight, {}, at.x, at.y);
    ASSERT_EQ(Main->PopupMenu1->PopupCount(), 1);
    const TPoint screen = Main->DeviceListView->ClientToScreen(at);
    EXPECT_EQ(Main->PopupMenu1->PopupX(), screen.x);
    EXPECT_EQ(Main->PopupMenu1->PopupY(), screen.y);
    // The first selected row's firmware chooses, not the clicked row's.
    EXPECT_EQ(Main->DeviceListView->SelCount(), 2);
    EXPECT_EQ(Main->CurrentEditor, Older);
}

TEST_F(ConfigureTest, ADropOnEmptySpaceOrFromElsewhereDoesNothing) {
    AddDevice(11);
    StartDrag(0);
    ASSERT_TRUE(Main->DeviceListView->Dragging());
    EXPECT_EQ(Main->SourceItem, Row(0));
    const TPoint empty = BelowTheRows();
    EXPECT_FALSE(TControl::UserDragOver(Main->DeviceListView, empty.x, empty.y));
    EXPECT_FALSE(TControl::UserDragDrop(Main->DeviceListView, empty.x, empty.y));
    // Something that is not a list view.
    const TPoint at = CentreOf(0);
    bool accept = true;
    Main->DeviceListViewDragOver(Main->DeviceListView, Main->TB_About, at.x, at.y, dsDragMove, accept);
    EXPECT_FALSE(accept);
    Main->DeviceListViewDragDrop(Main->DeviceListView, Main->TB_About, at.x, at.y);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(DeviceOf(11).State().Uploaded.empty());
    EXPECT_TRUE(Windows().empty());
    // A Shift-click on empty space forgets the source: a later drop has none.
    Main->DeviceListView->UserMouseDown(mbLeft, ssShift, empty.x, empty.y);
    EXPECT_EQ(Main->SourceItem, nullptr);
    EXPECT_FALSE(Main->DeviceListView->Dragging());
}

TEST_F(ConfigureTest, ARowDroppedOnItselfIsReadForItselfAndWrittenBack) {
    OlderDevice(11);
    OlderApplyWhenOpened();
    StartDrag(0);
    EXPECT_EQ(Main->CurrentEditor, Older);
    const TPoint at = CentreOf(0);
    EXPECT_TRUE(TControl::UserDragOver(Main->DeviceListView, at.x, at.y));
    EXPECT_TRUE(TControl::UserDragDrop(Main->DeviceListView, at.x, at.y));

    EXPECT_EQ(Main->TargetItem, Row(0));
    ASSERT_FALSE(Runs.empty());
    const std::string rd = Temp(MacOf(11) + ".RD");
    EXPECT_EQ(Runs[0].Steps,
              (std::vector<Step>{{CmdReadConfig, 0, UploadTicks(), {"", rd}}, {CmdLoadConfig, 0, 0, {rd}}}));
    EXPECT_FALSE(PasteTarget.PastePending);  // no editor's reader takes the address again
    EXPECT_EQ(Modals(), std::vector<std::string>{"VNX_7350V240"});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DeviceOf(11).Actions(), (std::vector<int>{13, 10, 4, 1}));
    EXPECT_TRUE(Holds(DeviceOf(11), WrittenText(11)));
    EXPECT_EQ(LineValue(WrittenText(11), "ip"), "<none>");  // the address group is unticked
    EXPECT_EQ(DeviceOf(11).Settings().Ip, "127.0.0.11");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(GetDeviceAction(Row(0)), "Config");
}

TEST_F(ConfigureTest, ADropOntoAnotherRowSelectsItAndCopiesIntoIt) {
    WholeDevice(11);
    OlderDevice(12)->SetSelected(false);
    SelectOnly(Row(0));
    StartDrag(0);
    const TPoint at = CentreOf(1);
    EXPECT_TRUE(TControl::UserDragDrop(Main->DeviceListView, at.x, at.y));
    EXPECT_TRUE(Row(1)->Selected());
    // The editor the drag chose; no firmware check on a drop.
    EXPECT_EQ(Main->CurrentEditor, Newer);
    EXPECT_TRUE(Newer->CopyMode);
    EXPECT_EQ(KeyLine(Newer, "ip"), "ip=127.0.0.12");
    ASSERT_EQ(DeviceOf(11).State().Uploaded.size(), 1u);
    EXPECT_TRUE(OfferedUnder(DeviceOf(11).State().Uploaded[0], MacOf(11) + ".RD"));
    EXPECT_EQ(GetDeviceStatus(Row(1)), "OK");
    EXPECT_EQ(Modals(), std::vector<std::string>{"Config_VNX_7350"});
}

}  // namespace

namespace {

// A running operation's load steps go to CurrentEditor: nothing started from the list may change
// it, and the workflows refuse to start.
TEST_F(ConfigureTest, WhileTheQueueRunsTheEditorStaysAndTheWorkflowsAreRefused) {
    AddDevice(11, "V2.45");
    Main->CurrentEditor = Newer;
    CommandQueue1->AddCommand(CmdDelay, nullptr, 30);
    Application->Post([this] {
        const TPoint at = CentreOf(0);
        Main->DeviceListView->UserMouseDown(mbRight, {}, at.x, at.y);
        Main->TB_ConfigUpdate->UserClick();
        Main->DeviceListView->UserDblClick();
        Main->TB_Wizard->UserClick();
        Main->TB_FWUpdate->UserClick();
        Main->PasteCFG1Click(nullptr);
    });
    CommandQueue1->Run();
    EXPECT_EQ(Main->CurrentEditor, Newer);
    EXPECT_EQ(Main->PopupMenu1->PopupCount(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>(5, Plain(QueueBusyText)));
    EXPECT_TRUE(ScriptedDialogs().FileDialogs().empty());
    EXPECT_EQ(Runs.size(), 1u);  // the test's own
}

}  // namespace
