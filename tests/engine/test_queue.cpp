/*
 * Checks the command queue: adding steps, running them in order, holding between them, and
 * dropping them after a failure or an abort. A step for a row passes the gate when the row's
 * status is "....."; ".." marks a row that waits for an answer. A hold stops a run before its next
 * step until the hold is released, its timer fires or the user aborts, and Run itself returns
 * while the last step's hold is still on. Waiting pumps the message loop, which is how timers and
 * posted calls reach a running queue. The tests work on one global queue, so those that set up an
 * endless hold also end it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "EngineFixture.h"
#include "Timer.h"

namespace {

using vantrel::test::EngineFixture;
using vantrel::test::PumpUntil;
using Queue = EngineFixture;

// The default status lets gated steps run. New rows are selected, and the wait for all, the clear
// and the abort touch selected rows alone.
TListItem* ReadyRow(vantrel::test::TestMainForm* form, const std::string& mac, const std::string& status = ".....") {
    TListItem* row = form->AddRow(mac);
    SetDeviceStatus(row, status);
    return row;
}

TEST_F(Queue, AddCommandCopiesItsTextsInOrder) {
    CommandQueue1->AddCommand(CmdDelay, nullptr, 3);
    std::string second = "b";
    CommandQueue1->AddCommand(CmdReplaceStatus, nullptr, 0, "a", second);
    // Changing the variable afterwards shows that the queue holds its own copy of the text.
    second = "changed";
    ASSERT_EQ(CommandQueue1->Count(), 2);
    EXPECT_EQ(CommandQueue1->Items(0)->Args->Count(), 0);
    EXPECT_EQ(CommandQueue1->Items(0)->Ticks, 3);
    // Each argument becomes one line with a line end, so this single text checks both the number
    // and the order.
    EXPECT_EQ(CommandQueue1->Items(1)->Args->Text(), "a\r\nb\r\n");
}

// Time settings are floats read from the settings file: any value gives a command's ticks.
TEST(SettingTicks, SumsCutTowardZeroAndStayWithinAnInt) {
    // The two values are added before the cut: 1234.9 and 10.5 make 1245.4 and so 1245, while
    // cutting each first would give 1244. Sums beyond an int stop at its limits, as 4.0e9 does at
    // INT_MAX, and a value that is not a number gives 0.
    const struct {
        double First, Second;
        int Ticks;
    } cases[] = {
        {1234.9f, 10.5f, 1245},    {0.7, 0.0, 0},         {-0.7, 0.0, 0},
        {-2.5, 0.0, -2},           {3.0e9, 0.0, INT_MAX}, {2.0e9, 2.0e9, INT_MAX},
        {-3.0e9, 0.0, INT_MIN},    {NAN, 5.0, 0},         {INFINITY, 0.0, INT_MAX},
        {-INFINITY, 0.0, INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingTicks(c.First, c.Second), c.Ticks) << c.First << " + " << c.Second;
}

TEST_F(Queue, GateCountsTheStepsThatRunAndClearIfCountDropsTheRest) {
    // "2" equals the number of steps that run and so clears the rest; "0" differs and lets the
    // batch go on.
    for (const char* count : {"2", "0"}) {
        TListItem* a = ReadyRow(Form, "000000000001");
        TListItem* b = ReadyRow(Form, "000000000002");
        TListItem* done = ReadyRow(Form, "000000000003", "OK");
        TListItem* waiting = ReadyRow(Form, "000000000004", "..");
        // Needed in the second pass, which would otherwise add to the 2 left from the first.
        CommandQueue1->AddCommand(CmdResetCount, nullptr, 0);
        for (TListItem* row : {a, b, done, waiting}) CommandQueue1->AddCommand(CmdSetRetry, row, 0, "5");
        CommandQueue1->AddCommand(CmdClearIfCount, nullptr, 0, count);
        CommandQueue1->AddCommand(CmdReplaceStatus, a, 0, ".....", "after");
        CommandQueue1->Run();
        // Four steps were queued, but the rows at "OK" and ".." are skipped. The replace step is
        // not counted either, or the pass with "0" would end at 3.
        EXPECT_EQ(CommandQueue1->GetDoneCount(), 2u);
        const bool cleared = std::string(count) == "2";
        EXPECT_EQ(GetDeviceField(a, "Retry"), cleared ? "0" : "5") << count;  // the clear writes "0"
        EXPECT_EQ(GetDeviceField(done, "Retry"), "0");
        EXPECT_EQ(GetDeviceField(waiting, "Retry"), "0");
        EXPECT_EQ(GetDeviceStatus(a), cleared ? "....." : "after") << count;
        // The next pass adds rows with the same addresses, so the old ones go first.
        Form->DeviceListView->Items()->Clear();
    }
}

TEST_F(Queue, DoneCountDoesNotWrap) {
    TListItem* row = ReadyRow(Form, "000000000001");
    // More than 255 steps, since a count kept in one byte would show 44 here.
    for (int i = 0; i < 300; ++i) CommandQueue1->AddCommand(CmdSetRetry, row, 0, "0");
    CommandQueue1->Run();
    EXPECT_EQ(CommandQueue1->GetDoneCount(), 300u);
}

TEST_F(Queue, ReplaceStepsChangeOnlyTheExpectedText) {
    TListItem* row = ReadyRow(Form, "000000000001", "No Response!");
    SetDeviceAction(row, "Reset");
    // The status is not "..", so it stays. The replace steps also run on a row that is not ready:
    // the action behind it does change.
    CommandQueue1->AddCommand(CmdReplaceStatus, row, 0, "..", ".....");
    CommandQueue1->AddCommand(CmdReplaceAction, row, 0, "Reset", "Done");
    CommandQueue1->Run();
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");
    EXPECT_EQ(GetDeviceAction(row), "Done");
}

TEST_F(Queue, WaitAllEndsWhenNoRowWaitsOrMarksTheRowsStillWaiting) {
    TListItem* a = ReadyRow(Form, "000000000001", "OK");
    TListItem* b = ReadyRow(Form, "000000000002", "Unsuccess!");
    uint64_t start = GetTickCount64();
    // No row shows "..", so the 500 ticks are an upper limit and the step can end early. The test
    // still expects at least 200 ms before it does.
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 500, "..");
    CommandQueue1->Run();
    uint64_t took = GetTickCount64() - start;
    EXPECT_GE(took, 200u);
    EXPECT_LT(took, 4000u);  // not its 5 s
    EXPECT_FALSE(CommandQueue1->IsBlocked());

    TListItem* c = ReadyRow(Form, "000000000003", "..");
    // This row waits as well but is not selected, so the step must neither wait for it nor mark
    // it.
    ReadyRow(Form, "000000000004", "..")->SetSelected(false);
    start = GetTickCount64();
    // 30 ticks are 300 ms. The selected row keeps waiting, so the step uses up its whole time and
    // then marks that row.
    CommandQueue1->AddCommand(CmdWaitAll, nullptr, 30, "..");
    CommandQueue1->Run();
    took = GetTickCount64() - start;
    EXPECT_GE(took, 300u);
    EXPECT_LT(took, 10000u);
    EXPECT_EQ(GetDeviceStatus(c), "No Response!");
    EXPECT_EQ(GetDeviceStatus(Form->DeviceListView->Items()->Item(3)), "..");  // not selected
    EXPECT_EQ(GetDeviceStatus(a), "OK");
    EXPECT_EQ(GetDeviceStatus(b), "Unsuccess!");
    EXPECT_FALSE(CommandQueue1->IsBlocked());
}

TEST_F(Queue, ResponseTimerEndsAHoldWithNoResponse) {
    TListItem* row = ReadyRow(Form, "000000000001");
    // 5 ticks are 50 ms. When they run out the timer releases the queue and marks the row the hold
    // was for.
    CommandQueue1->Block(row, 5);
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    ASSERT_TRUE(PumpUntil([] { return !CommandQueue1->IsBlocked(); }, 1000));
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");

    // Without an awaited row the timer marks nothing; with 0 ticks it never fires.
    SetDeviceStatus(row, "..");
    CommandQueue1->Block(nullptr, 5);
    ASSERT_TRUE(PumpUntil([] { return !CommandQueue1->IsBlocked(); }, 1000));
    EXPECT_EQ(GetDeviceStatus(row), "..");
    CommandQueue1->Block(row, 0);
    Application->PumpFor(100);
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    // Time-outs beyond the timer's range wait as long as it can, never a few milliseconds.
    for (const int ticks : {429496730, INT_MAX}) {
        // In milliseconds 429496730 ticks are 4294967300, which is 4 more than 32 bits can count,
        // so a wrapped value would fire after 4 ms. The interval is capped at INT_MAX instead.
        CommandQueue1->Block(row, ticks);
        EXPECT_EQ(CommandQueue1->ResponseTimer()->Interval(), unsigned{INT_MAX}) << ticks;
    }
    // Longer than the wrapped 4 ms would be, so a timer set too short would have ended the hold by
    // now.
    Application->PumpFor(20);
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    EXPECT_EQ(GetDeviceStatus(row), "..");
    // The capped timer would run for weeks, so the hold is ended by hand.
    CommandQueue1->UnBlock();
}

TEST_F(Queue, RunReturnsWhileTheLastStepHoldsAndTheNextRunWaitsForIt) {
    CommandQueue1->Block(nullptr, 0);
    CommandQueue1->Run();  // empty: returns at once although held
    CommandQueue1->UnBlock();

    TListItem* row = ReadyRow(Form, "000000000001");
    // 20 ticks are 200 ms. This is the last step of its run, so nothing in that run has to wait
    // for the hold.
    CommandQueue1->AddCommand(CmdBlock, row, 20);
    const uint64_t start = GetTickCount64();
    CommandQueue1->Run();
    EXPECT_TRUE(CommandQueue1->IsBlocked());  // returned while the hold runs
    // Makes the row ready again. If the next run did not wait, the retry step would pass the gate
    // and write "3".
    SetDeviceStatus(row, ".....");
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "3");
    CommandQueue1->Run();
    EXPECT_GE(GetTickCount64() - start, 150u);        // the hold's time (a timer may fire a little early)
    EXPECT_EQ(GetDeviceStatus(row), "No Response!");  // the hold ran out first, so the step was skipped
    EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
}

TEST_F(Queue, AFailingStepClearsTheRestOfTheBatch) {
    TListItem* row = ReadyRow(Form, "000000000001");
    // Three types the queue does not know and one count that is not a number. For the last the
    // exception's text is left open, hence the null message.
    const struct {
        uint8_t type;
        const char* arg;
        const char* message;
        uint64_t count;
    } cases[] = {
        {0, "", "Command Queue: Unknown command!", 0},
        {44, "", "Command Queue: Unknown command!", 0},
        {255, "", "Command Queue: Unknown command!", 0},
        {CmdClearIfCount, "two", nullptr, 0},
    };
    for (const auto& c : cases) {
        CommandQueue1->ResetDoneCount();
        // "7" differs from the "3" of the dropped step and from the "0" a clear writes, so the
        // final value shows which of them happened.
        SetDeviceField(row, "Retry", "7");
        CommandQueue1->AddCommand(c.type, c.type == CmdClearIfCount ? nullptr : row, 0, c.arg);
        CommandQueue1->AddCommand(CmdSetRetry, row, 0, "3");
        try {
            CommandQueue1->Run();
            // Reached only if Run did not throw, which fails the case.
            ADD_FAILURE() << int(c.type);
        } catch (const Exception& e) {
            if (c.message) {
                EXPECT_EQ(e.Message, c.message);
            }
        }
        EXPECT_EQ(CommandQueue1->GetDoneCount(), c.count) << int(c.type);
        EXPECT_TRUE(CommandQueue1->IsEmpty());
        EXPECT_FALSE(CommandQueue1->IsBlocked());
        EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
    }
    // An unknown type on a row that is not ready is skipped silently.
    SetDeviceStatus(row, "OK");
    // The gate comes before the look at the type, so with the row at "OK" the unknown number goes
    // unnoticed.
    CommandQueue1->AddCommand(50, row, 0);
    EXPECT_NO_THROW(CommandQueue1->Run());
}

TEST_F(Queue, ASecondOperationCannotStartWhileTheQueueRuns) {
    TListItem* row = ReadyRow(Form, "000000000001");
    std::vector<std::string> refused;
    // Posted before the run and delivered while the delay step pumps messages, so the three
    // attempts happen in the middle of a running batch.
    Application->Post([&] {
        for (const std::function<void()>& attempt :
             std::vector<std::function<void()>>{[] { CommandQueue1->AddCommand(CmdSetRetry, nullptr, 0, "9"); },
                                                [] { CommandQueue1->Run(); }, [] { CommandQueue1->CheckIdle(); }}) {
            try {
                attempt();
            } catch (const Exception& e) {
                // Each refused call must throw before it changes anything. The Retry value "1" at
                // the end shows that the running batch kept its own steps.
                refused.push_back(e.Message);
            }
        }
    });
    CommandQueue1->AddCommand(CmdDelay, nullptr, 10);
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "1");
    CommandQueue1->Run();
    EXPECT_EQ(refused, std::vector<std::string>(3, QueueBusyText));
    EXPECT_EQ(GetDeviceField(row, "Retry"), "1");
    // The running mark has to be taken back at the end, or each later operation would be refused.
    EXPECT_FALSE(CommandQueue1->IsRunning());
    EXPECT_NO_THROW(CommandQueue1->CheckIdle());
}

TEST_F(Queue, ARemovedRowIsNeverUsedAgain) {
    TListItem* forgotten = ReadyRow(Form, "000000000001");
    TListItem* removed = ReadyRow(Form, "000000000002");
    TListItem* kept = ReadyRow(Form, "000000000003");
    CommandQueue1->AddCommand(CmdSetRetry, forgotten, 0, "4");
    CommandQueue1->AddCommand(CmdSetRetry, removed, 0, "4");
    CommandQueue1->AddCommand(CmdReplaceStatus, removed, 0, ".....", "x");
    CommandQueue1->AddCommand(CmdSetRetry, kept, 0, "4");
    // The hold is for the row about to be forgotten, so forgetting it must also end the hold; no
    // answer for it could do so any more.
    CommandQueue1->Block(forgotten, 0);
    // The main window tells the queue; a row deleted without telling it is still skipped.
    CommandQueue1->ForgetItem(forgotten);
    forgotten->Delete();
    // Deleted without a word to the queue. Its two steps stay queued, which is why 3 of the 4
    // remain, and the run has to skip them without touching the dead row.
    removed->Delete();
    EXPECT_EQ(CommandQueue1->Count(), 3);
    EXPECT_EQ(CommandQueue1->AwaitedItem(), nullptr);
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    CommandQueue1->Run();
    EXPECT_EQ(CommandQueue1->GetDoneCount(), 1u);
    EXPECT_EQ(GetDeviceField(kept, "Retry"), "4");
}

TEST_F(Queue, ClearSetsRetryOnTheSelectedRowsAndEndsTheHold) {
    TListItem* selected = ReadyRow(Form, "000000000001");
    TListItem* other = ReadyRow(Form, "000000000002");
    other->SetSelected(false);
    Form->AddRow("000000000003");  // selected, never had a step
    SetDeviceField(selected, "Retry", "3");
    SetDeviceField(other, "Retry", "3");
    CommandQueue1->AddCommand(CmdSetRetry, selected, 0, "5");
    CommandQueue1->Block(selected, 0);
    // A clear drops the steps, ends the hold and writes "0" into Retry of the selected rows, so
    // "3" stays in the row that is not selected.
    CommandQueue1->Clear();
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    EXPECT_EQ(GetDeviceField(selected, "Retry"), "0");
    EXPECT_EQ(GetDeviceField(other, "Retry"), "3");
}

// An abort ends the delay or the wait for all that runs at that moment, not only what is queued
// behind it.
TEST_F(Queue, AnAbortEndsTheRunningDelayOrWaitAtOnce) {
    for (const uint8_t type : {CmdDelay, CmdWaitAll}) {
        SCOPED_TRACE(static_cast<int>(type));
        TListItem* row = ReadyRow(Form, "000000000001", "..");
        // With no handler saved the abort must still work.
        CommandQueue1->SavedProgressClose = nullptr;
        TTimer abort(nullptr);
        abort.SetInterval(100);
        abort.OnTimer = [&](TObject*) {
            // The timer stops itself, so there is one abort, and the reply is queued before the
            // question comes up.
            abort.SetEnabled(false);
            ScriptedDialogs().QueueReply(IDYES);
            TCloseAction action = caHide;
            CommandQueue1->ProgressFormClose(nullptr, action);
        };
        abort.SetEnabled(true);
        if (type == CmdDelay)
            CommandQueue1->AddCommand(CmdDelay, nullptr, 18000);
        else
            CommandQueue1->AddCommand(CmdWaitAll, nullptr, 18000, "..");
        // Queued behind the long step. The abort must drop it too, or Retry would read "7".
        CommandQueue1->AddCommand(CmdSetRetry, row, 0, "7");
        const uint64_t start = GetTickCount64();
        CommandQueue1->Run();
        EXPECT_LT(GetTickCount64() - start, 60000u);  // not its three minutes
        EXPECT_FALSE(CommandQueue1->IsBlocked());
        EXPECT_EQ(GetDeviceStatus(row), "Aborted!");
        EXPECT_EQ(GetDeviceField(row, "Retry"), "0");
        Form->DeviceListView->Items()->Clear();
    }
    // Without an abort the delay lasts its time.
    const uint64_t start = GetTickCount64();
    // True means the wait lasted its full 30 ticks, 300 ms, with no abort.
    EXPECT_TRUE(CommandQueue1->Wait(30));
    EXPECT_GE(GetTickCount64() - start, 300u);
}

TEST_F(Queue, AbortAnsweredNoChangesNothing) {
    TListItem* row = ReadyRow(Form, "000000000001");
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "2");
    CommandQueue1->Block(row, 0);
    int saved = 0;
    CommandQueue1->SavedProgressClose = [&](TObject*, TCloseAction&) { ++saved; };
    ScriptedDialogs().QueueReply(IDNO);
    TCloseAction action = caHide;
    CommandQueue1->ProgressFormClose(nullptr, action);
    // caNone keeps the progress window open, so the operations go on in view of the user.
    EXPECT_EQ(action, caNone);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(CommandQueue1->Count(), 1);
    EXPECT_TRUE(CommandQueue1->IsBlocked());
    ASSERT_EQ(ScriptedDialogs().Messages().size(), 1u);
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Text, "Are you sure to abort the operations?");
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Caption, "Warning");
    // The mask leaves just the set of buttons, so an icon in the flags does not matter.
    EXPECT_EQ(ScriptedDialogs().Messages()[0].Flags & MB_TYPEMASK, MB_YESNO);
    // The hold has no timer and one step is still queued, so both are dropped here.
    CommandQueue1->Clear();
}

TEST_F(Queue, AnAbortWhoseWindowFailsToCloseStillMarksTheRowsAndEndsTheHold) {
    TListItem* row = ReadyRow(Form, "000000000001", "..");
    CommandQueue1->AddCommand(CmdSetRetry, row, 0, "2");
    CommandQueue1->Block(row, 0);
    CommandQueue1->SavedProgressClose = [](TObject*, TCloseAction&) {
        // The handler sets a new hold and then throws. The abort must therefore end the hold after
        // the handler has run, and do so on the way out of an exception too.
        CommandQueue1->Block(nullptr, 0);
        throw Exception("close failed");
    };
    ScriptedDialogs().QueueReply(IDYES);
    TCloseAction action = caHide;
    // The exception still reaches the caller; the clean-up does not swallow it.
    EXPECT_THROW(CommandQueue1->ProgressFormClose(nullptr, action), Exception);
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    EXPECT_EQ(GetDeviceStatus(row), "Aborted!");
}

TEST_F(Queue, AbortDuringAHoldEmptiesTheQueueAndMarksTheRows) {
    TListItem* waiting = ReadyRow(Form, "000000000001", "..");
    TListItem* done = ReadyRow(Form, "000000000002", "OK");
    TListItem* failed = ReadyRow(Form, "000000000003", "Password Error!");
    TListItem* fresh = Form->AddRow("000000000004");  // selected, no progress columns
    TListItem* other = ReadyRow(Form, "000000000005", "..");
    other->SetSelected(false);
    int saved = 0;
    CommandQueue1->SavedProgressClose = [&](TObject*, TCloseAction& action) {
        ++saved;
        // The saved handler gets the caller's own action variable, so its choice decides what
        // becomes of the window.
        action = caFree;
    };
    TCloseAction action = caHide;
    // Posted before the run, since Run does not return while the hold is on. The queue pumps
    // messages while held, and that delivers this abort.
    Application->Post([&] {
        ScriptedDialogs().QueueReply(IDYES);
        CommandQueue1->ProgressFormClose(nullptr, action);
    });
    // 0 ticks set no timer, so the abort alone can end this hold.
    CommandQueue1->AddCommand(CmdBlock, waiting, 0);
    CommandQueue1->AddCommand(CmdSetRetry, done, 0, "3");
    const uint64_t start = GetTickCount64();
    CommandQueue1->Run();
    EXPECT_LT(GetTickCount64() - start, 60000u);  // the hold has no end of its own
    EXPECT_TRUE(CommandQueue1->IsEmpty());
    EXPECT_FALSE(CommandQueue1->IsBlocked());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(action, caFree);
    EXPECT_EQ(GetDeviceStatus(waiting), "Aborted!");
    // A finished row keeps its result. The other selected rows that have a status are marked, even
    // the one that already showed an error.
    EXPECT_EQ(GetDeviceStatus(done), "OK");
    EXPECT_EQ(GetDeviceStatus(failed), "Aborted!");
    // The abort must not read or add a status on a row that has no such column yet, so the row
    // keeps its six columns.
    EXPECT_EQ(fresh->SubItems()->Count(), 6);
    EXPECT_EQ(GetDeviceStatus(other), "..");
}

}  // namespace
