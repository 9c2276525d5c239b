// What the engine uses of the main window: the log line, the pumped delay and the defaults.
#include <gtest/gtest.h>

#include "ConfigEnvelope.h"
#include "EngineFixture.h"
#include "Timer.h"

namespace {

using vantrel::test::EngineFixture;
using MainWindow = EngineFixture;

TEST(LogPrefix, HundredthsOrMillisecondsInTheEngineeringView) {
    EXPECT_EQ(TMainFormBase::LogPrefix(9, 5, 7, 89, false), "09:05 07'08 ");
    // The milliseconds are padded to three digits, and the short form drops the last one: 89 gives
    // "089" here and "08" above.
    EXPECT_EQ(TMainFormBase::LogPrefix(9, 5, 7, 89, true), "09:05 07'089 ");
    // Cut and not rounded, since rounding 999 would give a third digit.
    EXPECT_EQ(TMainFormBase::LogPrefix(23, 59, 59, 999, false), "23:59 59'99 ");
    EXPECT_EQ(TMainFormBase::LogPrefix(0, 0, 0, 0, true), "00:00 00'000 ");
}

TEST_F(MainWindow, LogLinesAreAppendedAndSelected) {
    Form->AddActionMessage("first");
    Form->AddActionMessage("second");
    ASSERT_EQ(Form->MO_ActionMessage->Items()->Count(), 2);
    EXPECT_EQ(Form->MO_ActionMessage->ItemIndex(), 1);
    const std::string& line = Form->MO_ActionMessage->Items()->Strings(1);
    // The prefix takes 12 characters, so with "second" the line has 18. The clock cannot be
    // predicted, so the test checks length and separators.
    EXPECT_EQ(line.size(), std::string("hh:nn ss'cc second").size());
    EXPECT_EQ(line.substr(2, 1) + line.substr(5, 1) + line.substr(8, 1), ": '");
    EXPECT_EQ(Form->Log(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(MainWindow, AnUploadedConfigurationWithAWrongDigestIsLogged) {
    vantrel::test::TempDir dir;
    std::string damaged = EncipherConfigText("VNX-7350AP\r\nip=10.0.0.1\r\n");
    // Flipping bits of one byte is sure to change it, so the digest no longer fits the text.
    damaged[0] ^= 0x55;
    dir.Write("dev.RD", damaged);
    TConfig_Form editor(nullptr);
    TListBox box(nullptr);
    // A wrong digest is reported, yet the read still succeeds with 0.
    EXPECT_EQ(editor.ReadDeviceConfigLines(&box, dir.File("dev.RD")), 0);
    EXPECT_EQ(Form->Log(), std::vector<std::string>{"Configuration file digest mismatch: " + dir.File("dev.RD")});
}

TEST_F(MainWindow, DelayKeepsTheMessageLoopGoing) {
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(20);
    timer.OnTimer = [&](TObject*) { ++ticks; };
    uint64_t start = GetTickCount64();
    Delay(0);
    EXPECT_LT(GetTickCount64() - start, 5000u);  // returns, waiting for nothing
    start = GetTickCount64();
    // 25 ticks are 250 ms, time for about twelve firings of the 20 ms timer. Asking for five
    // leaves room for a slow machine.
    Delay(25);
    const uint64_t took = GetTickCount64() - start;
    EXPECT_GE(took, 250u);
    EXPECT_LT(took, 10000u);  // ten times the delay would be a second counted as a tick
    EXPECT_GE(ticks, 5);
}

TEST(MainFormDefaults, AsAfterAStartWithoutSettings) {
    TMainFormBase form(nullptr);
    // The constructor itself sets the global pointer. This is a plain TEST, so no fixture form
    // with other settings takes part.
    EXPECT_EQ(MainForm, &form);
    EXPECT_EQ(form.CurrentEditor, nullptr);
    // Times are in ticks of 10 ms, so 500 is five seconds.
    EXPECT_EQ(form.QumpSetTimeout, 500);
    EXPECT_EQ(form.RebootTime, 5000);
    EXPECT_EQ(form.ConfigUploadTime, 3000);
    EXPECT_EQ(form.ConfigDownloadTime, 3000);
    EXPECT_EQ(form.ConfigFlashUpdateTime, 6000);
    EXPECT_EQ(form.FWDownloadTime, 6000);
    EXPECT_EQ(form.FWFlashUpdateTime, 6000);
    EXPECT_EQ(form.TimingTolerance, 500);
    EXPECT_FALSE(form.EngineeringView);
    EXPECT_TRUE(form.ApplyReset);
    EXPECT_EQ(form.AccessPassword, "");
}

}  // namespace
