// The steps that have a device upload a list for the monitor pages (the system log, an Add to the
// AP list, a Delete from a list) end within their own time, counted from the request, whatever
// the device does: answers late and never uploads, or never answers. The settings stand high, so
// that no step may take them for its time.
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "Timer.h"

namespace {

using vantrel::test::DeviceFixture;

const char* const Mac = "001122334455";

class StepTimes : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        Device = &AddDevice(Mac);
        Row = Form->AddRow(Mac);
        ForceDirectories(Dir.File("Config/Temp"));
        Form->QumpSetTimeout = 1000;    // 10 s: the request of an Add or a Delete waits 15 s
        Form->ConfigUploadTime = 6000;  // 60 s: the log's request
        Form->TimingTolerance = 500;
    }

    // Runs the step as the monitor pages queue it (no ticks of its own) and gives the seconds it
    // held the queue; a step still running at cutAfter seconds is ended there and fails the test.
    double Run(uint8_t type, const std::vector<std::string>& args, int cutAfter) {
        SetDeviceStatus(Row, ".....");
        CommandQueue1->AddCommandArgs(type, Row, 0, args);
        bool cut = false;
        TTimer watchdog(nullptr);
        watchdog.SetInterval(static_cast<unsigned>(cutAfter) * 1000);
        watchdog.OnTimer = [&cut, &watchdog](TObject*) {
            watchdog.SetEnabled(false);
            cut = true;
            CommandQueue1->Clear();
        };
        watchdog.SetEnabled(true);
        const uint64_t start = GetTickCount64();
        // The run ends with its last step; the step's hold on the device is waited for here.
        CommandQueue1->Run();
        vantrel::test::PumpUntil([] { return !CommandQueue1->IsBlocked(); },
                                 static_cast<unsigned>(cutAfter + 5) * 1000);
        const double took = static_cast<double>(GetTickCount64() - start) / 1000.0;
        EXPECT_FALSE(cut) << "the step still held the queue after " << cutAfter << " s";
        return took;
    }

    std::string Temp(const std::string& name) const { return Dir.File("Config/Temp/" + name); }

    apsim::Device* Device = nullptr;
    TListItem* Row = nullptr;
};

TEST_F(StepTimes, EachStepEndsWithinItsOwnTime) {
    const struct {
        const char* What;
        uint8_t Type;
        std::vector<std::string> Args;
        unsigned LateMs;  // 0: the device never answers; else it answers then and never uploads
        double Seconds;   // the step's own time
        int CutAfter;     // before the time the step took when it waited from the answer on
        const char* Log;
    } cases[] = {
        {"the log, never answered", CmdPutSystemLog, {"", "1", "1", "1", Temp("Log")}, 0, 15, 24, nullptr},
        {"an Add, answered late",
         CmdAddRogueAP,
         {"", "1", Temp("addfromrougeap"), Temp("addtoroguelist")},
         14000,
         20,
         28,
         "001122334455 Add Rogue AP failed: the device's upload did not arrive."},
        {"a Delete, answered late",
         CmdDeleteAPListEntry,
         {"", "1", Temp("delfromaplist")},
         13000,
         15,
         23,
         "001122334455 Delete from AP List failed: the device's upload did not arrive."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        Form->MO_ActionMessage->Items()->Clear();
        apsim::DeviceSettings& device = Device->Settings();
        device.Mode = c.LateMs > 0 ? apsim::Behaviour::Late : apsim::Behaviour::Silent;
        device.LateMs = c.LateMs;
        device.UploadAfterMs = 600000;  // an upload the step never sees
        const double took = Run(c.Type, c.Args, c.CutAfter);
        EXPECT_GE(took, c.Seconds - 0.1);  // it waited for the upload as long as it may
        EXPECT_LT(took, c.Seconds + 6);
        EXPECT_EQ(GetDeviceStatus(Row), "No Response!");
        if (c.Log) {
            EXPECT_EQ(Form->Log(), std::vector<std::string>{c.Log});
        }
        // The request waits for its answer no longer than its step.
        EXPECT_TRUE(vantrel::test::PumpUntil([] { return CommandClient->PendingEx.empty(); }, 3000));
    }
}

}  // namespace
