// The main window's apply operation: the batch it builds for each mode, the wizard's password,
// the writer's failures, and writes that simulated devices fetch.
#include <chrono>
#include <functional>
#include <iostream>
#include <map>

#include "ConfigEnvelope.h"
#include "ConfigForm.h"
#include "EditorForms.h"
#include "Progress.h"
#include "Timer.h"
#include "WorkflowSupport.h"
#include "WriteFailures.h"

using namespace vantrel::test;

namespace {

class ApplyTest : public WorkflowTest {
protected:
    void SetUp() override {
        WorkflowTest::SetUp();
        HoldBack = true;
        StandIn = new StandInEditor(Application);
        Editor = StandIn;
        Main->CurrentEditor = Editor;
    }

    // Wr is the path of the file a write step sends for device n, and Rd the path handed along
    // with it to the final CmdConfigDone. Both are built from the MAC, so two rows do not share a
    // file.
    std::string Wr(int n) const { return Temp(MacOf(n) + ".WR"); }
    std::string Rd(int n) const { return Temp(MacOf(n) + ".RD"); }

    StandInEditor* Editor = nullptr;
};

// Default settings (no system.ini): set-IP 5 s, tolerance 5 s, download 30 s, flash 60 s, reboot
// 50 s, ApplyReset on.
const Step SetRetry0(int row) { return {CmdSetRetry, row, 0, {"0"}}; }
// Ticks are hundredths of a second: 500 for setting the address plus 500 of tolerance make 1000.
// Row -1 marks a step that belongs to no single row.
const Step FirstBarrier{CmdWaitAll, -1, 1000, {".."}};
// Follows the first barrier in a one-device upconfig run, even when no address is set. It is a
// fixed 500 ticks, apart from the 500 of tolerance already counted in the barrier.
const Step FiveSeconds{CmdDelay, -1, 500, {}};
// 60 s of flash time plus 5 s of tolerance, 6000 + 500. It stands once after the write and flash
// steps of all rows, so the devices share one wait instead of adding theirs up.
const Step FlashBarrier{CmdWaitAll, -1, 6500, {".."}};
// Stands before the first reset, and NoRestartEnds after the last, so the count compared there
// covers the restarts of this batch.
const Step ResetCount{CmdResetCount, -1, 0, {}};
// With a count of "0" no device was restarted, and the rest of the queue is dropped. It has to
// stand before RebootWait, or a run whose devices all failed would still sit through the reboot
// time.
const Step NoRestartEnds{CmdClearIfCount, -1, 0, {"0"}};
// The plain reboot time, 50 s as 5000 ticks: unlike the barriers and the write step, it has no
// tolerance added.
const Step RebootWait{CmdDelay, -1, 5000, {}};

// With a single target the address and mask are read from the text the editor has just written and
// sent to the device ahead of the file. The write then has to wait for the barrier and the five
// seconds, since the device must be reachable at the new address before it can fetch.
TEST_F(ApplyTest, OneDeviceFirstTakesTheAddressOfItsNewConfiguration) {
    ListRow(MacOf(1), "127.0.0.2");
    Editor->Default = "VNX-7350AP\r\nip=10.1.2.3\r\nmask=255.255.0.0\r\n";
    Main->AccessPassword = "pw";
    Main->ApplyConfiguration("upconfig");
    // The retry setting changes twice: "0" before the address is set and "1" before the reset. The
    // write step's 3500 ticks are 30 s of download plus 5 s of tolerance. CmdStoreConfigFile comes
    // after the flash barrier, when the device no longer needs the file.
    EXPECT_EQ(Batch(), (std::vector<Step>{SetRetry0(0),
                                          {CmdSetIP, 0, 0, {"pw", "10.1.2.3", "255.255.0.0"}},
                                          FirstBarrier,
                                          FiveSeconds,
                                          {CmdWriteConfig, 0, 3500, {"pw", Wr(1)}},
                                          {CmdFlashConfig, 0, 0, {"pw"}},
                                          FlashBarrier,
                                          ResetCount,
                                          {CmdStoreConfigFile, 0, 0, {Wr(1)}},
                                          {CmdSetRetry, 0, 0, {"1"}},
                                          {CmdReset, 0, 0, {"pw"}},
                                          NoRestartEnds,
                                          RebootWait,
                                          {CmdReplaceStatus, 0, 0, {"..", "....."}},
                                          {CmdConfigDone, 0, 0, {Wr(1), Rd(1)}}}));
    EXPECT_EQ(Editor->Written, std::vector<std::string>{Wr(1)});
    EXPECT_EQ(Windows(), std::vector<std::string>{"Devices configure|Setting configurations to devices..."});
    EXPECT_EQ(ProgressForm, nullptr);
}

// Each text spoils one part of the pair: no ip line, an ip of all zeros, a mask of all ones, an ip
// of all ones, an empty mask. The set-IP step and its retry step then drop out, while the barrier
// and the five seconds stay.
TEST_F(ApplyTest, AnAddressThatCannotBeSetIsLeftToTheConfiguration) {
    const char* const files[] = {
        "VNX-7350AP\r\nmask=255.255.0.0\r\n",
        "VNX-7350AP\r\nip=0.0.0.0\r\nmask=255.255.0.0\r\n",
        "VNX-7350AP\r\nip=10.1.2.3\r\nmask=255.255.255.255\r\n",
        "VNX-7350AP\r\nip=255.255.255.255\r\nmask=255.0.0.0\r\n",
        "VNX-7350AP\r\nip=10.1.2.3\r\nmask=\r\n",
    };
    ListRow(MacOf(1), "127.0.0.2");
    // Without ApplyReset everything from ResetCount to RebootWait is left out, the storing of the
    // file included, so the status and done steps follow the flash barrier directly.
    Main->ApplyReset = false;
    for (const char* file : files) {
        Runs.clear();
        Editor->Default = file;
        Main->ApplyConfiguration("upconfig");
        EXPECT_EQ(Batch(), (std::vector<Step>{FirstBarrier,
                                              FiveSeconds,
                                              {CmdWriteConfig, 0, 3500, {"", Wr(1)}},
                                              {CmdFlashConfig, 0, 0, {""}},
                                              FlashBarrier,
                                              {CmdReplaceStatus, 0, 0, {"..", "....."}},
                                              {CmdConfigDone, 0, 0, {Wr(1), Rd(1)}}}))
            << file;
    }
}

// Row 1 is not selected, so the steps name rows 0 and 2, with files numbered 1 and 3. The run
// opens with the writes: no address step, first barrier or five-second delay, although the text
// holds a usable ip and mask.
TEST_F(ApplyTest, SeveralDevicesShareOneBarrierAndOneRebootWait) {
    ListRow(MacOf(1), "127.0.0.2");
    ListRow(MacOf(2), "127.0.0.3", false);
    ListRow(MacOf(3), "127.0.0.4");
    Editor->Default = "VNX-7350AP\r\nip=10.1.2.3\r\nmask=255.255.0.0\r\n";  // not read for several
    // Fractions show where the rounding happens: 1234.9 + 10.5 = 1245.4 gives 1245 ticks, where
    // cutting each part first would give 1244. The barrier is 6000 + 10.5, cut to 6010.
    Main->ConfigDownloadTime = 1234.9f;
    Main->TimingTolerance = 10.5f;
    Main->ApplyConfiguration("upconfig");
    EXPECT_EQ(Batch(), (std::vector<Step>{{CmdWriteConfig, 0, 1245, {"", Wr(1)}},
                                          {CmdFlashConfig, 0, 0, {""}},
                                          {CmdWriteConfig, 2, 1245, {"", Wr(3)}},
                                          {CmdFlashConfig, 2, 0, {""}},
                                          {CmdWaitAll, -1, 6010, {".."}},
                                          ResetCount,
                                          {CmdStoreConfigFile, 0, 0, {Wr(1)}},
                                          {CmdSetRetry, 0, 0, {"1"}},
                                          {CmdReset, 0, 0, {""}},
                                          {CmdStoreConfigFile, 2, 0, {Wr(3)}},
                                          {CmdSetRetry, 2, 0, {"1"}},
                                          {CmdReset, 2, 0, {""}},
                                          NoRestartEnds,
                                          RebootWait,
                                          {CmdReplaceStatus, 0, 0, {"..", "....."}},
                                          {CmdConfigDone, 0, 0, {Wr(1), Rd(1)}},
                                          {CmdReplaceStatus, 2, 0, {"..", "....."}},
                                          {CmdConfigDone, 2, 0, {Wr(3), Rd(3)}}}));
    EXPECT_EQ(Editor->Written, (std::vector<std::string>{Wr(1), Wr(3)}));
    // The mode text is compared exactly: "UpConfig" is a copy, and without a target nothing is
    // written.
    Runs.clear();
    Main->ApplyConfiguration("UpConfig");
    EXPECT_TRUE(Runs.empty());
}

// The target is written whether or not it is selected, even when it is the source itself. Of the
// other selected rows, those below the target are written and those above it are not, and the
// source is skipped.
TEST_F(ApplyTest, CopyModeWritesTheTargetAndTheSelectedRowsAfterItButNotTheSource) {
    struct Case {
        const char* What;
        std::vector<int> Selected;
        int Source;
        int Target;
        std::vector<int> Written;
    };
    // In the first case rows 1 to 4 are selected, the source is 3 and the target 1: the target and
    // the rows below it are 1, 2, 3 and 4, and taking out the source leaves 1, 2 and 4.
    const Case cases[] = {
        {"source after the target", {1, 2, 3, 4}, 3, 1, {1, 2, 4}},
        {"onto the source itself", {2}, 2, 2, {2}},
        {"rows above the target stay", {0, 1, 3}, 0, 3, {3}},
        {"an unselected target", {0, 4}, 0, 2, {2, 4}},
    };
    for (int i = 0; i < 5; ++i) ListRow(MacOf(i + 1), "127.0.0." + std::to_string(i + 2), false);
    TListItems* rows = Main->DeviceListView->Items();
    Main->AccessPassword = "pw";
    for (const Case& c : cases) {
        Runs.clear();
        Main->DeviceListView->ClearSelection();
        for (int r : c.Selected) rows->Item(r)->SetSelected(true);
        Main->SourceItem = rows->Item(c.Source);
        Main->TargetItem = rows->Item(c.Target);
        // The expected batch is built from the written rows in the same three groups as an
        // upconfig for several devices, but without CmdStoreConfigFile. Row r holds device r + 1,
        // hence Wr(r + 1).
        std::vector<Step> want;
        for (int r : c.Written) {
            want.push_back({CmdWriteConfig, r, 3500, {"pw", Wr(r + 1)}});
            want.push_back({CmdFlashConfig, r, 0, {"pw"}});
        }
        want.push_back(FlashBarrier);
        want.push_back(ResetCount);
        for (int r : c.Written) {
            want.push_back({CmdSetRetry, r, 0, {"1"}});
            want.push_back({CmdReset, r, 0, {"pw"}});
        }
        want.push_back(NoRestartEnds);
        want.push_back(RebootWait);
        for (int r : c.Written) {
            want.push_back({CmdReplaceStatus, r, 0, {"..", "....."}});
            want.push_back({CmdConfigDone, r, 0, {Wr(r + 1), Rd(r + 1)}});
        }
        // An empty mode text is a copy as well: SourceItem and TargetItem decide what is written,
        // not the selection alone.
        Main->ApplyConfiguration("");
        EXPECT_EQ(Batch(), want) << c.What;
        for (int r : c.Written) EXPECT_EQ(GetDeviceStatus(rows->Item(r)), ".....") << c.What;
    }
}

TEST_F(ApplyTest, TheWizardsNewPasswordIsUsedFromTheRestartsOnAndGivenBackAfterTheRun) {
    TWizardForm7350* const wizard = WizardForm7350;
    Main->CurrentEditor = wizard;
    ListRow(MacOf(1), "127.0.0.2");
    ListRow(MacOf(2), "127.0.0.3");
    Main->AccessPassword = "old";

    // The same password: no warning, the same password throughout.
    wizard->EdPassword->SetText("old");
    Main->ApplyConfiguration("wizard");
    EXPECT_TRUE(Boxes().empty());
    // Two rows give 4 write and flash steps, the barrier, the count, 3 steps for each restart, the
    // two steps before the status group and 4 closing steps: 18. Index 8 is therefore the reset of
    // row 0 and index 11 that of row 1.
    ASSERT_EQ(Batch().size(), 18u);
    EXPECT_EQ(Batch()[8], (Step{CmdReset, 0, 0, {"old"}}));

    // A new one: the warning, the old password for write and flash, the new one for the resets,
    // and the old one back after the run.
    Runs.clear();
    wizard->EdPassword->SetText("new");
    std::string duringRun;
    // Reads the password while the run is under way, since it has been put back by the time
    // ApplyConfiguration returns. The write and flash steps keep the old one because they carry it
    // as their own parameter.
    AtRun = [&] { duringRun = Main->AccessPassword; };
    Main->ApplyConfiguration("wizard");
    EXPECT_EQ(Boxes(),
              std::vector<std::string>{"warning|After AP reboot, please input new password in system setting!"});
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Flags, MB_OK);
    const std::vector<Step> batch = Batch();
    ASSERT_EQ(batch.size(), 18u);
    EXPECT_EQ(batch[0], (Step{CmdWriteConfig, 0, 3500, {"old", Wr(1)}}));
    EXPECT_EQ(batch[3], (Step{CmdFlashConfig, 1, 0, {"old"}}));
    EXPECT_EQ(batch[8], (Step{CmdReset, 0, 0, {"new"}}));
    EXPECT_EQ(batch[11], (Step{CmdReset, 1, 0, {"new"}}));
    EXPECT_EQ(duringRun, "new");
    EXPECT_EQ(Main->AccessPassword, "old");
    // The wizard wrote both devices' files (on disk only enciphered).
    for (int n : {1, 2}) EXPECT_EQ(ReadConfigFileText(Wr(n)).substr(0, 12), "VNX-7350AP\r\n");
    EXPECT_TRUE(Editor->Written.empty());
}

TEST_F(ApplyTest, AnAbortedWizardRunGivesThePasswordBackToo) {
    TWizardForm7350* const wizard = WizardForm7350;
    Main->CurrentEditor = wizard;
    HoldBack = false;
    ShortTimes();
    ListRow(MacOf(1), "127.0.0.2");  // no device answers: the write holds the queue
    ListRow(MacOf(2), "127.0.0.3");
    Main->AccessPassword = "old";
    wizard->EdPassword->SetText("new");
    ScriptedDialogs().QueueReply(IDOK);  // the warning

    // The user closes the progress window while the first write waits.
    TTimer closer(nullptr);
    closer.SetInterval(50);
    closer.OnTimer = [&](TObject*) {
        // Waits until a command holds the queue and the window exists; closing earlier would not
        // test an abort in mid-run. The timer is switched off before the close, so that it cannot
        // fire again while the question is open.
        if (!CommandQueue1->IsBlocked() || !ProgressForm) return;
        closer.SetEnabled(false);
        ScriptedDialogs().QueueReply(IDYES);
        ProgressForm->UserClose();
    };
    closer.SetEnabled(true);
    const uint64_t start = GetTickCount64();
    Main->ApplyConfiguration("wizard");
    // The bound shows that closing the window ends the run. Both rows read "Aborted!", also the
    // second, whose write was still behind the blocked one.
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_EQ(Main->AccessPassword, "old");
    EXPECT_EQ(ScriptedDialogs().LastText(), "Are you sure to abort the operations?");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(0)), "Aborted!");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(1)), "Aborted!");
    EXPECT_EQ(ProgressForm, nullptr);
    EXPECT_TRUE(CommandQueue1->IsEmpty());
}

// One good row is enough for the batch to be run, and the failed rows' steps are still in it.
// Their status has to survive the later steps, or a row that sent nothing would end as a success.
TEST_F(ApplyTest, ARowWhoseFileIsNotWrittenSendsNothingAndNeverEndsOK) {
    // The editor fails for one device that has an old file and throws for another; the wizard
    // cannot write where a folder stands in the way of the first device's file. The log says which
    // row failed and why: a file that could not be written with its name and the system's reason.
    ListRow(MacOf(1), "127.0.0.2");
    ListRow(MacOf(2), "127.0.0.3");
    ListRow(MacOf(3), "127.0.0.4");
    ForceDirectories(Dir.Path() + "Config/Temp/");
    Dir.Write("Config/Temp/" + MacOf(2) + ".WR", "stale");
    Editor->Results[MacOf(2)] = -1;
    Editor->Throws = MacOf(3);
    Main->ApplyConfiguration("upconfig");
    ASSERT_EQ(Runs.size(), 1u);  // the whole batch, the third row's steps included
    EXPECT_EQ(Batch()[2], (Step{CmdWriteConfig, 1, 3500, {"", Wr(2)}}));
    EXPECT_EQ(Batch()[4], (Step{CmdWriteConfig, 2, 3500, {"", Wr(3)}}));
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(0)), ".....");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(1)), "Unsuccess!");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(2)), "Unsuccess!");
    // The "stale" file from an earlier write is gone too, so old contents cannot be sent in place
    // of the configuration that could not be made.
    EXPECT_FALSE(FileExists(Wr(2)));
    // Each log line ends with what it says, after the time.
    const auto said = [this](size_t line, const std::string& text) {
        const std::vector<std::string> log = LogLines();
        return line < log.size() && log[line].size() >= text.size() &&
               log[line].compare(log[line].size() - text.size(), text.size(), text) == 0;
    };
    EXPECT_EQ(LogLines().size(), 2u);
    EXPECT_TRUE(said(0, MacOf(2) + " Config failed: the configuration for \"" + Wr(2) + "\" could not be made."));
    EXPECT_TRUE(said(1, MacOf(3) + " Config failed: the configuration for \"" + Wr(3) + "\" could not be made."));

    Runs.clear();
    // The first run wrote this file, so it has to go before a folder can take its name. The folder
    // inside it keeps the path from being an empty directory that could simply be removed.
    DeleteFile(Wr(1));
    ForceDirectories(Wr(1) + "/in-the-way");
    Main->ApplyConfiguration("wizard");  // the program's own wizard form
    ASSERT_EQ(Runs.size(), 1u);
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(0)), "Unsuccess!");
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(1)), ".....");
    EXPECT_FALSE(FileExists(Wr(1)));
    // The log runs on across both applies: two lines from the first and one from the second, so
    // the new text is at index 2.
    EXPECT_EQ(LogLines().size(), 3u);
    EXPECT_TRUE(said(2, MacOf(1) + " Config failed: The file \"" + Wr(1) + "\" was not written: Is a directory."));
}

// ---- With simulated devices ----

TEST_F(ApplyTest, SelectedDevicesFetchTheirOwnFilesAndAFailedRowSendsNothing) {
    HoldBack = false;
    ShortTimes();
    // Device n answers at 127.0.0.(n + 1) and sits in row n - 1. Row 3 is left unselected and row
    // 4 is made to fail, two different reasons for a device to stay untouched.
    for (int n = 1; n <= 4; ++n) {
        Device(MacOf(n), "127.0.0." + std::to_string(n + 1), "old");
        ListRow(MacOf(n), "127.0.0." + std::to_string(n + 1), n != 3);
        Editor->Texts[MacOf(n)] = ConfigOf(n);
    }
    ForceDirectories(Dir.Path() + "Config/Temp/");
    // ConfigOf(99) belongs to no device here: if the leftover file were sent, device 4 would hold
    // it instead of "old".
    Dir.Write("Config/Temp/" + MacOf(4) + ".WR", ConfigOf(99));  // left from an earlier write
    Editor->Results[MacOf(4)] = -1;

    Main->ApplyConfiguration("upconfig");
    TListItems* rows = Main->DeviceListView->Items();
    for (int n : {1, 2}) {
        EXPECT_EQ(Sim->DeviceAt(static_cast<size_t>(n - 1)).Settings().Config, ConfigOf(n)) << n;
        EXPECT_EQ(Sim->DeviceAt(static_cast<size_t>(n - 1)).Actions(), (std::vector<int>{10, 4, 1})) << n;
        EXPECT_EQ(GetDeviceStatus(rows->Item(n - 1)), "OK") << n;
        EXPECT_EQ(GetDeviceAction(rows->Item(n - 1)), "Config") << n;
    }
    for (int n : {3, 4}) {
        EXPECT_EQ(Sim->DeviceAt(static_cast<size_t>(n - 1)).Settings().Config, "old") << n;
        EXPECT_TRUE(Sim->DeviceAt(static_cast<size_t>(n - 1)).Actions().empty()) << n;
    }
    EXPECT_FALSE(HasProgressColumns(rows->Item(2)));
    EXPECT_EQ(GetDeviceStatus(rows->Item(3)), "Unsuccess!");
    // The re-save step leaves the written files enciphered for the next write.
    EXPECT_NE(Dir.Read("Config/Temp/" + MacOf(1) + ".WR"), ConfigOf(1));
    EXPECT_EQ(ProgressForm, nullptr);
}

// An apply whose every row fails before anything is sent (here its files cannot be written) ends
// at once with each row's failure shown: no barrier, no reboot wait, no progress window, where
// the default times would hold the window for the reboot wait.
TEST_F(ApplyTest, AnApplyWhoseEveryRowFailsBeforeSendingEndsAtOnce) {
    HoldBack = false;
    for (int n = 1; n <= 3; ++n) Device(MacOf(n), "127.0.0." + std::to_string(n + 1), "old");
    ForceDirectories(Dir.Path() + "Config/Temp/");
    // One device and several take different paths: a single one has the address steps and the
    // five-second delay in front, so both must be seen to end early.
    for (const int devices : {1, 3}) {
        SCOPED_TRACE(std::to_string(devices) + " device(s)");
        // Rows and log are emptied for each pass, because the checks below count log lines from
        // zero and look rows up by index.
        Main->DeviceListView->Items()->Clear();
        Main->MO_ActionMessage->Items()->Clear();
        for (int n = 1; n <= devices; ++n) ListRow(MacOf(n), "127.0.0." + std::to_string(n + 1));
        const auto start = std::chrono::steady_clock::now();
        {
            // The inner block limits the read-only folder to the apply itself, so the checks and
            // the next pass run outside it.
            const ReadOnlyFolder readOnly(Dir.Path() + "Config/Temp/");
            Main->ApplyConfiguration("upconfig");
        }
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(10));
        // Unlike a batch with one good row, which is run with the failed rows in it, this one is
        // not run at all.
        EXPECT_TRUE(Runs.empty());
        EXPECT_EQ(ProgressForm, nullptr);
        const std::vector<std::string> log = LogLines();
        ASSERT_EQ(log.size(), static_cast<size_t>(devices));
        for (int n = 1; n <= devices; ++n) {
            EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(n - 1)), "Unsuccess!") << n;
            EXPECT_NE(log[static_cast<size_t>(n - 1)].find(MacOf(n) + " Config failed: "), std::string::npos) << n;
            EXPECT_TRUE(Sim->DeviceAt(static_cast<size_t>(n - 1)).Actions().empty()) << n;
            EXPECT_EQ(Sim->DeviceAt(static_cast<size_t>(n - 1)).Settings().Config, "old") << n;
        }
    }
}

// An apply whose files were written but whose every device then fails (each refuses the
// password) has no device left to restart: it ends without the reboot wait, each row showing its
// failure. One device that succeeds keeps the wait.
TEST_F(ApplyTest, AnApplyWhoseEveryDeviceFailsEndsWithoutTheRebootWait) {
    HoldBack = false;
    ShortTimes();
    // Set after ShortTimes so that it is not overwritten. The 30 s bound below lies well under
    // this minute, so a run that still waited for the reboot would fail the test.
    Main->RebootTime = 6000;  // one minute
    for (int n = 1; n <= 3; ++n) {
        apsim::Device& device = Device(MacOf(n), "127.0.0." + std::to_string(n + 1), "old");
        device.Settings().Password = "secret";
        ListRow(MacOf(n), "127.0.0." + std::to_string(n + 1));
        Editor->Texts[MacOf(n)] = ConfigOf(n);
    }
    const auto start = std::chrono::steady_clock::now();
    Main->ApplyConfiguration("upconfig");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(n - 1)), "Password Error!") << n;
        EXPECT_EQ(Sim->DeviceAt(static_cast<size_t>(n - 1)).Settings().Config, "old") << n;
        EXPECT_TRUE(Sim->DeviceAt(static_cast<size_t>(n - 1)).Actions().empty()) << n;
    }
    EXPECT_EQ(ProgressForm, nullptr);

    // The first device takes the password: the run waits for its restart.
    Sim->DeviceAt(0).Settings().Password.clear();
    // 300 ticks are 3 s, the lower bound checked after the run. Two of the three rows still fail,
    // so a single restart is enough to keep the wait.
    Main->RebootTime = 300;
    const auto again = std::chrono::steady_clock::now();
    Main->ApplyConfiguration("upconfig");
    EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::seconds(3));
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(0)), "OK");
    EXPECT_EQ(Sim->DeviceAt(0).Actions(), (std::vector<int>{10, 4, 1}));
    EXPECT_EQ(GetDeviceStatus(Main->DeviceListView->Items()->Item(1)), "Password Error!");
}

TEST_F(ApplyTest, OneDeviceTakesItsNewAddressAndThenFetchesOverIt) {
    HoldBack = false;
    ShortTimes();
    apsim::Device& device = Device(MacOf(1), "127.0.0.2", "old");
    ListRow(MacOf(1), "127.0.0.2");
    Editor->Default = "VNX-7350AP\r\nip=127.0.0.20\r\nmask=255.0.0.0\r\n";
    // The five seconds the device is given to take its new address: a simulated one needs none.
    AtRun = [] {
        // Shortens the step in the queue itself, found by its type and its 500 ticks. The recorded
        // batch still has to show the full delay at index 3, after the retry, set-IP and barrier
        // steps.
        for (int i = 0; i < CommandQueue1->Count(); ++i) {
            Command* step = CommandQueue1->Items(i);
            if (step->Type == CmdDelay && step->Ticks == 500) step->Ticks = 1;
        }
    };
    Main->ApplyConfiguration("upconfig");
    ASSERT_EQ(Batch().at(3), FiveSeconds);
    TListItem* row = Main->DeviceListView->Items()->Item(0);
    EXPECT_EQ(device.Settings().Ip, "127.0.0.20");
    // The row takes over the new address as well, so the later steps for this row go to where the
    // device now is. The device's action list has one entry more at its front than in a run
    // without an address change.
    EXPECT_EQ(GetDeviceField(row, "IP Address"), "127.0.0.20");
    EXPECT_EQ(device.Settings().Config, Editor->Default);
    EXPECT_EQ(device.Actions(), (std::vector<int>{3, 10, 4, 1}));
    EXPECT_EQ(GetDeviceStatus(row), "OK");
}

TEST_F(ApplyTest, FiftyDevicesInOneBatch) {
    HoldBack = false;
    ShortTimes();
    // Both limits are raised to 10 s after ShortTimes, to leave fifty devices sharing one batch
    // enough time to fetch and flash.
    Main->ConfigDownloadTime = 1000;
    Main->ConfigFlashUpdateTime = 1000;
    constexpr int count = 50;
    for (int n = 1; n <= count; ++n) {
        const std::string ip = "127.0.1." + std::to_string(n);
        Device(MacOf(n), ip, "old");
        ListRow(MacOf(n), ip);
        Editor->Texts[MacOf(n)] = ConfigOf(n);
    }
    const auto start = std::chrono::steady_clock::now();
    Main->ApplyConfiguration("upconfig");
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    std::cout << "apply to " << count << " simulated devices: " << ms << " ms\n";
    // The duration is printed and recorded but not checked, so a slow machine does not fail the
    // test by itself.
    RecordProperty("apply_50_ms", static_cast<int>(ms));
    int ok = 0;
    for (int n = 1; n <= count; ++n) {
        TListItem* row = Main->DeviceListView->Items()->Item(n - 1);
        // Adds 1 for a row that ended "OK". The total is compared once after the loop, while a
        // wrong configuration is reported with the number of its device.
        ok += GetDeviceStatus(row) == "OK";
        EXPECT_EQ(Sim->DeviceAt(static_cast<size_t>(n - 1)).Settings().Config, ConfigOf(n)) << n;
    }
    EXPECT_EQ(ok, count);
}

}  // namespace
