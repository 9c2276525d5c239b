/*
 * Checks timers and socket notifiers while the message loop runs. The timer tests pump messages
 * for a number of milliseconds and count ticks; the socket test sends from inside a modal form and
 * lets the notifier end it.
 */
#include "GuiTest.h"

using vantrel::test::GuiTest;

namespace {

class TimerTest : public GuiTest {};

TEST_F(TimerTest, ADisabledTimerOrIntervalZeroNeverFires) {
    struct Case {
        unsigned Interval;
        bool Enabled;
        bool Fires;
    };
    for (const Case& c : {Case{0, true, false}, Case{10, false, false}, Case{10, true, true}}) {
        TTimer timer(nullptr);
        int ticks = 0;
        timer.OnTimer = [&](TObject*) { ++ticks; };
        timer.SetEnabled(c.Enabled);
        timer.SetInterval(c.Interval);
        Application->PumpFor(60);
        EXPECT_EQ(ticks > 0, c.Fires) << c.Interval << " " << c.Enabled;
    }
}

TEST_F(TimerTest, SettingIntervalOrEnabledRestartsTheCount) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetInterval(150);
    for (int i = 0; i < 4; ++i) {
        Application->PumpFor(60);
        // Even passes restart the count through SetEnabled, odd ones through SetInterval, each 60
        // ms after the last restart.
        if (i % 2)
            timer.SetInterval(150);
        else
            timer.SetEnabled(true);
    }
    EXPECT_EQ(ticks, 0);  // 240 ms passed, never 150 in one stretch
    Application->PumpFor(200);
    EXPECT_GE(ticks, 1);
}

TEST_F(TimerTest, SocketsAreServedInsideAModalLoop) {
    const vantrel::test::SocketPair pair;
    int received = 0;
    TSocketNotifier notifier(pair.Readable(), [&] {
        received += pair.Drain();
        Form->SetModalResult(mrOk);
    });
    // Sent once the modal loop is up, so ShowModal can return only if that loop serves the
    // notifier.
    ScriptedDialogs().QueueModal([&](TForm&) { ASSERT_TRUE(pair.Send()); });
    EXPECT_EQ(Form->ShowModal(), mrOk);
    EXPECT_EQ(received, 1);
}

}  // namespace
