// The configuration editor driven through the main window as a person does it, against simulated
// devices that carry a whole configuration: read a device, edit, Apply; one configuration for
// several devices; copy and paste, drag and drop; .dcf files; devices that fail. Each write is
// checked in what the devices hold afterwards, byte for byte against the writer's text.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ApConfig.h"
#include "ApOptions.h"
#include "ConfigEnvelope.h"
#include "Config_VNX_7350.h"
#include "KsMD5.h"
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
};

// The simulated devices that scripts/try-apsim starts, as its --device lines give them.
std::vector<apsim::DeviceSettings> TryApsimDevices() {
    std::ifstream in(std::filesystem::path(VANTREL_SOURCE_DIR) / "scripts/try-apsim");
    std::vector<apsim::DeviceSettings> devices;
    std::string word;
    while (in >> word) {
        if (word == "--device" && in >> word) devices.push_back(apsim::ParseDeviceSpec(word));
    }
    return devices;
}

// Every edit of the form that can be left is left, as a person tabbing through the pages does (the
// octets of the address panels aside: an address is checked as a whole).
void LeaveEveryEdit(TForm& form) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* edit = dynamic_cast<TCustomEdit*>(form.Components(i));
        if (!edit || !edit->Enabled() || !edit->OnExit || dynamic_cast<TPanel*>(edit->Parent())) continue;
        edit->OnExit(edit);
    }
}

// What an opened editor showed of a device.
struct Seen {
    std::string Editor;
    int Major = -9;  // the firmware's major version as the reader took it
    bool AdminPage = false;
    bool SiteSurvey = false;  // in the client mode
    bool RootSsid = false;    // in the client mode
    std::vector<std::string> Boxes;
    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << "{" << s.Editor << ", major " << s.Major << ", admin " << s.AdminPage << ", survey " << s.SiteSurvey
        << ", root SSID " << s.RootSsid << ",";
    for (const std::string& b : s.Boxes) *os << " \"" << b << "\"";
    *os << "}";
}

// Discover finds the devices of scripts/try-apsim (apsim's own defaults besides what the script
// gives); each opens the editor of its firmware with the firmware's pages: the Admin page for
// firmware 2.50, the client mode's site survey and root SSID for both. Their whole configurations
// lie within the editors' ranges: leaving any field shows no message.
TEST_F(EditorWorkflowTest, TheTryApsimDevicesOpenTheEditorOfTheirFirmware) {
    const std::vector<apsim::DeviceSettings> devices = TryApsimDevices();
    ASSERT_EQ(devices.size(), 5u);
    for (const apsim::DeviceSettings& d : devices) Sim->AddDevice(d);
    Main->DiscoveryTimeout = 100;
    Main->TB_Discover->UserClick();
    ASSERT_EQ(Main->DeviceListView->Items()->Count(), 4);  // the other model is filtered out

    auto open = [this](const std::string& name) {
        Seen seen;
        Main->DeviceListView->ClearSelection();
        for (int i = 0; i < Main->DeviceListView->Items()->Count(); ++i) {
            if (GetDeviceField(Row(i), "Device Name") == name) Row(i)->SetSelected(true);
        }
        ScriptedDialogs().QueueModal([this, &seen](TForm& form) {
            Application->ProcessMessages();
            seen.Editor = form.Name();
            const size_t shown = Boxes().size();
            LeaveEveryEdit(form);
            const std::vector<std::string> boxes = Boxes();
            seen.Boxes.assign(boxes.begin() + static_cast<std::ptrdiff_t>(shown), boxes.end());
            if (&form == Newer) {
                seen.Major = RowFirmware.FirmwareMajor;
                seen.AdminPage = Newer->TabShtAdmin->TabVisible();
                ChooseIn(Newer->CBox11gAPMode, "AP Client", Newer->BtnWriteConfig);
                seen.SiteSurvey = Newer->GBox11gSiteSurvey->Visible();
                seen.RootSsid = Newer->Ed11gRootSSID->Visible();
            } else if (&form == Older) {
                seen.Major = RowFirmware.FirmwareMajor;
                ChooseIn(Older->CBox11gAPMode, "AP Client", Older->BtnWriteConfig);
                seen.SiteSurvey = Older->GBox11gSiteSurvey->Visible();
                seen.RootSsid = Older->Ed11gRootSSID->Visible();
            }
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        return seen;
    };
    EXPECT_EQ(open("Lobby"), (Seen{"Config_VNX_7350", 2, true, true, true, {}}));
    EXPECT_EQ(open("Roof"), (Seen{"VNX_7350V240", 2, false, true, true, {}}));
}

TEST_F(EditorWorkflowTest, ConfigurationReadsTheDeviceAndApplyWritesTheEditedConfigurationAndName) {
    WholeDevice(11);
    Main->AccessPassword = "";
    std::string shownSsid, shownChannel;
    ApplyWhenOpened([&] {
        shownSsid = Newer->Ed11bSSid->Text();
        shownChannel = Newer->CBox11bChannel->Text();
        TypeInto(Newer->Ed11bSSid, "Lobby north", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11bChannel, "11", Newer->BtnWriteConfig);
        TypeInto(Newer->EdDeviceName, "Lobby", Newer->BtnWriteConfig);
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
    // The row takes the name written for its device.
    EXPECT_EQ(LineValue(written, "device_name"), "\"Lobby\"");
    EXPECT_EQ(GetDeviceField(Row(0), "Device Name"), "Lobby");
    EXPECT_FALSE(Newer->Visible());
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(EditorWorkflowTest, OneApplyWritesThreeDevicesThatKeepTheirOwnAddressesAndNames) {
    for (int host : {11, 12, 13}) WholeDevice(host);
    bool multipleMode = false;
    ApplyWhenOpened([&] {
        multipleMode = Newer->Caption() == "Mutilple Device Configuration" && !Newer->BtnReadConfig->Visible() &&
                       !Newer->ChkIP->Checked() && !Newer->ChkIP->Enabled() && !Newer->ChkDeviceName->Enabled();
        TypeInto(Newer->Ed11bSSid, "Campus", Newer->BtnWriteConfig);
    });
    Main->DeviceListView->UserDblClick();
    EXPECT_TRUE(multipleMode);
    EXPECT_EQ(DeviceOf(12).State().Uploaded, std::vector<std::string>{});  // only the first is read

    const std::string written = WrittenText(11);
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Campus\"");
    for (const char* unique : {"ip", "mask", "gateway", "device_name"}) {
        EXPECT_EQ(LineValue(written, unique), "<none>") << unique;
    }
    for (int host : {11, 12, 13}) {
        const apsim::Device& device = DeviceOf(host);
        EXPECT_EQ(WrittenText(host), written) << host;
        EXPECT_EQ(device.Settings().Config, written) << host;
        // The first device also uploaded its configuration and its AP list for the read.
        EXPECT_EQ(device.Actions(), host == 11 ? (std::vector<int>{13, 20, 10, 4, 1}) : (std::vector<int>{10, 4, 1}))
            << host;
        EXPECT_EQ(device.Settings().Ip, "127.0.0." + std::to_string(host)) << host;
        TListItem* row = Row(host - 11);
        EXPECT_EQ(GetDeviceStatus(row), "OK") << host;
        EXPECT_EQ(GetDeviceField(row, "IP Address"), "127.0.0." + std::to_string(host)) << host;
        EXPECT_EQ(GetDeviceField(row, "Device Name"), "AP " + std::to_string(host)) << host;
    }
}

TEST_F(EditorWorkflowTest, ACopyByPasteOrByDropGivesTheTargetTheSourcesConfigurationWithItsOwnAddress) {
    WholeDevice(11);
    WholeDevice(12)->SetSelected(false);
    WholeDevice(13)->SetSelected(false);
    const std::string sourceConfig = DeviceOf(11).Settings().Config;

    // The source as an earlier write left it: reading it for a copy leaves it so.
    SetDeviceStatus(Row(0), "OK");

    // The popup menu: CopyCFG on the source, PasteCFG on the target.
    Main->DeviceListView->SetSelected(Row(0));
    Main->CopyCFG1->UserClick();
    Main->DeviceListView->SetSelected(Row(1));
    ApplyWhenOpened();
    Main->PasteCFG1->UserClick();
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");

    // Drag and drop: a Shift-drag from the source onto the third row.
    Main->DeviceListView->SetSelected(Row(0));
    const TPoint from = CentreOf(0);
    Main->DeviceListView->UserMouseDown(mbLeft, ssShift, from.x, from.y);
    Main->DeviceListView->UserMouseMove(TShiftState(ssShift | ssLeft), from.x, from.y + 8);
    ApplyWhenOpened();
    const TPoint to = CentreOf(2);
    ASSERT_TRUE(TControl::UserDragDrop(Main->DeviceListView, to.x, to.y));
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");

    EXPECT_EQ(DeviceOf(11).Settings().Config, sourceConfig);
    EXPECT_EQ(DeviceOf(11).Actions(), (std::vector<int>{13, 13}));
    for (int host : {12, 13}) {
        const std::string written = WrittenText(host);
        EXPECT_EQ(DeviceOf(host).Settings().Config, written) << host;
        EXPECT_EQ(DeviceOf(host).Actions(), (std::vector<int>{10, 4, 1})) << host;
        EXPECT_EQ(LineValue(written, "ip"), "127.0.0." + std::to_string(host)) << host;
        EXPECT_EQ(LineValue(written, "device_name"), "\"AP 11\"") << host;
        EXPECT_EQ(LineValue(written, "80211g_ssid"), LineValue(sourceConfig, "80211g_ssid")) << host;
        EXPECT_EQ(GetDeviceStatus(Row(host - 11)), "OK") << host;
    }
    EXPECT_EQ(Modals(), (std::vector<std::string>{"Config_VNX_7350", "Config_VNX_7350"}));
    // Each copy was applied as a copy, once.
    EXPECT_FALSE(Newer->CopyMode);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EditorWorkflowTest, ASavedDcfFileOpensWithItsValuesAndIsTheStandardEnvelope) {
    WholeDevice(11);
    ForceDirectories(Dir.Path() + "Config");
    const std::string saved = Dir.Path() + "Config/site.dcf";
    std::string afterChange, afterOpen;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        Application->ProcessMessages();
        ScriptedDialogs().QueueFile(saved + ".old");  // saved as site.dcf
        Newer->BtnSaveConfig->UserClick();
        TypeInto(Newer->Ed11bSSid, "Changed", Newer->BtnOpenConfig);
        afterChange = Newer->Ed11bSSid->Text();
        ScriptedDialogs().QueueFile(saved);
        Newer->BtnOpenConfig->UserClick();
        afterOpen = Newer->Ed11bSSid->Text();
        form.SetModalResult(mrCancel);
    });
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(afterChange, "Changed");
    EXPECT_EQ(afterOpen, "AP 11");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(FileExists(saved + ".old"));
    EXPECT_EQ(Main->DeviceListView->Items()->Count(), 1);

    // The envelope: the MD5 digest of the text, then the text under DES-CBC, zero-padded (the
    // cipher itself is pinned by the envelope kept in the configuration tests).
    const std::string bytes = Dir.Read("Config/site.dcf");
    ASSERT_GT(bytes.size(), 16u);
    ASSERT_EQ((bytes.size() - 16) % 8, 0u);
    std::string text;
    bool digestMatches = false;
    ASSERT_TRUE(DecipherConfigText(bytes, text, digestMatches));
    const TMD5Digest digest = MD5Digest(text.data(), text.size());
    EXPECT_EQ(bytes.substr(0, 16), std::string(digest.begin(), digest.end()));
    EXPECT_TRUE(digestMatches);
    // A file holds no device's model line; the device's values are in it.
    EXPECT_NE(text.substr(0, 10), "VNX-7350AP");
    EXPECT_EQ(LineValue(text, "80211g_ssid"), "\"AP 11\"");
    EXPECT_EQ(LineValue(text, "ip"), "127.0.0.11");
}

TEST_F(EditorWorkflowTest, ADeviceThatDoesNotAnswerOrRefusesThePasswordGetsNothingAndTheEditorStaysShut) {
    Main->ConfigUploadTime = 30;
    WholeDevice(11);
    WholeDevice(12, "secret")->SetSelected(false);
    WholeDevice(13)->SetSelected(false);
    DeviceOf(13).Settings().Mode = apsim::Behaviour::Silent;
    const std::string config12 = DeviceOf(12).Settings().Config;

    // A good read first: the editor opens and is left with Exit.
    ScriptedDialogs().QueueModal([](TForm& form) { form.SetModalResult(mrCancel); });
    Main->TB_ConfigUpdate->UserClick();
    ASSERT_EQ(Modals().size(), 1u);
    ASSERT_TRUE(Newer->LoadedContent);

    struct Case {
        int Host;
        const char* What;
    };
    for (const Case& c : {Case{12, "a wrong password"}, Case{13, "no answer"}}) {
        Main->DeviceListView->SetSelected(Row(c.Host - 11));
        Main->TB_ConfigUpdate->UserClick();
        const std::string status = GetDeviceStatus(Row(c.Host - 11));
        EXPECT_NE(status, "OK") << c.What;
        EXPECT_NE(status, ".....") << c.What;
        EXPECT_EQ(Modals().size(), 1u) << c.What;
        // What the editor held of the first device is gone, and Apply writes nothing.
        EXPECT_FALSE(Newer->LoadedContent) << c.What;
        EXPECT_EQ(Newer->LBoxCfgFile->Items()->Count(), 0) << c.What;
        const size_t runs = Runs.size();
        Newer->BtnWriteConfigClick(Newer->BtnWriteConfig);
        EXPECT_EQ(Runs.size(), runs) << c.What;
        EXPECT_EQ(DeviceOf(c.Host).State().Fetches, 0) << c.What;
    }
    EXPECT_EQ(GetDeviceStatus(Row(2)), "No Response!");
    EXPECT_EQ(DeviceOf(12).Settings().Config, config12);
    EXPECT_TRUE(DeviceOf(12).State().Uploaded.empty());
    EXPECT_EQ(DeviceOf(11).State().Fetches, 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].substr(0, Boxes()[0].find('|')), Application->Title);
}

TEST_F(EditorWorkflowTest, AfterARefreshThatFailedApplyWritesNothing) {
    WholeDevice(11);
    const std::string config = DeviceOf(11).Settings().Config;
    std::string status;
    ApplyWhenOpened([&] {
        // The device stops answering; Refresh resets the form and fails.
        DeviceOf(11).Settings().Mode = apsim::Behaviour::Silent;
        Main->ConfigUploadTime = 30;
        Newer->BtnReadConfig->UserClick();
        status = GetDeviceStatus(Row(0));
        DeviceOf(11).Settings().Mode = apsim::Behaviour::Normal;
    });
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(status, "No Response!");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("There is no configuration to apply"), std::string::npos);
    EXPECT_EQ(DeviceOf(11).State().Fetches, 0);
    EXPECT_EQ(DeviceOf(11).Settings().Config, config);
    EXPECT_FALSE(FileExists(Temp(MacOf(11) + ".WR")));
}

// The radios' security switched as a person does it, then Apply: 802.11g from WPA-PSK to WEP with a
// typed 128-bit key, 802.11a from WEP to WPA-PSK with its own pass phrase. The device holds exactly
// the writer's text, and reading it again shows the same choices.
TEST_F(EditorWorkflowTest, SecuritySwitchedBetweenTheRadiosIsWrittenAndReadsBack) {
    WholeDevice(12);
    std::string& config = DeviceOf(12).Settings().Config;
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"80211g_auth_type=open\r\n", "80211g_auth_type=wpa_psk\r\n"},
             {"80211a_auth_type=open\r\n", "80211a_auth_type=shared\r\n"},
             {"80211a_wep_status=disable\r\n", "80211a_wep_status=enable\r\n"}}) {
        const size_t at = config.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        config.replace(at, from.size(), to);
    }
    Main->AccessPassword = "";

    std::string shownBefore;
    ApplyWhenOpened([&] {
        shownBefore = Newer->CBox11gAuthType->Text() + "/" + Newer->CBox11aAuthType->Text();
        ChooseIn(Newer->CBox11gAuthType, "Open", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11gWepStatus, "Enable", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11gKeyIdx, "1", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11gWepKeyLen1, "128", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11gWepKeyAH1, "HEX", Newer->BtnWriteConfig);
        TypeInto(Newer->Ed11gWepKey1toUser, "0123456789abcdef0123456789", Newer->BtnWriteConfig);
        ChooseIn(Newer->CBox11aAuthType, "wpa-psk", Newer->BtnWriteConfig);
        TypeInto(Newer->Ed11aPassPhrase, "a new radio phrase", Newer->BtnWriteConfig);
    });
    Main->TB_ConfigUpdate->UserClick();

    EXPECT_EQ(shownBefore, "WPA-PSK/shared");
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    const std::string written = WrittenText(12);
    EXPECT_EQ(DeviceOf(12).Settings().Config, written);
    EXPECT_EQ(LineValue(written, "80211g_auth_type"), "open");
    EXPECT_EQ(LineValue(written, "80211g_wep_status"), "enable");
    EXPECT_EQ(LineValue(written, "80211g_wep128_key"), "0x01 0x23 0x45 0x67 0x89 0xAB 0xCD 0xEF 0x01 0x23 0x45 0x67 0x89");
    EXPECT_EQ(LineValue(written, "80211a_auth_type"), "wpa-psk");
    EXPECT_EQ(LineValue(written, "80211a_passphrase"), "a new radio phrase");
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");

    // Read again: the same choices come back from the device.
    std::string shownAfter, keyAfter, phraseAfter;
    ScriptedDialogs().QueueModal([&](TForm& form) {
        Application->ProcessMessages();
        shownAfter = Newer->CBox11gAuthType->Text() + "/" + Newer->CBox11gWepStatus->Text() + "/" +
                     Newer->CBox11gWepKeyLen1->Text() + "/" + Newer->CBox11aAuthType->Text();
        keyAfter = Newer->Ed11gWepKey1->Text();
        phraseAfter = Newer->Ed11aPassPhrase->Text();
        Newer->BtnExit->UserClick();
        if (form.ModalResult() == mrNone) form.SetModalResult(mrCancel);
    });
    Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(shownAfter, "Open/Enable/128/wpa-psk");
    EXPECT_EQ(keyAfter, "01 23 45 67 89 AB CD EF 01 23 45 67 89");
    EXPECT_EQ(phraseAfter, "a new radio phrase");
    EXPECT_EQ(DeviceOf(12).Settings().Config, written);
}

}  // namespace
