// The 802.11g data rates through the main window against simulated devices on loopback, in the
// editors of both firmware generations: rate control switched on frees the rates, also after a
// configuration of the other generation was opened, a rate changed stays changed while the person
// moves between the pages, and the rate status line goes back as it was held, but for the rates the
// person changed.
#include <string>
#include <vector>

#include "ApConfig.h"
#include "ApStore.h"
#include "Config_VNX_7350.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

// The twelve rate combos in rate order: 1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54 Mb/s.
std::vector<TComboBox*> Rates(const TEditorFormBase& f) {
    return {f.CBox11gRate1M,  f.CBox11gRate2M,  f.CBox11gRate5M,  f.CBox11gRate11M, f.CBox11gRate6M,  f.CBox11gRate9M,
            f.CBox11gRate12M, f.CBox11gRate18M, f.CBox11gRate24M, f.CBox11gRate36M, f.CBox11gRate48M, f.CBox11gRate54M};
}

// The rate status line the rates show: their states, then seven "enable".
std::string StatusShown(const TEditorFormBase& f) {
    std::string line;
    for (const TComboBox* rate : Rates(f)) line += (line.empty() ? "" : " ") + LowerCase(rate->Text());
    for (int i = 0; i < 7; ++i) line += " enable";
    return line;
}

// The blank-separated fields of a value, empty ones included.
std::vector<std::string> Fields(const std::string& value) {
    std::vector<std::string> fields(1);
    for (char c : Trim(value)) {
        if (c == ' ')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

class DataRatesTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
    }

    // A device of that generation at 127.0.0.<host> holding its whole configuration with the
    // values given, and its row, selected alone.
    TListItem* Simulated(int host, bool older, const std::vector<std::pair<std::string, std::string>>& values = {}) {
        Main->DeviceListView->ClearSelection();
        apsim::DeviceSettings s = SettingsOf(host);
        s.Firmware = older ? "V2.45us" : "V2.50us";
        s.Config =
            apsim::WithKeyValues(older ? apsim::OlderWholeConfiguration(s) : apsim::WholeConfiguration(s), values);
        return AddSimulated(s, s.Firmware, true);
    }

    // A person switches rate control on and turns the 54 Mb/s rate off, then presses Apply; what
    // the rates showed then.
    static void RateControlOnAnd54Off(TEditorFormBase& f, std::string& shown) {
        TWinControl* away = f.BtnWriteConfig;
        ChooseIn(f.CBox11gRateControl, "Enable", away);
        for (TComboBox* rate : {f.CBox11gRate6M, f.CBox11gRate9M, f.CBox11gRate18M, f.CBox11gRate36M, f.CBox11gRate48M,
                                f.CBox11gRate54M}) {
            EXPECT_TRUE(rate->AcceptsInput()) << rate->Name();
        }
        ChooseIn(f.CBox11gRate54M, "Disable", away);
        shown = StatusShown(f);
    }

    // The device took rate control on and the rate status line the form showed, whole.
    void HoldsShownRates(int host, const std::string& shown) const {
        const std::string& after = DeviceOf(host).Settings().Config;
        EXPECT_EQ(Trim(LineValue(after, "80211g_data_control_status")), "enable");
        const std::string status = Trim(LineValue(after, "80211g_data_status"));
        EXPECT_EQ(status, shown);
        const std::vector<std::string> fields = Fields(status);
        EXPECT_EQ(fields.size(), 19u) << status;
        for (const std::string& field : fields) EXPECT_FALSE(field.empty()) << status;
        EXPECT_EQ(fields.size() > 11 ? fields[11] : "", "disable") << status;
    }
};

// A configuration of the other generation opened in a device's editor: switching rate control on
// frees the rates, and the rates the person changed and left reach the device.
TEST_F(DataRatesTest, RateControlFreesTheRatesAfterAnOpenOfTheOtherGeneration) {
    int host = 20;
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older editor" : "newer editor");
        apsim::DeviceSettings source = SettingsOf(99);
        const std::string sourceConfig =
            older ? apsim::WholeConfiguration(source) : apsim::OlderWholeConfiguration(source);
        std::string text;
        ASSERT_TRUE(apsim::ConfigurationText(sourceConfig, text));
        Dir.Write("source.dcf", text);
        const std::string file = Dir.File("source.dcf");
        const int target = host++;
        TListItem* row = Simulated(target, older);
        TEditorFormBase* editor = older ? static_cast<TEditorFormBase*>(Older) : Newer;
        std::string shown;
        ApplyWhenOpened(editor->BtnWriteConfig, [&] {
            ScriptedDialogs().QueueFile(file);
            editor->BtnOpenConfig->UserClick();
            ASSERT_TRUE(editor->LoadedContent);
            RateControlOnAnd54Off(*editor, shown);
        });
        Main->TB_ConfigUpdate->UserClick();
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(GetDeviceStatus(row), "OK");
        HoldsShownRates(target, shown);
        ScriptedDialogs().Reset();
    }
}

// The rates a device holds go back token by token as it holds them, in both editors, whether
// the editor read them from the device or a paste brought them from another: a basic rate the
// band shows as "Enable", a line shorter than the form's, a line of the older firmware's seven
// tokens. A rate the person changes goes as the person set it, the others still as held, and the
// rates a short line does not name only as far as the changed rate needs them, as the form
// showed them.
TEST_F(DataRatesTest, RatesGoBackAsTheyAreHeld) {
    const std::string basic6And12 =
        "basic basic enable enable basic enable basic enable enable enable enable enable enable enable enable enable "
        "enable enable enable";
    struct Case {
        const char* Name;
        std::string Held;
        bool Paste;      // else the device's own read
        bool Turn54Off;  // rate control switched on and 54 Mb/s turned off
    };
    const Case cases[] = {
        {"6 and 12 Mb/s basic in mixed band", basic6And12, false, false},
        {"a line of three rates", "disable basic enable", false, false},
        {"an empty line", "", false, false},
        {"seven tokens, pasted", "enable enable enable enable enable enable enable", true, false},
        {"6 and 12 Mb/s basic, pasted", basic6And12, true, false},
        {"6 and 12 Mb/s basic, 54 Mb/s turned off", basic6And12, false, true},
        {"a line of three rates, 54 Mb/s turned off", "disable basic enable", false, true},
    };
    int host = 30;
    for (const bool older : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(older ? "older editor: " : "newer editor: ") + c.Name);
            const int device = host++;
            const std::vector<std::pair<std::string, std::string>> held = {{"80211g_data_status", c.Held}};
            TListItem* row = nullptr;
            TListItem* sourceRow = nullptr;
            if (c.Paste) {
                // From a device of the older firmware, whose line the editor of either generation takes.
                apsim::DeviceSettings s = SettingsOf(device + 100);
                s.Firmware = "V2.45us";
                s.Config = apsim::WithKeyValues(apsim::OlderWholeConfiguration(s), held);
                sourceRow = AddSimulated(s, s.Firmware, false);
                row = Simulated(device, older);
            } else {
                row = Simulated(device, older, held);
            }
            const std::string before = DeviceOf(device).Settings().Config;
            TEditorFormBase* editor = older ? static_cast<TEditorFormBase*>(Older) : Newer;
            std::vector<std::string> shown;
            ApplyWhenOpened(editor->BtnWriteConfig, [&] {
                if (!c.Turn54Off) return;
                std::string unused;
                RateControlOnAnd54Off(*editor, unused);
                for (const TComboBox* rate : Rates(*editor)) shown.push_back(LowerCase(rate->Text()));
            });
            if (c.Paste) {
                Main->DeviceListView->ClearSelection();
                Main->DeviceListView->SetSelected(sourceRow);
                Main->CopyCFG1->UserClick();
                Main->DeviceListView->ClearSelection();
                Main->DeviceListView->SetSelected(row);
                Main->PasteCFG1->UserClick();
            } else {
                Main->TB_ConfigUpdate->UserClick();
            }
            EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
            EXPECT_EQ(GetDeviceStatus(row), "OK");

            std::vector<std::string> expected = c.Held.empty() ? std::vector<std::string>{} : Fields(c.Held);
            if (c.Turn54Off) {
                ASSERT_EQ(shown.size(), 12u);
                for (size_t i = expected.size(); i < 12; ++i) expected.push_back(shown[i]);
                expected[11] = "disable";
            }
            const std::string& after = DeviceOf(device).Settings().Config;
            const std::string status = Trim(LineValue(after, "80211g_data_status"));
            EXPECT_EQ(status.empty() ? std::vector<std::string>{} : Fields(status), expected) << status;
            EXPECT_EQ(Trim(LineValue(after, "80211g_data_control_status")),
                      c.Turn54Off ? "enable" : Trim(LineValue(before, "80211g_data_control_status")));
            ScriptedDialogs().Reset();
        }
    }
}

// A rate the person changed stays through a visit of another page and back (the page's rules run
// again then) and is what Apply writes; a fresh read (Refresh) shows the device's rates again.
TEST_F(DataRatesTest, AnEditedRateSurvivesLeavingThePage) {
    int host = 40;
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older editor" : "newer editor");
        const int device = host++;
        TListItem* row = Simulated(device, older, {{"80211g_data_control_status", "enable"}});
        TEditorFormBase* editor = older ? static_cast<TEditorFormBase*>(Older) : Newer;
        std::string afterRefresh, afterVisit, shown;
        ApplyWhenOpened(editor->BtnWriteConfig, [&] {
            TWinControl* away = editor->BtnWriteConfig;
            ChooseIn(editor->CBox11gRate36M, "Disable", away);
            editor->BtnReadConfig->UserClick();
            afterRefresh = editor->CBox11gRate36M->Text();
            ChooseIn(editor->CBox11gRate36M, "Disable", away);
            editor->PageConfig->UserSelectPage(editor->TabShtComm);
            editor->PageConfig->UserSelectPage(editor->TabShtWireless);
            afterVisit = editor->CBox11gRate36M->Text();
            shown = StatusShown(*editor);
        });
        Main->TB_ConfigUpdate->UserClick();
        EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
        EXPECT_EQ(GetDeviceStatus(row), "OK");
        EXPECT_EQ(afterRefresh, "Enable");
        EXPECT_EQ(afterVisit, "Disable");
        const std::string status = Trim(LineValue(DeviceOf(device).Settings().Config, "80211g_data_status"));
        EXPECT_EQ(status, shown);
        const std::vector<std::string> fields = Fields(status);
        EXPECT_EQ(fields.size() > 9 ? fields[9] : "", "disable") << status;
        ScriptedDialogs().Reset();
    }
}

}  // namespace
