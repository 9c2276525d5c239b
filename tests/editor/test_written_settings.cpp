// Both editors' writers hold one rule for every line: a setting the loaded configuration lacks is
// written for a device only when the user changed it, so the device keeps its own otherwise. The
// lines below were once written whatever the configuration held.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BothEditors.h"
#include "KsEditConstraintExt.h"

using namespace vantrel::test;

namespace {

// The two forms name this check box differently, ChkLimitIp on one and ChkAdminIP on the other, so
// the overload is picked by the form's type and the typed test can use one call for both.
TCheckBox* AdminFilterBox(TConfig_VNX_7350* f) { return f->ChkLimitIp; }
TCheckBox* AdminFilterBox(TVNX_7350V240* f) { return f->ChkAdminIP; }

template <class Editor>
class WrittenSettingsTest : public Editor {
protected:
    // The whole configuration of the editor's generation without the lines of these names.
    static std::vector<std::string> WholeWithout(const std::set<std::string>& names) {
        apsim::DeviceSettings s;
        std::vector<std::string> lines = Editor::Lines(Editor::WholeText(s));
        lines.erase(lines.begin());  // the model line
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            // The name is the trimmed text before the first '=', so "name=value" and "name =value"
            // give the same name. For a line with no '=', find returns npos and substr takes the
            // whole line, which is then compared as it stands.
            if (!names.count(Trim(line.substr(0, line.find('='))))) kept.push_back(line);
        }
        return kept;
    }
    // The names of the lines written.
    static std::set<std::string> Names(const std::vector<std::string>& lines) {
        std::set<std::string> names;
        for (const std::string& line : lines) {
            // The set holds a name once however often its line is written, so the counts the test
            // takes are 0 or 1.
            if (line.find('=') != std::string::npos) names.insert(Trim(line.substr(0, line.find('='))));
        }
        return names;
    }
    // Flips the state the load left, so the edit is a change whether the box came up ticked or
    // not.
    static void Toggle(TCheckBox* box) { box->SetChecked(!box->Checked()); }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(WrittenSettingsTest, Editors);

// Each case loads a whole configuration lacking only its own lines and saves twice, before and
// after the edit. The first save must have none of the lines and the second must have every one.
TYPED_TEST(WrittenSettingsTest, ALineTheConfigurationLacksIsWrittenOnlyOnceTheUserChangesIt) {
    auto* f = this->F();
    struct Case {
        const char* Name;
        std::set<std::string> Lines;
        std::function<void()> Edit;  // none: the user cannot change these
    };
    const std::vector<Case> cases = {
        {"console", {"telnet_option", "ssh_option"}, [f] { TestFixture::Pick(f->CBoxConsoleProtocol, "SSH"); }},
        {"administrator filter",
         {"ip_filter_State", "ip_filter_admin_ip"},
         [f] {
             // The edit touches the box and both address panels because the case expects two lines
             // afterwards, the filter's state and its addresses.
             TestFixture::Toggle(AdminFilterBox(f));
             KsEditConstraintExt::SetPanelText(f->PanelAdminIP1, "192.168.1.5");
             KsEditConstraintExt::SetPanelText(f->PanelAdminIP2, "192.168.1.9");
         }},
        {"status notification", {"snmp_status_notification"}, [f] { TestFixture::Toggle(f->ChkLBS); }},
        {"trap server",
         {"snmp_trap_server_ip"},
         [f] {
             // Both trap address panels get the same value, so the result is the same whichever of
             // them is read.
             KsEditConstraintExt::SetPanelText(f->PanelTrapIP_Old, "192.168.1.40");
             KsEditConstraintExt::SetPanelText(f->PanelTrapIP, "192.168.1.40");
         }},
        {"data rates (the configuration's none, so the user sets every one)",
         {"80211g_data_status"},
         [f] {
             for (TComboBox* rate : {f->CBox11gRate1M, f->CBox11gRate2M, f->CBox11gRate5M, f->CBox11gRate11M,
                                     f->CBox11gRate6M, f->CBox11gRate9M, f->CBox11gRate12M, f->CBox11gRate18M,
                                     f->CBox11gRate24M, f->CBox11gRate36M, f->CBox11gRate48M, f->CBox11gRate54M}) {
                 TestFixture::Pick(rate, "Enable");
             }
         }},
        {"multi-SSID support", {"80211g_MSSID_supported", "80211g_mssid_version"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One form serves all the cases, so this load is what starts a case over after the edits
        // of the one before.
        ASSERT_EQ(this->Load(this->WholeWithout(c.Lines)), 0);
        const std::set<std::string> untouched = this->Names(this->Save(this->DeviceRow));
        for (const std::string& name : c.Lines) EXPECT_EQ(untouched.count(name), 0u) << name << " written";
        // An empty std::function tests false, so the multi-SSID case ends here, with only the
        // untouched save checked.
        if (!c.Edit) continue;
        c.Edit();
        // No load comes between the two saves, so the edit alone accounts for lines that appear in
        // this one.
        const std::set<std::string> edited = this->Names(this->Save(this->DeviceRow));
        for (const std::string& name : c.Lines) EXPECT_EQ(edited.count(name), 1u) << name << " not written";
    }
}

}  // namespace
