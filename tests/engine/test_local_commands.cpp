/*
 * Checks the queue's steps that work on local files and on the row instead of sending a request,
 * and the done steps that close a configuration write or a firmware upgrade. Most tests hand one
 * command straight to ExecuteCommand and then read the row's status, the log and the calls an
 * editor double recorded. The done steps need more: a queue run first offers a file to a simulated
 * device, and the done step must follow before another run forgets that offer. The name and
 * address of the last written device are globals, so the fixtures clear them after each test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ConfigText.h"
#include "EditorLinks.h"
#include "EngineFixture.h"

namespace {

using vantrel::test::EngineFixture;
using vantrel::test::RecordingEditor;

// The fixture for steps without a device. Its editor notes each load call and returns the result
// the test has set, so no real file is needed for most cases.
class LocalCommands : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Editor = new RecordingEditor(nullptr);
        // The form just points at the editor; the fixture creates it and deletes it.
        Form->CurrentEditor = Editor;
    }
    void TearDown() override {
        delete Editor;
        // These globals outlive the fixture, so a name left here could be written to a row of the
        // next test.
        WrittenDeviceName.clear();
        WrittenDeviceNameCoded = false;
        WrittenDeviceMac.clear();
        // A test may have stored a function that refers to its own local variables, and calling it
        // after that test would use dead memory.
        WizardLoadConfigFile = nullptr;
        EngineFixture::TearDown();
    }

    TListItem* Row(const std::string& status = ".....") {
        // The row count makes each address unique: the first row of an empty list gets
        // 001122334410, the next 001122334411. The address keeps its 12 digits up to the 90th row,
        // and the longest test here makes 48.
        TListItem* row = Form->AddRow("0011223344" + std::to_string(10 + Form->DeviceListView->Items()->Count()));
        SetDeviceStatus(row, status);
        return row;
    }

    void Execute(uint8_t type, TListItem* row, std::vector<std::string> args) {
        // The command lives on the stack and bypasses the queue, so the step has finished when
        // this returns and no hold or batch takes part. The gate on the row's status still
        // applies.
        Command command(type, row, 0);
        for (const std::string& a : args) command.Args->Add(a);
        ExecuteCommand(&command);
    }

    RecordingEditor* Editor = nullptr;
};

TEST_F(LocalCommands, LoadStepsMarkTheRowAndLogTheirFailure) {
    // The call is the word the editor records, which shows which loader the step chose. Several
    // steps share a loader and differ in their log texts.
    const struct {
        uint8_t type;
        const char* call;
        const char* success;
        const char* failure;
    } steps[] = {
        {CmdLoadConfig, "config", "Load config :", " Config file not exist!"},
        {CmdLoadSiteSurvey, "survey", "Load config :", " Site Survey file not exist!"},
        {CmdLoadClientInfo, "clients", "Load config :", " Client Info file not exist!"},
        {CmdLoadDetect, "rogue", "Load detect :", " Detect file not exist!"},
        {CmdLoadRogueList, "rogue", "Load rogue :", " Rogue file not exist!"},
        {CmdLoadAPList, "aplist", "Load rogue :", " AP List file not exist!"},
        {CmdLoadAPListOnRead, "aplist", "Load rogue :", " AP List file not exist!"},
        {CmdLoadLog, "log", "Load log :", " Log file not exist!"},
    };
    for (const auto& step : steps) {
        // The success line is written in the engineering view alone, the failure line in both
        // views, so each step goes through both.
        for (const bool engineering : {false, true}) {
            Form->EngineeringView = engineering;
            Form->MO_ActionMessage->Items()->Clear();
            Editor->Calls.clear();
            // Steps read different results depending on the loader they call, so all three are set
            // together.
            Editor->Result = Editor->RogueResult = Editor->ApListResult = 0;
            TListItem* ok = Row();
            Execute(step.type, ok, {"dir/file"});
            EXPECT_EQ(GetDeviceStatus(ok), "OK") << int(step.type);
            EXPECT_EQ(Editor->Calls, std::vector<std::string>{std::string(step.call) + " dir/file"});
            EXPECT_EQ(Form->Log(), engineering ? std::vector<std::string>{std::string(step.success) + "dir/file"}
                                               : std::vector<std::string>{})
                << int(step.type);

            Form->MO_ActionMessage->Items()->Clear();
            Editor->Result = Editor->RogueResult = Editor->ApListResult = -1;
            TListItem* failed = Row();
            Execute(step.type, failed, {"dir/file"});
            EXPECT_EQ(GetDeviceStatus(failed), "Unsuccess!");
            // The failure line starts with the row's address and leaves the file out, while the
            // success line names the file and leaves the address out.
            EXPECT_EQ(Form->Log(), std::vector<std::string>{GetDeviceField(failed, "Mac Address") + step.failure});

            // The editor marked the row meanwhile: no line, no change.
            Form->MO_ActionMessage->Items()->Clear();
            TListItem* marked = Row();
            // Runs inside the load, while the results are still -1 from the case before. The
            // failing load would otherwise give "Unsuccess!" and a log line, so this shows that
            // the step looks at the status again before it writes.
            Editor->DuringLoad = [marked] { SetDeviceStatus(marked, "Invalid IP!"); };
            Execute(step.type, marked, {"dir/file"});
            // Removed at once, since the next pass would otherwise mark this old row during its
            // own loads.
            Editor->DuringLoad = nullptr;
            EXPECT_EQ(GetDeviceStatus(marked), "Invalid IP!");
            EXPECT_TRUE(Form->Log().empty());
        }
    }
}

TEST_F(LocalCommands, GatedStepsSkipRowsThatAreNotReady) {
    // One status each for a finished row, a failed one, a waiting one and one that timed out. None
    // of them is the ready text, so the three steps must leave no trace.
    for (const char* status : {"OK", "Unsuccess!", "..", "No Response!"}) {
        TListItem* row = Row(status);
        CommandQueue1->ResetDoneCount();
        Execute(CmdLoadConfig, row, {"f"});
        Execute(CmdSetRetry, row, {"4"});
        Execute(CmdConfigDone, row, {});
        EXPECT_EQ(GetDeviceStatus(row), status);
        EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
        // Skipped steps are not counted, which matters to a later step that compares the count.
        EXPECT_EQ(CommandQueue1->GetDoneCount(), 0u);
    }
    EXPECT_TRUE(Editor->Calls.empty());
    EXPECT_TRUE(Form->Log().empty());
}

TEST_F(LocalCommands, RogueAndApListLoadFailsOnlyWhenBothFail) {
    // The four combinations of the two loads. One list that loads is enough for "OK", and a single
    // failure is not logged either.
    const struct {
        int rogue, apList;
        const char* status;
        bool failureLine;
    } cases[] = {{0, 0, "OK", false}, {-1, 0, "OK", false}, {0, -1, "OK", false}, {-1, -1, "Unsuccess!", true}};
    for (const auto& c : cases) {
        Form->MO_ActionMessage->Items()->Clear();
        Editor->RogueResult = c.rogue;
        Editor->ApListResult = c.apList;
        TListItem* row = Row();
        Execute(CmdLoadRogueAndAPList, row, {"r", "a"});
        EXPECT_EQ(GetDeviceStatus(row), c.status);
        const std::vector<std::string> failure{GetDeviceField(row, "Mac Address") + " Log file not exist!"};
        EXPECT_EQ(Form->Log(), c.failureLine ? failure : std::vector<std::string>{});
    }
}

TEST_F(LocalCommands, StoreConfigFileEnciphersAndKeepsTheStatus) {
    vantrel::test::TempDir dir;
    // The content starts with a ten-character model name, which the check below looks for in the
    // same file after the step.
    dir.Write("plain.WR", "VNX-7350AP\r\nip=10.0.0.1\r\n");
    // The box belongs to the editor and is freed with it in the tear-down.
    Editor->ConfigListBox = new TListBox(Editor);
    TListItem* row = Row();
    Execute(CmdStoreConfigFile, row, {dir.File("plain.WR")});
    // Storing succeeds without marking the row "OK", because a row that is no longer ready would
    // be skipped by the steps that follow in a batch.
    EXPECT_EQ(GetDeviceStatus(row), ".....");
    // The file is enciphered in place, so the readable model name must be gone from its start.
    EXPECT_NE(dir.Read("plain.WR").substr(0, 10), "VNX-7350AP");

    Form->MO_ActionMessage->Items()->Clear();
    Execute(CmdStoreConfigFile, row, {dir.File("missing.WR")});
    EXPECT_EQ(GetDeviceStatus(row), "Unsuccess!");
    EXPECT_EQ(Form->Log(), std::vector<std::string>{GetDeviceField(row, "Mac Address") + " Config file not exist!"});
}

TEST_F(LocalCommands, SiteSurveyThatStopsConvertingLeavesTheQueueAndItsWindowUsable) {
    // An editor whose site-survey load parses the file into its view.
    class SurveyEditor : public RecordingEditor {
    public:
        // Both controls are owned by the editor, so they go when it does.
        SurveyEditor() : RecordingEditor(nullptr), Box(new TListBox(this)), View(new TListView(this)) {}
        int LoadSiteSurveyFile(const std::string& f) override { return ParseSiteSurveyFile(Box, View, f); }
        TListBox* Box;
        TListView* View;
    };
    auto survey = std::make_unique<SurveyEditor>();
    Form->CurrentEditor = survey.get();
    vantrel::test::TempDir dir;
    // Each good line ends in four numbers. The bad file adds a third line with three, so the
    // parser stops after it has already put two rows into the view.
    const std::string lines = "\"065 \" 00:11:22:33:44:55  80 3 6 1\r\n\"066 \" 00:11:22:33:44:56  40 0 11 2\r\n";
    dir.Write("bad", lines + "\"067 \" 00:11:22:33:44:57  20 1 1\r\n");  // no BSS type
    dir.Write("good", lines);

    // The progress window, hooked to the queue as the main window does it.
    TForm progress(nullptr);
    int closes = 0;
    // Counts how often the queue passes a confirmed close on to the window's own handler.
    CommandQueue1->SavedProgressClose = [&](TObject*, TCloseAction&) { ++closes; };
    progress.OnClose = [](TObject* sender, TCloseAction& action) { CommandQueue1->ProgressFormClose(sender, action); };
    progress.Show();

    TListItem* failed = Row();
    TListItem* next = Row();
    CommandQueue1->AddCommand(CmdLoadSiteSurvey, failed, 0, dir.File("bad"));
    // A step for another row behind the failing one. It shows whether a failed load lets the batch
    // go on.
    CommandQueue1->AddCommand(CmdSetRetry, next, 0, "4");
    CommandQueue1->Run();
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    // The rows converted before the bad line stay in the view.
    ASSERT_EQ(survey->View->Items()->Count(), 2);
    // The quoted number is a character code: 066 is "B", as 065 is "A" in the first row.
    EXPECT_EQ(survey->View->Items()->Item(1)->Caption(), "B");
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 1u);  // the report
    EXPECT_EQ(GetDeviceStatus(failed), "Unsuccess!");
    EXPECT_EQ(GetDeviceField(next, "Retry"), "4");  // the steps after it ran

    // The next run loads, and the window still closes through the queue's question.
    TListItem* loaded = Row();
    CommandQueue1->AddCommand(CmdLoadSiteSurvey, loaded, 0, dir.File("good"));
    CommandQueue1->Run();
    EXPECT_EQ(GetDeviceStatus(loaded), "OK");
    // Two rows and not four: a new load replaces what the failed one left.
    EXPECT_EQ(survey->View->Items()->Count(), 2);
    // The reply must wait in the script before the window is closed, because the close asks its
    // question at once. With the parser's report that makes two dialogs in the whole test.
    ScriptedDialogs().QueueReply(IDYES);
    progress.UserClose();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(progress.Visible());
    EXPECT_EQ(ScriptedDialogs().Messages().size(), 2u);
    // The survey editor dies at the end of this test, so the form is pointed back at the fixture's
    // editor.
    Form->CurrentEditor = Editor;
}

TEST_F(LocalCommands, WizardLoadGoesThroughTheWizardsLoader) {
    TListItem* none = Row();
    // With no loader set the step fails the row instead of calling an empty function.
    Execute(CmdWizardLoadConfig, none, {"w.RD"});
    EXPECT_EQ(GetDeviceStatus(none), "Unsuccess!");

    std::vector<std::string> loaded;
    WizardLoadConfigFile = [&](const std::string& file) {
        loaded.push_back(file);
        // Zero means loaded, as with the editor's own loaders.
        return 0;
    };
    TListItem* row = Row();
    Execute(CmdWizardLoadConfig, row, {"w.RD"});
    EXPECT_EQ(GetDeviceStatus(row), "OK");
    EXPECT_EQ(loaded, std::vector<std::string>{"w.RD"});
    // The wizard's step must not touch the open editor.
    EXPECT_TRUE(Editor->Calls.empty());
}

// The done steps with simulated devices: a row ends "OK" only when its device fetched the file
// its step offered it whole from the TFTP server.
class DoneSteps : public vantrel::test::DeviceFixture {
protected:
    void TearDown() override {
        WrittenDeviceName.clear();
        WrittenDeviceNameCoded = false;
        WrittenDeviceMac.clear();
        DeviceFixture::TearDown();
    }

    // A row whose device is written to (or given an image) in a run of its own and fetches it
    // whole, ready for the done step; fetches false: its device is silent and fetches nothing,
    // while its row is made ready all the same (as forged answers would make it).
    TListItem* Written(bool fetches = true, bool firmware = false) {
        const int n = ++Rows;
        const std::string mac = "0011223344" + std::to_string(10 + n), ip = "127.0.0." + std::to_string(1 + n);
        apsim::Device& device = AddDevice(mac, ip);
        if (!fetches) device.Settings().Mode = apsim::Behaviour::Silent;
        TListItem* row = Form->AddRow(mac, ip);
        Dir.Write(mac + (firmware ? ".tfp" : ".WR"), firmware ? "2.60\r\nimage" : "VNX-7350AP\r\nname=x\r\n");
        SetDeviceStatus(row, ".....");
        // A silent device gives no answer, so its step waits 10 ticks, a tenth of a second,
        // instead of 3.5 seconds.
        CommandQueue1->AddCommand(firmware ? CmdUpdateFirmware : CmdWriteConfig, row, fetches ? 350 : 10, "",
                                  Dir.File(mac + (firmware ? ".tfp" : ".WR")));
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(RunQueue());
        if (!fetches) {
            // The unanswered step has marked the row and may have logged. Both are undone, so the
            // test sees what the done step alone writes.
            SetDeviceStatus(row, ".....");
            Form->MO_ActionMessage->Items()->Clear();
        }
        EXPECT_EQ(GetDeviceStatus(row), ".....");
        return row;
    }

    // The done step alone, as the last step of the run that wrote the row (the run's offers are
    // what it looks at).
    void Done(uint8_t type, TListItem* row, std::vector<std::string> args = {}) {
        // Executed directly, because a new queue run would forget the offers this step has to look
        // up.
        Command command(type, row, 0);
        for (const std::string& a : args) command.Args->Add(a);
        ExecuteCommand(&command);
    }

    int Rows = 0;
};

TEST_F(DoneSteps, MarkTheRowAndNameOnlyTheDeviceTheNameWasWrittenFor) {
    // Each row written in a run of its own, its done step right after (each run forgets the
    // offers of the one before).
    WrittenDeviceName = EncodeCharCodes("Lobby");
    // Tells the done step that the name is stored as character codes and has to be decoded before
    // it goes into the row.
    WrittenDeviceNameCoded = true;
    // A firmware upgrade names nothing, even the device the editor last wrote for.
    TListItem* firmware = Written(true, true);
    SetDeviceField(firmware, "Device Name", "keep");
    // Makes the firmware row the one the name was written for, so that "keep" surviving shows the
    // step ignores the name and not just a different address.
    WrittenDeviceMac = GetDeviceField(firmware, "Mac Address");
    Done(CmdFirmwareDone, firmware);
    TListItem* written = Written();
    WrittenDeviceMac = GetDeviceField(written, "Mac Address");
    Done(CmdConfigDone, written, {"a.WR", "a.RD"});
    TListItem* other = Written();
    // The written address still belongs to the row before, so this one ends "OK" and keeps its
    // name. It is the third row, with address 001122334413, and its default name "AP 4413" holds
    // the last four digits.
    Done(CmdConfigDone, other);

    EXPECT_EQ(GetDeviceStatus(written), "OK");
    EXPECT_EQ(GetDeviceAction(written), "Config");
    EXPECT_EQ(GetDeviceField(written, "Device Name"), "Lobby");
    EXPECT_EQ(GetDeviceStatus(other), "OK");
    EXPECT_EQ(GetDeviceField(other, "Device Name"), "AP 4413");
    EXPECT_EQ(GetDeviceStatus(firmware), "OK");
    EXPECT_EQ(GetDeviceAction(firmware), "Update F/W");
    EXPECT_EQ(GetDeviceField(firmware, "Device Name"), "keep");
    const std::vector<std::string> log = Form->Log();
    // The lines follow the order of the done steps, with the firmware row first.
    EXPECT_EQ(log, (std::vector<std::string>{GetDeviceField(firmware, "Mac Address") + " Update F/W OK.",
                                             GetDeviceField(written, "Mac Address") + " Config OK.",
                                             GetDeviceField(other, "Mac Address") + " Config OK."}));

    // A plain name is copied as it is.
    WrittenDeviceNameCoded = false;
    WrittenDeviceName = "Hall";
    TListItem* plain = Written();
    WrittenDeviceMac = GetDeviceField(plain, "Mac Address");
    Done(CmdConfigDone, plain);
    EXPECT_EQ(GetDeviceField(plain, "Device Name"), "Hall");
}

// A row made ready without its device having fetched its file (a silent device whose steps were
// answered by someone else): the done step fails it, names no device and says why in the log.
TEST_F(DoneSteps, ARowWhoseDeviceFetchedNothingDoesNotEndOk) {
    for (const bool firmware : {false, true}) {
        TListItem* row = Written(false, firmware);
        const std::string mac = GetDeviceField(row, "Mac Address");
        WrittenDeviceName = "Forged";
        // Name and address both match this row, so nothing but the missing fetch can keep the name
        // from being written.
        WrittenDeviceMac = mac;
        Done(firmware ? CmdFirmwareDone : CmdConfigDone, row);
        EXPECT_EQ(GetDeviceStatus(row), "Not Fetched!") << firmware;
        // The Action column names the operation even when it fails, so the user sees what went
        // wrong.
        EXPECT_EQ(GetDeviceAction(row), firmware ? "Update F/W" : "Config");
        EXPECT_NE(GetDeviceField(row, "Device Name"), "Forged");
        EXPECT_EQ(Form->Log(),
                  std::vector<std::string>{mac + (firmware ? " Update F/W failed: the device did not fetch its image."
                                                           : " Config failed: the device did not fetch its file.")});
        // The second pass compares the whole log, so the line of the first must go.
        Form->MO_ActionMessage->Items()->Clear();
    }
    // Nor does a row whose run offered it nothing.
    TListItem* row = Form->AddRow("001122334499", "127.0.0.99");
    // This row has no simulated device and no earlier step; its status alone would let it through.
    SetDeviceStatus(row, ".....");
    Done(CmdConfigDone, row);
    EXPECT_EQ(GetDeviceStatus(row), "Not Fetched!");
}

TEST_F(LocalCommands, SetRetryAndDeleteFile) {
    vantrel::test::TempDir dir;
    dir.Write("old", "x");
    TListItem* row = Row();
    Execute(CmdSetRetry, row, {"2"});
    EXPECT_EQ(GetDeviceField(row, "Retry"), "2");
    // Deleting a file concerns no row, so the step runs with a null one and no status gate
    // applies.
    Execute(CmdDeleteFile, nullptr, {dir.File("old")});
    Execute(CmdDeleteFile, nullptr, {dir.File("old")});  // a missing file is no error
    EXPECT_FALSE(FileExists(dir.File("old")));
}

}  // namespace
