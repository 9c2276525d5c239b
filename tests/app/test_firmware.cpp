// The firmware upgrade of the main window against simulated devices on loopback: the steps it
// queues, the image reaching every device after its configuration was saved, and its refusals.
#include <algorithm>

#include "Timer.h"
#include "WorkflowSupport.h"

using namespace vantrel::test;

namespace {

// An image whose first line is its version, then every byte value.
std::string Image() {
    std::string image = "2.60\r\n";
    for (int i = 0; i < 3000; ++i) image += static_cast<char>(i % 256);
    return image;
}

class FirmwareTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        ShortTimes();
    }

    void TearDown() override {
        CountryId.clear();
        WorkflowTest::TearDown();
    }

    // The image chosen in the file dialog and the upgrade confirmed (or the reply given).
    void Upgrade(const std::string& path, int confirm = IDOK) {
        ScriptedDialogs().QueueFile(path);
        ScriptedDialogs().QueueReply(confirm);
        Main->TB_FWUpdate->UserClick();
    }

    std::string Ori(int host) const { return Temp(MacOf(host) + ".ORI"); }

    // The configuration saved before the upgrade is kept enciphered, as a .dcf is, and opens as
    // one.
    void ExpectSavedEnciphered(int host) {
        const std::string saved = Dir.Read("Config/Temp/" + MacOf(host) + ".ORI");
        EXPECT_EQ(saved.find("VNX"), std::string::npos) << host;
        EXPECT_EQ(saved, EncipherConfigText(ConfigOf(host))) << host;
        auto* box = new TListBox(Newer);  // freed with the editor
        ASSERT_EQ(Newer->ReadConfigLines(box, Ori(host)), 0) << host;
        EXPECT_EQ(ConfigText(box->Items()->List()), ConfigOf(host)) << host;
        EXPECT_EQ(Dir.Read("Config/Temp/" + MacOf(host) + ".ORI"), saved) << host;
    }
    std::string Rd(int host) const { return Temp(MacOf(host) + ".RD"); }
};

TEST_F(FirmwareTest, TwoDevicesGetTheImageAfterTheirConfigurationWasSaved) {
    CountryId = "XY";
    AddDevice(11);
    AddDevice(13)->SetSelected(false);
    AddDevice(12, "Updated:XY");  // marked by an earlier upgrade
    const std::string image = Image();
    // A folder whose name looks like an image does not matter.
    Dir.Write("firmware/old.tfp/image.tfp", image);
    const std::string path = Dir.File("firmware/old.tfp/image.tfp");
    std::string markAtStart;
    AtRun = [&] { markAtStart = GetDeviceField(Row(2), "F/W Version"); };

    Upgrade(path);

    const TScriptedDialogs::TFileRequest& dialog = ScriptedDialogs().FileDialogs().at(0);
    EXPECT_EQ(dialog.Title, "Select firmware image file");
    EXPECT_EQ(dialog.Filter, ".tfp|*.tfp|*.*|*.*");
    EXPECT_EQ(dialog.InitialDir, Main->AppDir + "firmware");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Upgrade firmware|Start to upgrade firmware? Wireless AP's password "
                                                "will be reset to default value."});
    EXPECT_EQ(Windows(), std::vector<std::string>{"Upgrade Firmware|Uploading firmware image and updating flash..."});
    // Read, transfer and flash per device (350 = upload or download time + tolerance), the
    // barrier (the flash time + tolerance, and the version read after a flash whose answer never
    // came), the restarts, the conditional clear, the reboot wait and the final marks.
    EXPECT_EQ(Batch(), (std::vector<Step>{
                           {CmdReadConfig, 0, 350, {"", Ori(11)}},
                           {CmdUpdateFirmware, 0, 350, {"", path}},
                           {CmdFlashFirmware, 0, 0, {""}},
                           {CmdReadConfig, 2, 350, {"", Ori(12)}},
                           {CmdUpdateFirmware, 2, 350, {"", path}},
                           {CmdFlashFirmware, 2, 0, {""}},
                           {CmdWaitAll, -1, 350 + FlashEvidenceTicks, {".."}},
                           {CmdResetCount, -1, 0, {}},
                           {CmdSetRetry, 0, 0, {"1"}},
                           {CmdReset, 0, 0, {""}},
                           {CmdSetRetry, 2, 0, {"1"}},
                           {CmdReset, 2, 0, {""}},
                           {CmdClearIfCount, -1, 0, {"0"}},
                           {CmdDelay, -1, 20, {}},
                           {CmdReplaceStatus, 0, 0, {"..", "....."}},
                           {CmdFirmwareDone, 0, 0, {Ori(11), Rd(11)}},
                           {CmdReplaceStatus, 2, 0, {"..", "....."}},
                           {CmdFirmwareDone, 2, 0, {Ori(12), Rd(12)}},
                       }));
    EXPECT_EQ(markAtStart, "Unknown");

    for (int host : {11, 12}) {
        const apsim::Device& device = DeviceOf(host);
        EXPECT_EQ(std::string(device.State().Fetched.begin(), device.State().Fetched.end()), image) << host;
        EXPECT_EQ(device.Settings().Firmware, "2.60") << host;
        EXPECT_EQ(device.Actions(), (std::vector<int>{13, 10, 4, 1})) << host;
        ExpectSavedEnciphered(host);
    }
    for (int index : {0, 2}) {
        EXPECT_EQ(GetDeviceStatus(Row(index)), "OK") << index;
        EXPECT_EQ(GetDeviceAction(Row(index)), "Update F/W") << index;
        EXPECT_EQ(GetDeviceField(Row(index), "F/W Version"), "Updated:XY") << index;
    }
    EXPECT_TRUE(DeviceOf(13).Actions().empty());
    EXPECT_FALSE(HasProgressColumns(Row(1)));
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_EQ(ProgressForm, nullptr);
}

// Devices that run every datagram they receive, a repeat as a new request, and answer each
// request a second after they have done it (a long transfer): the request that starts a transfer
// goes again only until the device has asked for its file, a flash goes once. So every step of
// the upgrade runs once: the backup uploaded, the 3 MB image fetched, the flash; only the reset,
// which does no harm twice, may go again.
TEST_F(FirmwareTest, DevicesThatRememberNothingRunEachStepOnce) {
    Main->FWDownloadTime = 6000;  // the program's own: room for the image, a request again after 1 s
    std::string image = "2.60\r\n";
    for (int i = 0; image.size() < (3u << 20); ++i) image += static_cast<char>(i % 251);
    Dir.Write("image.tfp", image);
    for (int host : {11, 12}) {
        AddDevice(host);
        apsim::DeviceSettings& s = DeviceOf(host).Settings();
        s.RemembersRequests = false;
        s.Mode = apsim::Behaviour::Late;
        s.LateMs = 1000;
    }
    Upgrade(Dir.File("image.tfp"));
    for (int host : {11, 12}) {
        const apsim::Device& device = DeviceOf(host);
        std::vector<int> actions = device.Actions();
        const auto reset = std::find(actions.begin(), actions.end(), 1);
        EXPECT_TRUE(reset != actions.end() && std::all_of(reset, actions.end(), [](int a) { return a == 1; }))
            << ::testing::PrintToString(actions);
        actions.erase(reset, actions.end());
        EXPECT_EQ(actions, (std::vector<int>{13, 10, 4})) << host;
        EXPECT_EQ(device.State().Uploaded.size(), 1u) << host;
        EXPECT_EQ(device.State().Fetches, 1) << host;
        EXPECT_TRUE(device.State().Fetched == apsim::Bytes(image.begin(), image.end())) << host;
        EXPECT_EQ(device.Settings().Firmware, "2.60") << host;
        EXPECT_EQ(GetDeviceStatus(Row(host - 11)), "OK") << host;
    }
}

// A flash goes once. When its answer never comes, the device's firmware version tells whether it
// ran: a device that flashed and lost only its answer is upgraded, with a log line that says so;
// one that never got the flash, one whose version before was unknown and one that answered the
// flash with an error fail as the flash step always did. Devices that remember their requests
// and devices that run every datagram they receive, side by side; none flashes twice.
TEST_F(FirmwareTest, AFlashWhoseAnswerWasLostCountsWhenTheDeviceReportsTheNewVersion) {
    const struct Case {
        const char* Name;
        const char* RowFirmware;  // what the row shows before the upgrade
        int LostRequest;          // the action whose request, or whose answer, the LAN loses
        int LostAnswer;
        bool AnswersError;  // writes the image and answers the flash with an error all the same
        const char* Status;
        const char* Log;  // after the MAC
        int Flashes;
    } cases[] = {
        {"answer lost", "V2.50", 0, 4, false, "OK",
         " Qump Ack: Firmware update answer lost; the device reports firmware 2.60.", 1},
        {"request lost", "V2.50", 4, 0, false, "No Response!", " Qump Ack: Firmware update Timeout!", 0},
        {"version unknown", "Updated:", 0, 4, false, "No Response!", " Qump Ack: Firmware update Timeout!", 1},
        {"error answered", "V2.50", 0, 0, true, "Not Done!", " Qump Ack: Firmware update Not Done!", 0},
    };
    const int kinds = 2;  // remembers its requests, remembers nothing
    for (int kind = 0; kind < kinds; ++kind) {
        for (int i = 0; i < 4; ++i) {
            const Case& c = cases[i];
            const int host = 11 + 10 * kind + i;
            AddDevice(host, c.RowFirmware);
            apsim::Device& device = DeviceOf(host);
            device.Settings().RemembersRequests = kind == 0;
            device.Settings().LostActionRequest = c.LostRequest;
            device.Settings().LostActionAnswer = c.LostAnswer;
            if (c.AnswersError) {
                device.DefineAction(4, [](apsim::Device& d) {
                    d.Settings().Firmware = "2.60";
                    return false;
                });
            }
        }
    }
    Dir.Write("image.tfp", Image());
    Upgrade(Dir.File("image.tfp"));

    const std::vector<std::string> log = LogLines();
    for (int kind = 0; kind < kinds; ++kind) {
        for (int i = 0; i < 4; ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(std::string(c.Name) + (kind == 0 ? ", remembers" : ", remembers nothing"));
            const int host = 11 + 10 * kind + i;
            TListItem* row = Row(4 * kind + i);
            const apsim::Device& device = DeviceOf(host);
            const std::vector<int>& actions = device.Actions();
            const bool ok = std::string(c.Status) == "OK";
            EXPECT_EQ(GetDeviceStatus(row), c.Status);
            EXPECT_EQ(GetDeviceAction(row), ok ? "Update F/W" : "Update F/W:2");
            EXPECT_EQ(std::count(actions.begin(), actions.end(), 4), c.Flashes);
            EXPECT_EQ(std::count(actions.begin(), actions.end(), 1), ok ? 1 : 0);  // the restart
            EXPECT_EQ(device.State().LostRequests, c.LostRequest ? 1 : 0);         // the flash went once
            if (ok) {
                EXPECT_EQ(GetDeviceField(row, "F/W Version"), "Updated:");
            }
            const std::string line = MacOf(host) + c.Log;
            EXPECT_EQ(
                std::count_if(log.begin(), log.end(), [&line](const std::string& l) { return l.ends_with(line); }), 1)
                << ::testing::PrintToString(log);
        }
    }
}

TEST_F(FirmwareTest, OnlyAFileNamedLikeAnImageIsTaken) {
    AddDevice(11);
    const std::string format = Plain("File format error! Please try again.");
    const std::string confirm =
        "Upgrade firmware|Start to upgrade firmware? Wireless AP's password will be reset to default value.";
    const struct {
        const char* Name;
        std::string Box;
    } cases[] = {
        {"image.tfp", confirm}, {"x.tfp/image.tfp", confirm}, {"image.TFP", format},   {"image.bin", format},
        {"a.tfp.tfp", format},  {"a.tfp.old", format},        {"x.tfp/image", format},
    };
    for (const auto& c : cases) {
        ScriptedDialogs().Reset();
        Upgrade(Dir.File(c.Name), IDCANCEL);
        EXPECT_EQ(Boxes(), std::vector<std::string>{c.Box}) << c.Name;
    }
    // Cancelled dialog: nothing at all.
    ScriptedDialogs().Reset();
    ScriptedDialogs().QueueFileCancel();
    Main->TB_FWUpdate->UserClick();
    EXPECT_TRUE(Boxes().empty());

    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_FALSE(HasProgressColumns(Row(0)));
    EXPECT_TRUE(DeviceOf(11).Actions().empty());
}

TEST_F(FirmwareTest, NoSelectionOrAnAbsentDeviceStopsBeforeTheFileDialog) {
    AddDevice(11)->SetSelected(false);
    Main->TB_FWUpdate->UserClick();
    AddDevice(12)->SetImageIndex(IconAbsent);
    Main->TB_FWUpdate->UserClick();
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{Plain("No device selected!"), "FWUpdate|Not all the selected ap is existed"}));
    EXPECT_TRUE(ScriptedDialogs().FileDialogs().empty());
    EXPECT_TRUE(Windows().empty());
}

TEST_F(FirmwareTest, ADeviceThatWentAwayDuringTheConfirmationIsLeftOut) {
    AddDevice(11);
    AddDevice(12);
    AddDevice(13);
    Dir.Write("image.tfp", Image());
    ScriptedDialogs().QueueFile(Dir.File("image.tfp"));
    ScriptedDialogs().QueueReply([this](const TMessageBoxRequest&) {
        Row(1)->SetImageIndex(IconAbsent);
        return IDOK;
    });
    Main->TB_FWUpdate->UserClick();

    EXPECT_EQ(Boxes().at(1), "Upgrade firmware|Current APs isn't  exist");
    EXPECT_EQ(Boxes().size(), 2u);
    ASSERT_EQ(Windows().size(), 1u);
    // No step for the second row.
    for (const Step& step : Batch()) EXPECT_NE(step.Row, 1) << ::testing::PrintToString(step);
    EXPECT_EQ(Batch().size(), 18u);
    EXPECT_TRUE(DeviceOf(12).Actions().empty());
    EXPECT_FALSE(HasProgressColumns(Row(1)));
    EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
    EXPECT_EQ(GetDeviceStatus(Row(2)), "OK");
}

TEST_F(FirmwareTest, WhenEveryDeviceWentAwayNothingRuns) {
    AddDevice(11);
    AddDevice(12);
    Dir.Write("image.tfp", Image());
    ScriptedDialogs().QueueFile(Dir.File("image.tfp"));
    ScriptedDialogs().QueueReply([this](const TMessageBoxRequest&) {
        Row(0)->SetImageIndex(IconAbsent);
        Row(1)->SetImageIndex(IconAbsent);
        return IDOK;
    });
    Main->TB_FWUpdate->UserClick();
    EXPECT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes().at(2), "Upgrade firmware|Current APs isn't  exist");
    EXPECT_TRUE(Windows().empty());
    EXPECT_TRUE(CommandQueue1->IsEmpty());
}

TEST_F(FirmwareTest, WhenEveryTransferFailsNoDeviceRestartsAndTheRebootWaitIsSkipped) {
    AddDevice(11);
    AddDevice(12);
    Main->RebootTime = 1000;  // ten seconds that the run must not wait
    const uint64_t start = GetTickCount64();
    Upgrade(Dir.File("missing.tfp"));
    EXPECT_LT(GetTickCount64() - start, 9000u);
    ASSERT_EQ(Windows().size(), 1u);
    for (int host : {11, 12}) {
        const std::vector<int>& actions = DeviceOf(host).Actions();
        EXPECT_EQ(std::count(actions.begin(), actions.end(), 1), 0) << host;
        EXPECT_EQ(DeviceOf(host).State().Reboots, 0) << host;
        // The configuration was saved all the same.
        ExpectSavedEnciphered(host);
    }
    for (int index : {0, 1}) {
        const std::string status = GetDeviceStatus(Row(index));
        EXPECT_NE(status, "OK") << index;
        EXPECT_NE(status, ".....") << index;
        EXPECT_NE(GetDeviceAction(Row(index)), "Update F/W") << index;
    }
    EXPECT_TRUE(CommandQueue1->IsEmpty());
}

// An abort during the reboot wait ends that wait at once: the program is free again as soon as
// the progress window has gone.
TEST_F(FirmwareTest, AnAbortDuringTheRebootWaitFreesTheProgramAtOnce) {
    AddDevice(11);
    Dir.Write("image.tfp", Image());
    Main->RebootTime = 18000;  // three minutes
    uint64_t abortedAt = 0;
    TTimer watch(nullptr);
    watch.SetInterval(20);
    watch.OnTimer = [&](TObject*) {
        const std::vector<int>& actions = DeviceOf(11).Actions();
        if (std::count(actions.begin(), actions.end(), 1) == 0 || !ProgressForm) return;
        watch.SetEnabled(false);
        abortedAt = GetTickCount64();
        ScriptedDialogs().QueueReply(IDYES);
        ProgressForm->Close();
    };
    watch.SetEnabled(true);
    Upgrade(Dir.File("image.tfp"));
    ASSERT_NE(abortedAt, 0u);
    EXPECT_LT(GetTickCount64() - abortedAt, 60000u);  // not the three minutes
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_FALSE(CommandQueue1->IsRunning());
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_EQ(GetDeviceStatus(Row(0)), "Aborted!");
    EXPECT_EQ(ScriptedDialogs().LastText(), "Are you sure to abort the operations?");
    // The next operation starts at once.
    ScriptedDialogs().QueueFileCancel();
    EXPECT_NO_THROW(Main->TB_FWUpdateClick(Main->TB_FWUpdate));
}

// Closing the main window (its close box or Alt+F4) while an upgrade runs asks the question of the
// progress window. No: the upgrade goes on to its end, the windows stay and the program runs on.
// Yes: the upgrade is aborted and the program closes at once, not after the reboot wait.
TEST_F(FirmwareTest, ClosingTheMainWindowDuringAnUpgradeAsksWhetherToAbort) {
    struct Case {
        int Answer;
        int RebootTime;  // ticks
    };
    Main->Show();
    AddDevice(11);
    Dir.Write("image.tfp", Image());
    // No first: the program is still there for the second upgrade.
    for (const Case c : {Case{IDNO, 20}, Case{IDYES, 18000}}) {
        SCOPED_TRACE(c.Answer == IDYES ? "Yes" : "No");
        Main->RebootTime = c.RebootTime;
        ScriptedDialogs().Reset();
        bool asked = false, visibleAfter = false, runningAfter = false;
        TTimer closer(nullptr);
        closer.SetInterval(20);
        closer.OnTimer = [&](TObject*) {
            if (!ProgressForm || !CommandQueue1->IsRunning() || !CommandQueue1->IsBlocked()) return;
            closer.SetEnabled(false);
            ScriptedDialogs().QueueReply(c.Answer);
            Main->UserClose();
            asked = true;
            visibleAfter = Main->Visible() && ProgressForm && ProgressForm->Visible();
            runningAfter = CommandQueue1->IsRunning() && !CommandQueue1->IsEmpty();
        };
        closer.SetEnabled(true);
        const uint64_t start = GetTickCount64();
        Upgrade(Dir.File("image.tfp"));
        ASSERT_TRUE(asked);
        ASSERT_EQ(ScriptedDialogs().Messages().size(), 2u);  // the confirmation, then the question
        EXPECT_EQ(ScriptedDialogs().Messages()[1].Text, "Are you sure to abort the operations?");
        EXPECT_EQ(ScriptedDialogs().Messages()[1].Caption, "Warning");
        EXPECT_EQ(ScriptedDialogs().Messages()[1].Flags, static_cast<unsigned>(MB_YESNO));
        EXPECT_EQ(ProgressForm, nullptr);
        EXPECT_TRUE(CommandQueue1->IsEmpty());
        if (c.Answer == IDNO) {
            EXPECT_TRUE(visibleAfter);
            EXPECT_TRUE(runningAfter);
            EXPECT_EQ(GetDeviceStatus(Row(0)), "OK");
            EXPECT_EQ(DeviceOf(11).Settings().Firmware, "2.60");
            EXPECT_TRUE(Main->Visible());
            EXPECT_FALSE(Application->Terminated());
            EXPECT_TRUE(Main->TftpServer->Listening());
        } else {
            EXPECT_LT(GetTickCount64() - start, 60000u);  // not the three minutes of the reboot wait
            EXPECT_EQ(GetDeviceStatus(Row(0)), "Aborted!");
            EXPECT_FALSE(Main->Visible());
            EXPECT_TRUE(Application->Terminated());
            EXPECT_FALSE(Main->TftpServer->Listening());  // the close's own steps ran
        }
    }
}

}  // namespace
