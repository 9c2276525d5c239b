// The editor for firmware below 2.50 driven through the main window as a person does it, against
// simulated devices of that firmware that carry its whole configuration: read a device, edit,
// Apply; one configuration for several devices; copy and paste, drag and drop; devices that fail.
// Each write is checked in what the devices hold afterwards, byte for byte against the writer's
// text.
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

class V240WorkflowTest : public WorkflowTest {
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

    // What the read of the device at 127.0.0.<host> (row index row) queues: the upload, one second,
    // the load.
    std::vector<Step> ReadSteps(int host, int row, const std::string& password = "") const {
        const std::string rd = Temp(MacOf(host) + ".RD");
        const int ticks = SettingTicks(Main->ConfigUploadTime, Main->TimingTolerance);
        return {{CmdReadConfig, row, ticks, {password, rd}}, {CmdDelay, -1, 100, {}}, {CmdLoadConfig, row, 0, {rd}}};
    }
};

TEST_F(V240WorkflowTest, ConfigurationReadsTheDeviceAndApplyWritesTheEditedSsidAndChannel) {
    OlderDevice(11);
    Main->AccessPassword = "";
    std::string shownSsid, shownChannel;
    OlderApplyWhenOpened([&] {
        shownSsid = Older->Ed11bSSid->Text();
        shownChannel = Older->CBox11bChannel->Text();
        TypeInto(Older->Ed11bSSid, "Lobby north", Older->BtnWriteConfig);
        ChooseIn(Older->CBox11bChannel, "11", Older->BtnWriteConfig);
    });
    Main->TB_ConfigUpdate->UserClick();

    ASSERT_GE(Runs.size(), 2u) << (Boxes().empty() ? std::string() : Boxes()[0]);
    EXPECT_EQ(Runs[0].Window, "Get config|Get config...");
    EXPECT_EQ(Runs[0].Steps, ReadSteps(11, 0));
    EXPECT_EQ(shownSsid, "AP 11");
    EXPECT_EQ(shownChannel, "6");
    EXPECT_EQ(Modals(), std::vector<std::string>{"VNX_7350V240"});
    EXPECT_EQ(Older->Caption(), "Device Configuration");

    // The write: the device holds exactly what the writer wrote, with the new SSID and channel.
    const std::string written = WrittenText(11);
    EXPECT_EQ(DeviceOf(11).Settings().Config, written);
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Lobby north\"");
    EXPECT_EQ(LineValue(written, "80211g_channel"), "11");
    EXPECT_EQ(LineValue(written, "ip"), "127.0.0.11");
    // Uploaded for the read; then its address, the configuration, the flash update and the reset.
    EXPECT_EQ(DeviceOf(11).Actions(), (std::vector<int>{13, 3, 10, 4, 1}));
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(GetDeviceAction(Row(0)), "Config");
    EXPECT_FALSE(Older->Visible());
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(V240WorkflowTest, OneApplyWritesThreeDevicesThatKeepTheirOwnAddressesAndNames) {
    for (int host : {11, 12, 13}) OlderDevice(host);
    bool multipleMode = false;
    OlderApplyWhenOpened([&] {
        multipleMode = Older->Caption() == "Mutilple Device Configuration" && !Older->BtnReadConfig->Visible() &&
                       !Older->ChkIP->Checked() && !Older->ChkIP->Enabled() && !Older->ChkDeviceName->Enabled();
        TypeInto(Older->Ed11bSSid, "Campus", Older->BtnWriteConfig);
    });
    Main->DeviceListView->UserDblClick();
    EXPECT_TRUE(multipleMode);
    ASSERT_FALSE(Runs.empty());
    EXPECT_EQ(Runs[0].Steps, ReadSteps(11, 0));  // only the first is read

    // One configuration for all three: no name and no address, which would be the first device's.
    const std::string written = WrittenText(11);
    EXPECT_EQ(LineValue(written, "80211g_ssid"), "\"Campus\"");
    for (const char* unique : {"ip", "mask", "gateway", "device_name"}) {
        EXPECT_EQ(LineValue(written, unique), "<none>") << unique;
    }
    for (int host : {11, 12, 13}) {
        const apsim::Device& device = DeviceOf(host);
        EXPECT_EQ(WrittenText(host), written) << host;
        EXPECT_EQ(device.Settings().Config, written) << host;
        EXPECT_EQ(device.Actions(), host == 11 ? (std::vector<int>{13, 10, 4, 1}) : (std::vector<int>{10, 4, 1}))
            << host;
        EXPECT_EQ(device.Settings().Ip, "127.0.0." + std::to_string(host)) << host;
        TListItem* row = Row(host - 11);
        EXPECT_EQ(GetDeviceStatus(row), "OK") << host;
        EXPECT_EQ(GetDeviceField(row, "Device Name"), "AP " + std::to_string(host)) << host;
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(V240WorkflowTest, ACopyByPasteOrByDropGivesTheTargetTheSourcesConfigurationWithItsOwnAddress) {
    OlderDevice(11);
    OlderDevice(12)->SetSelected(false);
    OlderDevice(13)->SetSelected(false);
    const std::string sourceConfig = DeviceOf(11).Settings().Config;

    // The source as an earlier write left it: reading it for a copy leaves it so.
    SetDeviceStatus(Row(0), "OK");

    // The popup menu: CopyCFG on the source, PasteCFG on the target.
    Main->DeviceListView->SetSelected(Row(0));
    Main->CopyCFG1->UserClick();
    Main->DeviceListView->SetSelected(Row(1));
    bool copyMode = false;
    OlderApplyWhenOpened([&] { copyMode = Older->CopyMode; });
    Main->PasteCFG1->UserClick();
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_TRUE(copyMode);
    ASSERT_FALSE(Runs.empty());
    // The source's upload, loaded for the target.
    const std::string rd = Temp(MacOf(11) + ".RD");
    EXPECT_EQ(
        Runs[0].Steps,
        (std::vector<Step>{{CmdReadConfig, 0, SettingTicks(Main->ConfigUploadTime, Main->TimingTolerance), {"", rd}},
                           {CmdLoadConfig, 1, 0, {rd}}}));

    // Drag and drop: a Shift-drag from the source onto the third row.
    Main->DeviceListView->SetSelected(Row(0));
    const TPoint from = CentreOf(0);
    Main->DeviceListView->UserMouseDown(mbLeft, ssShift, from.x, from.y);
    Main->DeviceListView->UserMouseMove(TShiftState(ssShift | ssLeft), from.x, from.y + 8);
    OlderApplyWhenOpened();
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
        EXPECT_EQ(LineValue(written, "80211g_ssid"), LineValue(sourceConfig, "80211g_ssid")) << host;
        EXPECT_EQ(GetDeviceStatus(Row(host - 11)), "OK") << host;
    }
    EXPECT_EQ(Modals(), (std::vector<std::string>{"VNX_7350V240", "VNX_7350V240"}));
    // Each copy was applied as a copy, once.
    EXPECT_FALSE(Older->CopyMode);
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
}

TEST_F(V240WorkflowTest, ADeviceThatDoesNotAnswerOrRefusesThePasswordGetsNothingAndTheEditorStaysShut) {
    OlderDevice(11);
    OlderDevice(12, "secret")->SetSelected(false);
    OlderDevice(13)->SetSelected(false);
    DeviceOf(13).Settings().Mode = apsim::Behaviour::Silent;
    const std::string config12 = DeviceOf(12).Settings().Config;

    // A good read first: the editor opens and is left with Exit.
    ScriptedDialogs().QueueModal([](TForm& form) { form.SetModalResult(mrCancel); });
    Main->TB_ConfigUpdate->UserClick();
    ASSERT_EQ(Modals().size(), 1u);
    ASSERT_TRUE(Older->LoadedContent);

    Main->ConfigUploadTime = 30;  // for the silent device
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
        EXPECT_FALSE(Older->LoadedContent) << c.What;
        const size_t runs = Runs.size();
        Older->BtnWriteConfigClick(Older->BtnWriteConfig);
        EXPECT_EQ(Runs.size(), runs) << c.What;
        EXPECT_EQ(DeviceOf(c.Host).State().Fetches, 0) << c.What;
    }
    EXPECT_EQ(GetDeviceStatus(Row(2)), "No Response!");
    EXPECT_EQ(DeviceOf(12).Settings().Config, config12);
    EXPECT_TRUE(DeviceOf(12).State().Uploaded.empty());
    EXPECT_EQ(DeviceOf(11).State().Fetches, 0);
    // The two refusals of Apply, nothing else.
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(V240WorkflowTest, AfterARefreshThatFailedApplyWritesNothing) {
    OlderDevice(11);
    const std::string config = DeviceOf(11).Settings().Config;
    std::string status;
    OlderApplyWhenOpened([&] {
        // The device stops answering; Refresh resets the form and fails.
        DeviceOf(11).Settings().Mode = apsim::Behaviour::Silent;
        Main->ConfigUploadTime = 30;
        Older->BtnReadConfig->UserClick();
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

}  // namespace
