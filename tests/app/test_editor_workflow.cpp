// The configuration editor driven through the main window as a person does it, against simulated
// devices that carry a whole configuration: read a device, edit, Apply; one configuration for
// several devices; copy and paste, drag and drop; .dcf files; devices that fail. Each write is
// checked in what the devices hold afterwards: every line of the writer's text. The read
// and write, several devices, copy and the devices that fail run over both editors: the one for
// firmware 2.50 and later and the one for firmware below 2.50, each on devices of its firmware.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <type_traits>

#include "ApConfig.h"
#include "ApOptions.h"
#include "ConfigEnvelope.h"
#include "Config_VNX_7350.h"
#include "DcfFiles.h"
#include "DeviceConfigText.h"
#include "KsMD5.h"
#include "VNX_7350V240.h"
#include "WorkflowSupport.h"
#include "WriteFailures.h"

using namespace vantrel::test;

namespace {

class EditorWorkflowTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
        NoAddressDelay();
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
                seen.Major = Newer->State.RowFirmware.FirmwareMajor;
                seen.AdminPage = Newer->TabShtAdmin->TabVisible();
                ChooseIn(Newer->CBox11gAPMode, "AP Client", Newer->BtnWriteConfig);
                seen.SiteSurvey = Newer->GBox11gSiteSurvey->Visible();
                seen.RootSsid = Newer->Ed11gRootSSID->Visible();
            } else if (&form == Older) {
                seen.Major = Older->State.RowFirmware.FirmwareMajor;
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

// The scenarios both editors run alike, written once over both forms: each editor's form, its
// devices (firmware 2.50, or below 2.50) and its Apply button.
struct NewerEditor {
    using Form = TConfig_VNX_7350;
    static constexpr const char* FormName = "Config_VNX_7350";
    // What a read and a write ask of the device read: the read also fetches its AP list.
    static std::vector<int> ReadAndWriteActions() { return {13, 20, 10, 4, 1}; }
    // And what a read and a write that sets the address ask of it: the address comes first.
    static std::vector<int> ReadAndReaddressActions() { return {13, 20, 3, 10, 4, 1}; }
};
struct OlderEditor {
    using Form = TVNX_7350V240;
    static constexpr const char* FormName = "VNX_7350V240";
    static std::vector<int> ReadAndWriteActions() { return {13, 10, 4, 1}; }
    static std::vector<int> ReadAndReaddressActions() { return {13, 3, 10, 4, 1}; }
};

template <class Editor>
class BothEditorsWorkflowTest : public EditorWorkflowTest {
protected:
    static constexpr bool IsNewer = std::is_same_v<typename Editor::Form, TConfig_VNX_7350>;
    typename Editor::Form* Form() const {
        if constexpr (IsNewer) {
            return Newer;
        } else {
            return Older;
        }
    }
    TListItem* Device(int host, const std::string& password = "") {
        if constexpr (IsNewer) {
            return WholeDevice(host, password);
        } else {
            return OlderDevice(host, password);
        }
    }
    // The edit runs once the editor opens, then Apply is pressed.
    void ApplyOnOpen(std::function<void()> edit) const {
        WorkflowTest::ApplyWhenOpened(Form()->BtnWriteConfig, std::move(edit));
    }
    // Two devices, Roof (127.0.0.13, row 0) and Attic (127.0.0.16, row 1, not selected), and Roof's
    // configuration saved through its editor as Config/roof.dcf, whose path this gives.
    std::string SaveRoofFile() {
        Device(13);
        Device(16)->SetSelected(false);
        ForceDirectories(Dir.Path() + "Config");
        const std::string dcf = Dir.Path() + "Config/roof.dcf";
        ScriptedDialogs().QueueModal([this, dcf](TForm& form) {
            Application->ProcessMessages();
            ScriptedDialogs().QueueFile(dcf);
            Form()->BtnSaveConfig->UserClick();
            form.SetModalResult(mrCancel);
        });
        Main->TB_ConfigUpdate->UserClick();
        return dcf;
    }
};

using Editors = ::testing::Types<NewerEditor, OlderEditor>;
TYPED_TEST_SUITE(BothEditorsWorkflowTest, Editors);

TYPED_TEST(BothEditorsWorkflowTest, ConfigurationReadsTheDeviceAndApplyWritesTheEditedConfigurationAndName) {
    auto* f = this->Form();
    auto* main = this->Main;
    this->Device(11);
    main->AccessPassword = "";
    std::string shownSsid, shownChannel;
    this->ApplyOnOpen([&] {
        shownSsid = f->Ed11bSSid->Text();
        shownChannel = f->CBox11bChannel->Text();
        this->TypeInto(f->Ed11bSSid, "Lobby north", f->BtnWriteConfig);
        this->ChooseIn(f->CBox11bChannel, "11", f->BtnWriteConfig);
        this->TypeInto(f->EdDeviceName, "Lobby", f->BtnWriteConfig);
    });
    main->TB_ConfigUpdate->UserClick();

    // The read: the configuration uploaded and loaded; the newer editor's read also uploads the
    // AP list, sets the status back for its load and loads it.
    ASSERT_GE(this->Runs.size(), 2u) << (this->Boxes().empty() ? std::string() : this->Boxes()[0]);
    EXPECT_EQ(this->Runs[0].Window, "Get config|Get config...");
    if constexpr (TestFixture::IsNewer) {
        const std::string rd = this->Temp(MacOf(11) + ".RD");
        const std::string apList = this->Temp("APlist");
        const int ticks = SettingTicks(main->ConfigUploadTime, main->TimingTolerance);
        EXPECT_EQ(this->Runs[0].Steps, (std::vector<Step>{{CmdReadConfig, 0, ticks, {"", rd}},
                                                          {CmdGetAPList, 0, ticks, {"", apList}},
                                                          {CmdLoadConfig, 0, 0, {rd}},
                                                          {CmdReplaceStatus, 0, 0, {"OK", "....."}},
                                                          {CmdLoadAPListOnRead, 0, 0, {apList}}}));
    } else {
        EXPECT_EQ(this->Runs[0].Steps, this->OlderReadSteps(11, 0));
    }
    EXPECT_EQ(shownSsid, "AP 11");
    EXPECT_EQ(shownChannel, "6");
    EXPECT_EQ(this->Modals(), std::vector<std::string>{TypeParam::FormName});
    EXPECT_EQ(f->Caption(), "Device Configuration");

    // The write: the device holds every line the writer wrote, with the new SSID and channel.
    const std::string written = this->WrittenText(11);
    EXPECT_TRUE(this->Holds(this->DeviceOf(11), written));
    EXPECT_EQ(this->LineValue(written, "80211g_ssid"), "\"Lobby north\"");
    EXPECT_EQ(this->LineValue(written, "80211g_channel"), "11");
    // The address group is unticked: the write leaves the device's address alone.
    EXPECT_EQ(this->LineValue(written, "ip"), "<none>");
    EXPECT_EQ(this->DeviceOf(11).Actions(), TypeParam::ReadAndWriteActions());
    EXPECT_EQ(GetDeviceStatus(this->Row(0)), "OK");
    EXPECT_EQ(GetDeviceAction(this->Row(0)), "Config");
    // The row takes the name written for its device.
    EXPECT_EQ(this->LineValue(written, "device_name"), "\"Lobby\"");
    EXPECT_EQ(GetDeviceField(this->Row(0), "Device Name"), "Lobby");
    EXPECT_FALSE(f->Visible());
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

TYPED_TEST(BothEditorsWorkflowTest, OneApplyWritesThreeDevicesThatKeepTheirOwnAddressesAndNames) {
    auto* f = this->Form();
    for (int host : {11, 12, 13}) this->Device(host);
    bool multipleMode = false;
    this->ApplyOnOpen([&] {
        multipleMode = f->Caption() == "Mutilple Device Configuration" && !f->BtnReadConfig->Visible() &&
                       !f->ChkIP->Checked() && !f->ChkIP->Enabled() && !f->ChkDeviceName->Enabled();
        this->TypeInto(f->Ed11bSSid, "Campus", f->BtnWriteConfig);
    });
    this->Main->DeviceListView->UserDblClick();
    EXPECT_TRUE(multipleMode);
    // Only the first is read.
    EXPECT_EQ(this->DeviceOf(12).State().Uploaded, std::vector<std::string>{});
    if constexpr (!TestFixture::IsNewer) {
        ASSERT_FALSE(this->Runs.empty());
        EXPECT_EQ(this->Runs[0].Steps, this->OlderReadSteps(11, 0));
    }

    // One configuration for all three: no name and no address, which would be the first device's.
    const std::string written = this->WrittenText(11);
    EXPECT_EQ(this->LineValue(written, "80211g_ssid"), "\"Campus\"");
    for (const char* unique : {"ip", "mask", "gateway", "device_name"}) {
        EXPECT_EQ(this->LineValue(written, unique), "<none>") << unique;
    }
    for (int host : {11, 12, 13}) {
        const apsim::Device& device = this->DeviceOf(host);
        EXPECT_EQ(this->WrittenText(host), written) << host;
        EXPECT_TRUE(this->Holds(device, written)) << host;
        // The first device also uploaded what the read takes.
        EXPECT_EQ(device.Actions(), host == 11 ? TypeParam::ReadAndWriteActions() : (std::vector<int>{10, 4, 1}))
            << host;
        EXPECT_EQ(device.Settings().Ip, "127.0.0." + std::to_string(host)) << host;
        TListItem* row = this->Row(host - 11);
        EXPECT_EQ(GetDeviceStatus(row), "OK") << host;
        EXPECT_EQ(GetDeviceField(row, "IP Address"), "127.0.0." + std::to_string(host)) << host;
        EXPECT_EQ(GetDeviceField(row, "Device Name"), "AP " + std::to_string(host)) << host;
    }
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

TYPED_TEST(BothEditorsWorkflowTest, ACopyByPasteOrByDropGivesTheTargetTheSourcesConfigurationWithItsOwnAddress) {
    auto* f = this->Form();
    auto* main = this->Main;
    this->Device(11);
    this->Device(12)->SetSelected(false);
    this->Device(13)->SetSelected(false);
    const std::string sourceConfig = this->DeviceOf(11).Settings().Config;

    // The source as an earlier write left it: reading it for a copy leaves it so.
    SetDeviceStatus(this->Row(0), "OK");

    // The popup menu: CopyCFG on the source, PasteCFG on the target.
    main->DeviceListView->SetSelected(this->Row(0));
    main->CopyCFG1->UserClick();
    main->DeviceListView->SetSelected(this->Row(1));
    bool copyMode = false;
    this->ApplyOnOpen([&] { copyMode = f->CopyMode; });
    main->PasteCFG1->UserClick();
    EXPECT_EQ(GetDeviceStatus(this->Row(0)), "OK");
    EXPECT_TRUE(copyMode);
    ASSERT_FALSE(this->Runs.empty());
    // The target's own upload, then the source's, loaded for the target.
    const std::string rd = this->Temp(MacOf(11) + ".RD");
    const int ticks = SettingTicks(main->ConfigUploadTime, main->TimingTolerance);
    EXPECT_EQ(this->Runs[0].Steps, (std::vector<Step>{{CmdReadConfig, 1, ticks, {"", this->Temp(MacOf(12) + ".RD")}},
                                                      {CmdReadConfig, 0, ticks, {"", rd}},
                                                      {CmdLoadConfig, 1, 0, {rd}}}));

    // Drag and drop: a Shift-drag from the source onto the third row.
    main->DeviceListView->SetSelected(this->Row(0));
    const TPoint from = this->CentreOf(0);
    main->DeviceListView->UserMouseDown(mbLeft, ssShift, from.x, from.y);
    main->DeviceListView->UserMouseMove(TShiftState(ssShift | ssLeft), from.x, from.y + 8);
    this->ApplyOnOpen({});
    const TPoint to = this->CentreOf(2);
    ASSERT_TRUE(TControl::UserDragDrop(main->DeviceListView, to.x, to.y));
    EXPECT_EQ(GetDeviceStatus(this->Row(0)), "OK");

    EXPECT_EQ(this->DeviceOf(11).Settings().Config, sourceConfig);
    EXPECT_EQ(this->DeviceOf(11).Actions(), (std::vector<int>{13, 13}));
    for (int host : {12, 13}) {
        const std::string written = this->WrittenText(host);
        EXPECT_TRUE(this->Holds(this->DeviceOf(host), written)) << host;
        EXPECT_EQ(this->DeviceOf(host).Actions(), (std::vector<int>{13, 10, 4, 1})) << host;  // read first
        // The address group is unticked: no address, the target keeps its own.
        EXPECT_EQ(this->LineValue(written, "ip"), "<none>") << host;
        EXPECT_EQ(this->DeviceOf(host).Settings().Ip, "127.0.0." + std::to_string(host)) << host;
        EXPECT_EQ(this->LineValue(written, "device_name"), "\"AP 11\"") << host;
        EXPECT_EQ(this->LineValue(written, "80211g_ssid"), this->LineValue(sourceConfig, "80211g_ssid")) << host;
        EXPECT_EQ(GetDeviceStatus(this->Row(host - 11)), "OK") << host;
    }
    EXPECT_EQ(this->Modals(), (std::vector<std::string>{TypeParam::FormName, TypeParam::FormName}));
    // Each copy was applied as a copy, once.
    EXPECT_FALSE(f->CopyMode);
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

// A configuration saved from one device (Roof) and opened on another (Attic): Apply gives Attic the
// file's settings but keeps its own address while the address group is unticked (no address set,
// none written). The form keeps Attic's address, so ticked the lines carry Attic's own, and so
// does a file saved from the form.
TYPED_TEST(BothEditorsWorkflowTest, AConfigurationFromAnotherDeviceKeepsTheTargetsAddressUnlessTheAddressIsTicked) {
    auto* f = this->Form();
    auto* main = this->Main;
    const std::string dcf = this->SaveRoofFile();
    ASSERT_TRUE(FileExists(dcf));

    main->DeviceListView->SetSelected(this->Row(1));
    bool ticked = true;
    this->ApplyOnOpen([&] {
        ScriptedDialogs().QueueFile(dcf);
        f->BtnOpenConfig->UserClick();
        ticked = f->ChkIP->Checked();
    });
    main->TB_ConfigUpdate->UserClick();
    EXPECT_FALSE(ticked);
    // What the writer wrote for Attic, as it left it.
    const std::string written = f->LBoxCfgFile->Items()->Text();
    EXPECT_EQ(this->LineValue(written, "80211g_ssid"), "\"AP 13\"");
    for (const char* address : {"ip", "mask", "gateway"}) EXPECT_EQ(this->LineValue(written, address), "<none>");
    EXPECT_TRUE(this->Holds(this->DeviceOf(16), written));
    EXPECT_EQ(this->DeviceOf(16).Settings().Ip, "127.0.0.16");
    EXPECT_EQ(GetDeviceField(this->Row(1), "IP Address"), "127.0.0.16");
    EXPECT_EQ(this->DeviceOf(16).Actions(), TypeParam::ReadAndWriteActions());  // no address set
    EXPECT_EQ(GetDeviceStatus(this->Row(1)), "OK");
    EXPECT_EQ(this->DeviceOf(13).Settings().Ip, "127.0.0.13");
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];

    // The same form written with the group ticked or unticked, for a device or into a file.
    struct Case {
        bool Ticked;
        bool ForDevice;
        const char* Ip;
    };
    for (const Case& c : {Case{false, true, "<none>"}, Case{true, true, "127.0.0.16"}, Case{false, false, "127.0.0.16"},
                          Case{true, false, "127.0.0.16"}}) {
        if (f->ChkIP->Checked() != c.Ticked) f->ChkIP->UserClick();
        ASSERT_EQ(f->ChkIP->Checked(), c.Ticked);
        ASSERT_EQ(f->SaveConfigFile(c.ForDevice ? this->Row(1) : nullptr, this->Dir.File("out.cfg")), 0);
        const std::string lines = f->LBoxCfgFile->Items()->Text();
        EXPECT_EQ(this->LineValue(lines, "ip"), c.Ip) << c.Ticked << c.ForDevice;
        EXPECT_EQ(this->LineValue(lines, "mask") == "<none>", std::string(c.Ip) == "<none>") << c.Ticked << c.ForDevice;
    }
}

// The same file opened on Attic while its "IP Address" box is ticked: the form goes on showing
// Attic's own address, not Roof's, and what the writer writes for Attic with the box ticked carries
// Attic's address, so two devices never end up with one address. (The editor refuses the loopback
// addresses of the simulated devices in a ticked group, so the Apply runs with the box unticked
// again.) Attic takes Roof's other settings and keeps its address; Roof is not touched.
TYPED_TEST(BothEditorsWorkflowTest, AFileOpenedWithTheAddressTickedLeavesTheTargetItsOwnAddress) {
    auto* f = this->Form();
    auto* main = this->Main;
    const std::string dcf = this->SaveRoofFile();
    ASSERT_TRUE(FileExists(dcf));
    const std::string roofBefore = this->DeviceOf(13).Settings().Config;
    const std::string atticBefore = this->DeviceOf(16).Settings().Config;

    main->DeviceListView->SetSelected(this->Row(1));
    std::vector<std::string> shown;
    std::string ticked;
    this->ApplyOnOpen([&] {
        if (!f->ChkIP->Checked()) f->ChkIP->UserClick();
        ScriptedDialogs().QueueFile(dcf);
        f->BtnOpenConfig->UserClick();
        shown = {f->PanelIP->Caption(), f->PanelMask->Caption(), f->PanelGateway->Caption(), f->Ed11bSSid->Text()};
        ASSERT_EQ(f->SaveConfigFile(this->Row(1), this->Dir.File("ticked.WR")), 0);
        ticked = f->LBoxCfgFile->Items()->Text();
        f->ChkIP->UserClick();
    });
    main->TB_ConfigUpdate->UserClick();
    const std::vector<std::string> own = {"127.0.0.16", "255.0.0.0", this->LineValue(atticBefore, "gateway"), "AP 13"};
    EXPECT_EQ(shown, own);
    for (const char* address : {"ip", "mask", "gateway"}) {
        EXPECT_EQ(this->LineValue(ticked, address), this->LineValue(atticBefore, address)) << address;
    }
    EXPECT_EQ(this->LineValue(ticked, "80211g_ssid"), "\"AP 13\"");

    const std::string written = f->LBoxCfgFile->Items()->Text();
    EXPECT_EQ(this->LineValue(written, "80211g_ssid"), "\"AP 13\"");
    EXPECT_TRUE(this->Holds(this->DeviceOf(16), written));
    EXPECT_EQ(GetDeviceStatus(this->Row(1)), "OK");
    const std::string attic = this->DeviceOf(16).Settings().Config;
    for (const char* address : {"ip", "mask", "gateway"}) {
        EXPECT_EQ(this->LineValue(attic, address), this->LineValue(atticBefore, address)) << address;
    }
    EXPECT_EQ(this->DeviceOf(16).Settings().Ip, "127.0.0.16");
    EXPECT_EQ(GetDeviceField(this->Row(1), "IP Address"), "127.0.0.16");
    EXPECT_EQ(this->DeviceOf(13).Settings().Config, roofBefore);
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

// A write that cannot make the device's file (a full disk, a read-only folder) leaves the row
// "Unsuccess!" and the log names the file and the system's reason; the device gets nothing.
TYPED_TEST(BothEditorsWorkflowTest, AWriteThatCannotMakeItsFileNamesTheFileAndTheReason) {
    auto* main = this->Main;
    this->Device(11);
    const std::string before = this->DeviceOf(11).Settings().Config;
    const std::string wr = this->Temp(MacOf(11) + ".WR");
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "read-only folder");
        const size_t logBefore = this->LogLines().size();
        const size_t actionsBefore = this->DeviceOf(11).Actions().size();
        std::unique_ptr<DiskFullAfter> disk;
        std::unique_ptr<ReadOnlyFolder> readOnly;
        this->ApplyOnOpen([&] {
            // The read is in; the write is to fail.
            if (full) {
                disk = std::make_unique<DiskFullAfter>(1024);
            } else {
                readOnly = std::make_unique<ReadOnlyFolder>(this->Temp(""));
            }
        });
        main->TB_ConfigUpdate->UserClick();
        disk.reset();
        readOnly.reset();
        EXPECT_EQ(GetDeviceStatus(this->Row(0)), "Unsuccess!");
        const std::vector<std::string> log = this->LogLines();
        const std::string reason = full ? "File too large" : "Permission denied";
        std::string logged;
        for (size_t i = logBefore; i < log.size(); ++i) logged += log[i] + "\n";
        EXPECT_NE(logged.find(MacOf(11) + " Config failed: The file \"" + wr + "\" was not written: " + reason + "."),
                  std::string::npos)
            << logged;
        // The read asked; nothing was written.
        const std::vector<int> actions = this->DeviceOf(11).Actions();
        EXPECT_EQ(std::count(actions.begin() + static_cast<long>(actionsBefore), actions.end(), 10), 0);
        EXPECT_EQ(this->DeviceOf(11).Settings().Config, before);
    }
}

// Ctrl+C on Hall and Ctrl+V on Shed copy and paste as the menu's CopyCFG and PasteCFG do, and the
// paste writes for Shed what the editor writes for Hall itself after reading it: every setting of
// Hall (the RADIUS secret, the traps, the 802.11a access list, the static DHCP entry ...) reaches
// Shed, and Shed keeps its own address.
TYPED_TEST(BothEditorsWorkflowTest, APasteByKeysWritesWhatTheEditorWritesForTheSource) {
    auto* f = this->Form();
    auto* main = this->Main;
    this->Device(11);                      // Hall
    this->Device(12)->SetSelected(false);  // Shed
    // Hall's settings differ from Shed's.
    std::string& hall = this->DeviceOf(11).Settings().Config;
    for (const auto& [from, to] : std::initializer_list<std::pair<std::string, std::string>>{
             {"g-secret", "hall-secret"},
             {"trap_status=disable", "trap_status=enable"},
             {"trap_type_wireless=disable", "trap_type_wireless=enable"},
             {"snmp_trap_server_ip=0.0.0.0", "snmp_trap_server_ip=127.0.0.99"},
             {"80211a_acl_mac_add=00:A0:C5:00:00:03", "80211a_acl_mac_add=00:A0:C5:00:00:33"},
             {"00:A0:C5:00:00:50 enable", "00:A0:C5:00:00:55 enable"},
             {"80211g_secondary2_encryption=disable", "80211g_secondary2_encryption=enable"},
             // Hall's settings that bring these lines into the write.
             {"80211g_auth_type=open", "80211g_auth_type=wpa-eap"},
             {"80211g_radius_server=127.0.0.20", "80211g_radius_server=10.0.0.20"},
             {"Trap_Status_Support=disable", "Trap_Status_Support=enable"},
             {"80211a_acl_mode=disable", "80211a_acl_mode=allow"},
             {"dhcps_status=disable", "dhcps_status=enable"}}) {
        for (size_t at = hall.find(from); at != std::string::npos; at = hall.find(from, at + to.size())) {
            hall.replace(at, from.size(), to);
        }
    }
    const std::string hallConfig = hall;

    // What the editor writes for Hall after reading it.
    this->ApplyOnOpen({});
    main->TB_ConfigUpdate->UserClick();
    const std::string forHall = f->LBoxCfgFile->Items()->Text();
    ASSERT_EQ(GetDeviceStatus(this->Row(0)), "OK");
    const std::string hallHolds = this->DeviceOf(11).Settings().Config;

    // Ctrl+C on Hall, Ctrl+V on Shed: the menu names both keys.
    EXPECT_EQ(main->CopyCFG1->ShortCut(), "Ctrl+C");
    EXPECT_EQ(main->PasteCFG1->ShortCut(), "Ctrl+V");
    main->DeviceListView->SetSelected(this->Row(0));
    main->DeviceListView->SetFocus();
    ASSERT_EQ(main->ActiveControl(), main->DeviceListView);
    main->DeviceListView->UserKeyDown('C', ssCtrl);
    EXPECT_EQ(main->SourceItem, this->Row(0));
    EXPECT_TRUE(main->PasteCFG1->Enabled());
    main->DeviceListView->SetSelected(this->Row(1));
    bool copyMode = false;
    this->ApplyOnOpen([&] { copyMode = f->CopyMode; });
    main->DeviceListView->UserKeyDown('V', ssCtrl);
    EXPECT_TRUE(copyMode);
    EXPECT_EQ(this->Modals(), (std::vector<std::string>{TypeParam::FormName, TypeParam::FormName}));
    const std::string forShed = f->LBoxCfgFile->Items()->Text();

    EXPECT_EQ(forShed, forHall);
    const apsim::Device& shed = this->DeviceOf(12);
    EXPECT_TRUE(this->Holds(shed, forShed));
    EXPECT_EQ(GetDeviceStatus(this->Row(1)), "OK");
    EXPECT_EQ(shed.Settings().Ip, "127.0.0.12");
    // Each changed setting reached Shed as Hall holds it, but the plain multi-SSID page's encryption
    // lines, which the writer leaves out while the page with VLANs is shown.
    std::vector<std::string> leftOut;
    for (const char* key : {"80211g_radius_secret", "trap_status", "trap_type_wireless", "snmp_trap_server_ip",
                            "80211a_acl_mac_add", "dhcps_static_entry", "80211g_secondary2_encryption"}) {
        if (this->LineValue(forHall, key) == "<none>") {
            leftOut.emplace_back(key);
            continue;
        }
        EXPECT_EQ(Trim(this->LineValue(shed.Settings().Config, key)), Trim(this->LineValue(hallConfig, key))) << key;
    }
    EXPECT_EQ(leftOut, std::vector<std::string>{"80211g_secondary2_encryption"});
    EXPECT_EQ(this->DeviceOf(11).Settings().Config, hallHolds);  // the source is only read
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

// The multi-SSID page with VLANs writes the primary network's VLAN once, with the value the page
// keeps for it, whatever network's entry its VLAN edit showed last. "80211g_MSSID_supported" comes
// twice on purpose: first, before the key lines the device reads by it, and among the device's
// capabilities as it reported them.
TYPED_TEST(BothEditorsWorkflowTest, TheVlanPageWritesThePrimaryNetworksVlanOnce) {
    auto* f = this->Form();
    this->Device(11);
    std::string shown;
    this->ApplyOnOpen([&] {
        shown = f->State.MasterVlanId;
        // The edit shows another value than the primary network's (another entry edited last).
        f->EdVlanID->SetText("77");
        f->ExitControl(f->EdVlanID);
    });
    this->Main->TB_ConfigUpdate->UserClick();
    ASSERT_TRUE(f->TabShtMultiSSIDver->TabVisible());
    ASSERT_FALSE(shown.empty());
    TStringList lines;
    lines.SetText(f->LBoxCfgFile->Items()->Text());
    std::vector<std::string> vlan, mssid;
    for (int i = 0; i < lines.Count(); ++i) {
        const ConfigLine line = SplitConfigLine(lines[i]);
        if (line.Name == "80211g_master_vlan_id") vlan.push_back(line.Value);
        if (line.Name == "80211g_MSSID_supported") mssid.push_back(line.Value);
    }
    EXPECT_EQ(vlan, std::vector<std::string>{shown});
    EXPECT_EQ(mssid, (std::vector<std::string>{"enable", "enable"}));
    EXPECT_TRUE(this->Holds(this->DeviceOf(11), f->LBoxCfgFile->Items()->Text()));
    EXPECT_EQ(Trim(this->LineValue(this->DeviceOf(11).Settings().Config, "80211g_master_vlan_id")), shown);
}

TYPED_TEST(BothEditorsWorkflowTest, ADeviceThatDoesNotAnswerOrRefusesThePasswordGetsNothingAndTheEditorStaysShut) {
    this->Device(11);
    this->Device(12, "secret")->SetSelected(false);
    this->Device(13)->SetSelected(false);
    this->DeviceOf(13).Settings().Mode = apsim::Behaviour::Silent;
    const std::string config12 = this->DeviceOf(12).Settings().Config;

    // A good read first: the editor opens and is left with Exit.
    ScriptedDialogs().QueueModal([](TForm& form) { form.SetModalResult(mrCancel); });
    this->Main->TB_ConfigUpdate->UserClick();
    ASSERT_EQ(this->Modals().size(), 1u);
    ASSERT_TRUE(this->Form()->LoadedContent);

    this->Main->ConfigUploadTime = 30;  // for the silent device
    struct Case {
        int Host;
        const char* What;
    };
    for (const Case& c : {Case{12, "a wrong password"}, Case{13, "no answer"}}) {
        this->Main->DeviceListView->SetSelected(this->Row(c.Host - 11));
        this->Main->TB_ConfigUpdate->UserClick();
        const std::string status = GetDeviceStatus(this->Row(c.Host - 11));
        EXPECT_NE(status, "OK") << c.What;
        EXPECT_NE(status, ".....") << c.What;
        EXPECT_EQ(this->Modals().size(), 1u) << c.What;
        // What the editor held of the first device is gone, and Apply writes nothing.
        EXPECT_FALSE(this->Form()->LoadedContent) << c.What;
        EXPECT_EQ(this->Form()->LBoxCfgFile->Items()->Count(), 0) << c.What;
        const size_t runs = this->Runs.size();
        this->Form()->BtnWriteConfigClick(this->Form()->BtnWriteConfig);
        EXPECT_EQ(this->Runs.size(), runs) << c.What;
        EXPECT_EQ(this->DeviceOf(c.Host).State().Fetches, 0) << c.What;
    }
    EXPECT_EQ(GetDeviceStatus(this->Row(2)), "No Response!");
    EXPECT_EQ(this->DeviceOf(12).Settings().Config, config12);
    EXPECT_TRUE(this->DeviceOf(12).State().Uploaded.empty());
    EXPECT_EQ(this->DeviceOf(11).State().Fetches, 0);
    // The two refusals of Apply, nothing else, under the program's title.
    ASSERT_EQ(this->Boxes().size(), 2u);
    EXPECT_EQ(this->Boxes()[0].substr(0, this->Boxes()[0].find('|')), Application->Title);
}

TYPED_TEST(BothEditorsWorkflowTest, AfterARefreshThatFailedApplyWritesNothing) {
    this->Device(11);
    const std::string config = this->DeviceOf(11).Settings().Config;
    std::string status;
    this->ApplyOnOpen([&] {
        // The device stops answering; Refresh resets the form and fails.
        this->DeviceOf(11).Settings().Mode = apsim::Behaviour::Silent;
        this->Main->ConfigUploadTime = 30;
        this->Form()->BtnReadConfig->UserClick();
        status = GetDeviceStatus(this->Row(0));
        this->DeviceOf(11).Settings().Mode = apsim::Behaviour::Normal;
    });
    this->Main->TB_ConfigUpdate->UserClick();
    EXPECT_EQ(status, "No Response!");
    ASSERT_EQ(this->Boxes().size(), 1u);
    EXPECT_NE(this->Boxes()[0].find("There is no configuration to apply"), std::string::npos);
    EXPECT_EQ(this->DeviceOf(11).State().Fetches, 0);
    EXPECT_EQ(this->DeviceOf(11).Settings().Config, config);
    EXPECT_FALSE(FileExists(this->Temp(MacOf(11) + ".WR")));
}

// The values of every line of that name in a configuration text, in order.
std::vector<std::string> LineValues(const std::string& text, const std::string& name) {
    TStringList lines;
    lines.SetText(text);
    std::vector<std::string> values;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::string& line = lines[i];
        const size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == name) values.push_back(Trim(line.substr(eq + 1)));
    }
    return values;
}

// The first lines of a configuration text, each with its line break.
std::string FirstLines(const std::string& text, int count) {
    size_t end = 0;
    for (int i = 0; i < count && end != std::string::npos; ++i) {
        end = text.find("\r\n", end);
        if (end != std::string::npos) end += 2;
    }
    return end == std::string::npos ? text : text.substr(0, end);
}

// A .dcf file that holds no whole configuration the editor takes (junk after the model line, only
// keys the editor does not know, bytes of no text, a device's configuration cut after its first 20
// lines with another device name in them, a whole one of another model) is refused as a damaged
// file is, plain or enciphered (a sound envelope around a cut text included): the
// form keeps what it showed (the read and the edit made since), the file keeps its bytes (a plain
// one is not rewritten enciphered), and Apply writes what the form held: the device keeps its
// configuration, its lists, secondary SSIDs, administrator ranges and rates among it, and takes
// the edit.
TYPED_TEST(BothEditorsWorkflowTest, ADcfFileThatHoldsNoWholeConfigurationIsRefusedAndApplyWritesWhatTheFormHeld) {
    auto* f = this->Form();
    this->Device(11);
    const std::string config = this->DeviceOf(11).Settings().Config;
    ForceDirectories(this->Dir.Path() + "Config");
    std::string binary = "VNX-7350AP";
    for (int i = 0; i < 600; ++i) binary += static_cast<char>(1 + (i * 37) % 255);
    const std::string renamed =
        config.substr(0, config.find("\"AP 11\"")) + "\"Cut\"" + config.substr(config.find("\"AP 11\"") + 7);
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Missing;  // the line the log names; "" when the log names none
    } files[] = {
        {"junk.dcf", "VNX-7350AP\r\n#!~ 3f 9a ..\r\nnot a line of any configuration\r\n", ""},
        {"unknown.dcf", "VNX-7350AP\r\nsome_setting=1\r\nCountry=us\r\n80211g_channellist=1 2 3\r\n", ""},
        {"unknown-sealed.dcf", EncipherConfigText("VNX-7350AP\r\nsome_setting=1\r\n"), ""},
        {"binary.dcf", binary, ""},
        {"cut.dcf", FirstLines(renamed, 20), "80211g_MSSID_supported"},
        {"cut-sealed.dcf", EncipherConfigText(FirstLines(renamed, 20)), "80211g_MSSID_supported"},
        {"other-model.dcf", "VNX-9999XX" + renamed.substr(renamed.find("\r\n")), ""},
        {"other-model-sealed.dcf", EncipherConfigText("VNX-9999XX" + renamed.substr(renamed.find("\r\n"))), ""},
    };
    // What the device must keep: a form that took the cut file would write its lists empty, its
    // secondary SSIDs off, no administrator ranges, every rate at its default, and the cut name.
    const char* const kept[] = {"device_name",        "80211g_acl_mac_add",           "80211a_acl_mac_add",
                                "dhcps_static_entry", "80211g_mssid_secondary1_para", "ip_filter_admin_ip",
                                "80211g_data_status", "80211g_secondary1_ssid",       "80211g_channel"};
    int n = 0;
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        const std::string name = this->Dir.Path() + "Config/" + file.Name;
        this->Dir.Write(std::string("Config/") + file.Name, file.Bytes);
        ScriptedDialogs().Reset();
        const std::string edited = "Kept " + std::to_string(++n);
        const std::string before = this->DeviceOf(11).Settings().Config;
        const size_t logBefore = this->LogLines().size();
        std::string ssidBefore, ssidAfter, nameAfter;
        int linesBefore = -1, linesAfter = -2;
        std::vector<std::string> boxesAfterOpen;
        this->ApplyOnOpen([&] {
            this->TypeInto(f->Ed11bSSid, edited, f->BtnWriteConfig);
            ssidBefore = f->Ed11bSSid->Text();
            linesBefore = f->LBoxCfgFile->Items()->Count();
            ScriptedDialogs().QueueFile(name);
            f->BtnOpenConfig->UserClick();
            boxesAfterOpen = this->Boxes();
            ssidAfter = f->Ed11bSSid->Text();
            nameAfter = f->EdDeviceName->Text();
            linesAfter = f->LBoxCfgFile->Items()->Count();
        });
        this->Main->TB_ConfigUpdate->UserClick();
        EXPECT_EQ(boxesAfterOpen, std::vector<std::string>{this->Plain("File format error! Please try again.")});
        EXPECT_EQ(ssidBefore, edited);
        EXPECT_EQ(ssidAfter, ssidBefore);
        EXPECT_EQ(nameAfter, "AP 11");
        EXPECT_EQ(linesAfter, linesBefore);
        EXPECT_EQ(this->Dir.Read(std::string("Config/") + file.Name), file.Bytes);
        // The log names the first line a cut file lacks.
        const std::vector<std::string> log = this->LogLines();
        std::string logged;
        for (size_t i = logBefore; i < log.size(); ++i) {
            if (log[i].find(file.Name) != std::string::npos) logged += log[i];
        }
        if (*file.Missing) {
            EXPECT_NE(logged.find(std::string("\"") + file.Missing + "\""), std::string::npos) << logged;
        }

        // Apply wrote the form as it was before the Open: nothing but the edit changed.
        EXPECT_EQ(this->Boxes().size(), 1u) << this->Boxes().back();
        EXPECT_EQ(GetDeviceStatus(this->Row(0)), "OK");
        const std::string held = this->DeviceOf(11).Settings().Config;
        EXPECT_EQ(this->LineValue(held, "80211g_ssid"), "\"" + edited + "\"");
        for (const char* key : kept) EXPECT_EQ(LineValues(held, key), LineValues(before, key)) << key;
        EXPECT_EQ(LineValues(held, "device_name"), LineValues(config, "device_name"));
    }
}

// Every configuration the simulated devices of the editor's firmware serve opens in the editor, as
// the device stores it (plain or enciphered) and as plain text, in each country, text coding and
// multi-SSID page; so does every file the editor saves from it: enciphered in both editors, and
// as plain text in its own. One cut short is refused, plain or enciphered alike, the first line it
// lacks named in the log, and Open leaves the file as it was.
TYPED_TEST(BothEditorsWorkflowTest, EveryWholeConfigurationOpensAndOneCutShortIsRefused) {
    auto* f = this->Form();
    ForceDirectories(this->Dir.Path() + "Config");
    const std::string folder = this->Dir.Path() + "Config/";
    const auto open = [&](TEditorFormBase* form, const std::string& file, const std::string& bytes) {
        WriteFileBytes(folder + file, bytes);
        return form->OpenConfigFile(folder + file);
    };
    // The last line of every device's configuration.
    const std::string last = "80211g_mssid_version";
    struct Variant {
        const char* Country;
        bool UseAscii;
        bool Enciphered;
    };
    const Variant variants[] = {{"us", false, false}, {"eu", true, false}, {"fr", false, true}, {"jp", true, true}};
    for (const char* mssid : {"1", "2"}) {
        if (TestFixture::IsNewer && std::string(mssid) == "1") continue;  // one page for firmware 2.50
        for (const Variant& v : variants) {
            apsim::DeviceSettings s;
            s.Country = v.Country;
            s.UseAscii = v.UseAscii;
            s.Enciphered = v.Enciphered;
            s.MssidVersion = mssid;
            const std::string served =
                TestFixture::IsNewer ? apsim::WholeConfiguration(s) : apsim::OlderWholeConfiguration(s);
            std::string text;
            ASSERT_TRUE(apsim::ConfigurationText(served, text));
            SCOPED_TRACE(std::string(v.Country) + (v.UseAscii ? " useascii" : "") +
                         (v.Enciphered ? " enciphered" : "") + " mssid " + mssid);
            EXPECT_EQ(open(f, "served.dcf", served), 0);
            EXPECT_EQ(open(f, "plain.dcf", text), 0);
            EXPECT_EQ(this->Dir.Read("Config/plain.dcf"), text);  // opened, not rewritten
            ASSERT_TRUE(f->LoadedContent);

            // Saved by the editor: enciphered, it opens in both; its text opens as plain text.
            ASSERT_EQ(SaveConfigToFile(f, folder + "saved.dcf"), 0);
            const std::string saved = this->Dir.Read("Config/saved.dcf");
            EXPECT_EQ(this->Newer->OpenConfigFile(folder + "saved.dcf"), 0);
            EXPECT_EQ(this->Older->OpenConfigFile(folder + "saved.dcf"), 0);
            std::string savedText;
            bool digestMatches = false;
            ASSERT_TRUE(DecipherConfigText(saved, savedText, digestMatches));
            EXPECT_EQ(open(f, "saved-plain.dcf", "VNX-7350AP\r\n" + savedText), 0);

            // Cut short, as plain text and enciphered alike: refused, the first line it lacks in
            // the log, the file as it was.
            TStringList lines;
            lines.SetText(text);
            std::string withoutAdminIp, withoutLast;
            for (int i = 0; i < lines.Count(); ++i) {
                if (lines[i].rfind("ip_filter_admin_ip", 0) != 0) withoutAdminIp += lines[i] + "\r\n";
                if (i + 1 < lines.Count()) withoutLast += lines[i] + "\r\n";
            }
            const struct {
                std::string Text;
                std::string Missing;
            } cuts[] = {
                {FirstLines(text, 20), "80211g_MSSID_supported"},
                {withoutLast, last},
                {withoutAdminIp, "ip_filter_admin_ip"},
            };
            for (const auto& cut : cuts) {
                for (const std::string& bytes : {cut.Text, EncipherConfigText(cut.Text)}) {
                    const bool sealed = bytes != cut.Text;
                    const size_t logBefore = this->LogLines().size();
                    EXPECT_EQ(open(f, "cut.dcf", bytes), -1) << cut.Missing << sealed;
                    EXPECT_EQ(this->Dir.Read("Config/cut.dcf"), bytes) << cut.Missing << sealed;
                    const std::vector<std::string> log = this->LogLines();
                    ASSERT_EQ(log.size(), logBefore + 1) << cut.Missing << sealed;
                    EXPECT_NE(log.back().find(folder + "cut.dcf"), std::string::npos) << log.back();
                    EXPECT_NE(log.back().find("\"" + cut.Missing + "\""), std::string::npos) << log.back();
                }
            }
        }
    }
    EXPECT_TRUE(this->Boxes().empty()) << this->Boxes()[0];
}

// The radios' security switched as a person does it, then Apply: 802.11g from WPA-PSK to WEP with a
// typed 128-bit key, 802.11a from WEP to WPA-PSK with its own pass phrase. The device holds every
// line of the writer's text, and reading it again shows the same choices.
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
    EXPECT_TRUE(Holds(DeviceOf(12), written));
    EXPECT_EQ(LineValue(written, "80211g_auth_type"), "open");
    EXPECT_EQ(LineValue(written, "80211g_wep_status"), "enable");
    EXPECT_EQ(LineValue(written, "80211g_wep128_key"),
              "0x01 0x23 0x45 0x67 0x89 0xAB 0xCD 0xEF 0x01 0x23 0x45 0x67 0x89");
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
    EXPECT_TRUE(Holds(DeviceOf(12), written));
}

}  // namespace
