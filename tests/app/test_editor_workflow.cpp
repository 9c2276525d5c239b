// The configuration editor driven through the main window as a person does it, against simulated
// devices that carry a whole configuration: read a device, edit, Apply; one configuration for
// several devices; copy and paste, drag and drop; .dcf files; devices that fail. Each write is
// checked in what the devices hold afterwards, byte for byte against the writer's text.
#include <cstdio>
#include <fstream>

#include "ApConfig.h"
#include "ConfigState.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class EditorWorkflowTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        // The five seconds a single device is given to take its new address: a simulated one
        // needs none.
        AtRun = [] {
            for (int i = 0; i < CommandQueue1->Count(); ++i) {
                Command* step = CommandQueue1->Items(i);
                if (step->Type == CmdDelay && step->Ticks == 500) step->Ticks = 1;
            }
        };
    }

    // A simulated device of firmware 2.50 with its whole configuration, named "AP <host>", and
    // its row (selected), both at 127.0.0.<host>.
    TListItem* WholeDevice(int host, const std::string& password = "") {
        apsim::DeviceSettings s;
        s.Mac = MacOf(host);
        s.Ip = "127.0.0." + std::to_string(host);
        s.Netmask = "255.0.0.0";
        s.Name = "AP " + std::to_string(host);
        s.Password = password;
        s.Config = apsim::WholeConfiguration(s);
        Sim->AddDevice(s);
        TListItem* row = ListRow(s.Mac, s.Ip);
        SetDeviceField(row, "F/W Version", "V2.50");
        SetDeviceField(row, "Device Name", s.Name);
        return row;
    }

    // The value of the first line of that name in a configuration text ("<none>" without one).
    static std::string LineValue(const std::string& text, const std::string& name) {
        TStringList lines;
        lines.SetText(text);
        for (int i = 0; i < lines.Count(); ++i) {
            const std::string& line = lines[i];
            const size_t eq = line.find('=');
            if (eq != std::string::npos && Trim(line.substr(0, eq)) == name) return line.substr(eq + 1);
        }
        return "<none>";
    }

    // A person types into an edit of the editor and leaves it.
    static void TypeInto(TEdit* edit, const std::string& text, TWinControl* next) {
        Reveal(edit);
        edit->SetFocus();
        edit->SelectAll();
        edit->UserType(text);
        next->SetFocus();
    }
    // A person chooses a combo's item and leaves the combo.
    static void ChooseIn(TComboBox* combo, const std::string& text, TWinControl* next) {
        Reveal(combo);
        combo->SetFocus();
        ASSERT_TRUE(combo->UserSelectText(text)) << text;
        next->SetFocus();
    }
    static void Reveal(TControl* control) {
        for (TControl* c = control; c; c = c->Parent()) {
            if (auto* sheet = dynamic_cast<TTabSheet*>(c); sheet && sheet->PageControl()) {
                sheet->PageControl()->SetActivePage(sheet);
            }
        }
    }

    std::vector<std::string> Modals() const { return ScriptedDialogs().ModalForms(); }
};

TEST_F(EditorWorkflowTest, ConfigurationReadsTheDeviceAndApplyWritesTheEditedConfiguration) {
    WholeDevice(11);
    Main->AccessPassword = "";
    std::string shownSsid, shownChannel;
    ApplyWhenOpened([&] {
        shownSsid = Newer->Ed11bSSid->Text();
        shownChannel = Newer->CBox11bChannel->Text();
        TypeInto(Newer->Ed11bSSid, "Lobby north", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11bChannel, "11", Newer->BtnWriteConfig);
    });
    Main->TB_ConfigUpdate->UserClick();

    // The read: the configuration and the AP list uploaded, the configuration loaded, the status
    // set back for the AP list's load.
    ASSERT_GE(Runs.size(), 2u);
    const std::string rd = Temp(MacOf(11) + ".RD");
    const std::string apList = Temp("APlist");
    const int ticks = SettingTicks(Main->ConfigUploadTime, Main->TimingTolerance);
    EXPECT_EQ(Runs[0].Window, "Get config|Get config...");
    EXPECT_EQ(Runs[0].Steps, (std::vector<Step>{{CmdReadConfig, 0, ticks, {"", rd}},
                                                {CmdGetAPList, 0, ticks, {"", apList}},
                                                {CmdLoadConfig, 0, 0, {rd}},
                                                {CmdReplaceStatus, 0, 0, {"OK", "....."}},
                                                {CmdLoadAPListOnRead, 0, 0, {apList}}}));
    EXPECT_EQ(shownSsid, "AP 11");
    EXPECT_EQ(shownChannel, "6");
    EXPECT_EQ(Modals(), std::vector<std::string>{"Config_VNX_7350"});
    EXPECT_EQ(Newer->Caption(), "Device Configuration");

    // The write: the device holds exactly what the writer wrote, with the new SSID and channel.
    const apsim::Device& device = DeviceOf(11);
    const std::string written = WrittenText(11);
    EXPECT_EQ(device.Settings().Config, written);
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Lobby north\"");
    EXPECT_EQ(LineValue(written, "80211g_channel"), "11");
    EXPECT_EQ(LineValue(written, "ip"), "127.0.0.11");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(GetDeviceAction(Row(0)), "Config");
    EXPECT_EQ(GetDeviceField(Row(0), "Device Name"), "AP 11");
    EXPECT_FALSE(Newer->Visible());
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

}  // namespace
