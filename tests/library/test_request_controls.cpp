/*
 * Checks the layer that runs a request for a form: it starts a command, passes accepted answers to
 * overridable steps, counts the runs still open and writes a log line to a control. Command 1
 * discovers and command 5 gets; Mode 1 returns at once and Mode 0 blocks. A recording subclass
 * notes the steps in order, and the tests pump events until PendingCount is 0 before they compare.
 * The count has to fall on each way out, failures included, or these waits would not end.
 */
#include <gtest/gtest.h>

#include <regex>

#include "ComCtrls.h"
#include "KsQUMPRequest2Controls.h"
#include "RequestTestSupport.h"
#include "StdCtrls.h"
#include "SysUtils.h"

namespace {

using vantrel::test::DiscoveryTable;
using vantrel::test::PumpUntil;
using vantrel::test::RequestFixture;

const _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// Writes down every step of a run.
class Recording : public KsQUMPRequest2Controls {
public:
    using KsQUMPRequest2Controls::KsQUMPRequest2Controls;
    void BeginExecute(int command) override { Steps.push_back("begin " + std::to_string(command)); }
    // A discovery variable has a sub-list, and its item 2, the MAC address, tells which device
    // answered; a plain variable is noted by its value. The step is noted before the optional
    // throw, so a failing handler still leaves its trace.
    void ProcessResult(int command) override {
        const KsQUMPVar* var = Request.Vars.Var(0);
        Steps.push_back("result " + std::to_string(command) + " " +
                        (var->SubList ? var->SubList->Item(2)->Value : var->Value));
        if (ThrowInResult) throw Exception("result failed");
    }
    void EndExecute(int command) override {
        Steps.push_back("end " + std::to_string(command));
        // Taken inside the step, to show that the run that is ending is still counted.
        CountsAtEnd.push_back(PendingCount);
        if (ThrowInEnd) throw Exception("end failed");
    }

    std::vector<std::string> Steps;
    std::vector<unsigned> CountsAtEnd;
    bool ThrowInResult = false;
    bool ThrowInEnd = false;
};

using Steps = std::vector<std::string>;

class ControlRequest : public RequestFixture {
protected:
    std::unique_ptr<Recording> Discovery(int timeout) {
        auto r = std::make_unique<Recording>(Form);
        r->Request.Vars.Append(DiscoveryTable);
        r->Request.Vars.Name = "Discovery Table";
        r->Request.Timeout = timeout;
        return r;
    }
    std::unique_ptr<Recording> Version(const std::string& mac, int timeout) {
        auto r = std::make_unique<Recording>(Form);
        r->Request.Vars.Append(VersionTable);
        r->Request.Vars.Name = "Version Table";
        r->Request.Device.Mac = mac;
        r->Request.Timeout = timeout;
        return r;
    }
    // Both head and list are pieces of a regular expression, so callers escape the parentheses of
    // "(KsQUMP)". The hour is two digits on a 12-hour clock, as in "Get:(KsQUMP)
    // Ok!Request:Version Table.Receive at 09:05:07 PM."
    static bool IsLogLine(const std::string& line, const std::string& head, const std::string& list) {
        return std::regex_match(
            line, std::regex(head + "Request:" + list + "\\.Receive at (0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (AM|PM)\\."));
    }
};

// Without an answer a discover still reaches its end step, because the timeout is its normal end.
// No result step may appear in between.
TEST_F(ControlRequest, AsynchronousDiscoverWithoutAnswer) {
    auto r = Discovery(20);
    EXPECT_EQ(r->Mode, 1);
    const uint64_t start = GetTickCount64();
    r->Execute(1);
    EXPECT_EQ(r->PendingCount, 1u);
    EXPECT_EQ(r->Steps, Steps{"begin 1"});
    ASSERT_TRUE(PumpUntil([&] { return r->PendingCount == 0; }, 2000));
    EXPECT_GE(GetTickCount64() - start, 200u);
    EXPECT_EQ(r->Steps, (Steps{"begin 1", "end 1"}));
}

// The two runs overlap on one request object. The single device answers both, hence two results,
// and each run has its own record in the client, so the first end must leave the second one
// pending.
TEST_F(ControlRequest, DiscoversBackToBackEndWithTheirOwnTimeouts) {
    AddDevice("001122330001");
    auto r = Discovery(20);
    r->Execute(1);
    EXPECT_EQ(r->PendingCount, 1u);
    r->Execute(1);
    EXPECT_EQ(r->PendingCount, 2u);
    ASSERT_TRUE(PumpUntil([&] { return r->PendingCount < 2; }, 2000));
    EXPECT_EQ(r->PendingCount, 1u);
    EXPECT_EQ(Client->Pending.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return r->PendingCount == 0; }, 2000));
    EXPECT_EQ(r->Steps,
              (Steps{"begin 1", "begin 1", "result 1 001122330001", "result 1 001122330001", "end 1", "end 1"}));
    // The first run ends while both are counted and the second while it is alone, so the count
    // drops after EndExecute and not before.
    EXPECT_EQ(r->CountsAtEnd, (std::vector<unsigned>{2, 1}));
}

// An answer reaches ProcessResult only if it carries no error and passes the filter. The other two
// are skipped silently and the run goes on to its full 300 ms.
TEST_F(ControlRequest, OnlyFilteredAnswersReachTheResults) {
    AddModel("001122330001", "VNX-7350AP");
    AddModel("001122330002", "VNX-7450AP");
    AddDevice("001122330003", apsim::Behaviour::Overrun);  // answers with an error
    auto r = Discovery(30);
    r->Request.Filter = "$0.1=VNX-7350AP";
    const uint64_t start = GetTickCount64();
    r->Execute(1);
    ASSERT_TRUE(PumpUntil([&] { return r->PendingCount == 0; }, 2000));
    EXPECT_GE(GetTickCount64() - start, 300u);  // the error answer ended nothing
    EXPECT_EQ(r->Steps, (Steps{"begin 1", "result 1 001122330001", "end 1"}));
}

TEST_F(ControlRequest, BlockingRunsLogOnceAtTheirEnd) {
    AddDevice("001122330001");
    AddDevice("001122330002");
    auto* memo = Add<TMemo>();
    auto r = Discovery(20);
    r->Mode = 0;
    r->SetLogControl(memo);
    r->Execute(1);
    EXPECT_EQ(r->PendingCount, 0u);
    // One begin, one result for each of the two devices, and one end. The log still gets a single
    // line, which reads Ok although a discover finishes by timeout.
    ASSERT_EQ(r->Steps.size(), 4u);
    EXPECT_EQ(r->Steps.back(), "end 1");
    ASSERT_EQ(memo->Lines()->Count(), 1);
    EXPECT_TRUE(IsLogLine(memo->Lines()->Strings(0), "Discover:\\(KsQUMP\\) Ok!", "Discovery Table"))
        << memo->Lines()->Strings(0);

    auto get = Version("001122330002", 10);
    get->Mode = 0;
    get->SetLogControl(memo);
    get->Execute(5);
    EXPECT_EQ(get->Steps, (Steps{"begin 5", "result 5 V2.50us", "end 5"}));
    ASSERT_EQ(memo->Lines()->Count(), 2);
    EXPECT_TRUE(IsLogLine(memo->Lines()->Strings(1), "Get:\\(KsQUMP\\) Ok!", "Version Table"));

    // A failed blocking get throws before any further step.
    Sim->DeviceAt(1).Settings().Mode = apsim::Behaviour::Silent;
    get->Steps.clear();
    try {
        get->Execute(5);
        ADD_FAILURE() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -1014);
    }
    // The exception leaves Execute before the end step and before the log, so the caller is the
    // one who has to report the failure.
    EXPECT_EQ(get->Steps, Steps{"begin 5"});
    EXPECT_EQ(memo->Lines()->Count(), 2);
}

// A timed-out get has no end step, unlike a discover. Its error goes to the log control if there
// is one, and to a message box otherwise, so it is not lost. Success without a control shows
// nothing. A rejected answer skips the result step but still ends the run and logs Ok, since the
// exchange itself worked.
TEST_F(ControlRequest, AsynchronousGetReportsItsOutcome) {
    AddDevice("001122330001");
    AddDevice("001122330002", apsim::Behaviour::Silent);
    const std::string exe = Application->ExeName();
    // The box caption is the last part of this path, "vantrelx". The name is global to the
    // process, so the old one is put back after the loop.
    Application->SetExeName("/opt/vantrel/vantrelx");
    const struct {
        const char* mac;
        bool statusBar;
        const char* filter;
        Steps steps;
        const char* status;  // the status text's head, or nullptr when it stays empty
        const char* box;     // the message box text, or nullptr for none
    } cases[] = {
        {"001122330001", true, "", {"begin 5", "result 5 V2.50us", "end 5"}, "Get:\\(KsQUMP\\) Ok!", nullptr},
        {"001122330001", false, "", {"begin 5", "result 5 V2.50us", "end 5"}, nullptr, nullptr},
        {"001122330001", true, "$0=2.40", {"begin 5", "end 5"}, "Get:\\(KsQUMP\\) Ok!", nullptr},
        {"001122330002", true, "", {"begin 5"}, "Get:\\(KsQUMP\\) Timeout!", nullptr},
        {"001122330002", false, "", {"begin 5"}, nullptr, "(KsQUMP) Timeout!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mac) + (c.statusBar ? " bar " : " ") + c.filter);
        // The recorded boxes are cleared for each case, so that the count below belongs to this
        // run alone.
        ScriptedDialogs().Reset();
        auto* bar = Add<TStatusBar>();
        auto r = Version(c.mac, 10);
        r->Request.Filter = c.filter;
        if (c.statusBar) r->SetLogControl(bar);
        r->Execute(5);
        ASSERT_TRUE(PumpUntil([&] { return r->PendingCount == 0; }, 2000));
        EXPECT_EQ(r->Steps, c.steps);
        if (c.status) {
            EXPECT_TRUE(IsLogLine(bar->SimpleText(), c.status, "Version Table")) << bar->SimpleText();
        } else {
            EXPECT_EQ(bar->SimpleText(), "");
        }
        const auto& boxes = ScriptedDialogs().Messages();
        ASSERT_EQ(boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes[0].Text, c.box);
            EXPECT_EQ(boxes[0].Caption, "vantrelx");
            EXPECT_EQ(boxes[0].Flags, MB_OK);
            EXPECT_EQ(boxes[0].Owner, Form);
        }
    }
    Application->SetExeName(exe);
}

TEST_F(ControlRequest, LogGoesWhereTheControlShowsText) {
    class LogMemo : public TMemo {
    public:
        using TMemo::TMemo;
    };
    auto r = Discovery(10);
    r->Log("ignored without a control");

    auto* memo = Add<LogMemo>();
    // A subclass of TMemo must be accepted like TMemo itself. A memo collects lines, while the
    // status texts below hold only the latest one.
    r->SetLogControl(memo);
    r->Log("one");
    r->Log("two");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(memo->Lines()->Strings(1), "two");

    auto* bar = Add<TStatusBar>();
    TStatusPanel* panel = bar->Panels()->Add();
    r->SetLogControl(bar);
    r->Log("one");
    r->Log("two");
    EXPECT_EQ(bar->SimpleText(), "two");
    r->SetLogControl(panel);
    r->Log("three");
    EXPECT_EQ(panel->Text(), "three");
    // Writing to a panel leaves the simple text of its bar as it was.
    EXPECT_EQ(bar->SimpleText(), "two");

    auto* edit = Add<TEdit>();
    r->SetLogControl(edit);
    r->Log("four");
    // An edit is not a log target: the text is dropped without an error, just as it is with no
    // control.
    EXPECT_EQ(edit->Text(), "");
    r->SetLogControl(nullptr);
    r->Log("five");
    EXPECT_EQ(memo->Lines()->Count(), 2);
}

TEST_F(ControlRequest, FailuresLeaveNoRunPending) {
    AddDevice("001122330001");
    // A send that throws.
    for (int command : {1, 5}) {
        auto r = Version("00112233", 10);
        try {
            r->Execute(command);
            ADD_FAILURE() << "no throw";
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, -1010);
        }
        EXPECT_EQ(r->PendingCount, 0u);
        EXPECT_EQ(r->Steps, Steps{"begin " + std::to_string(command)});
    }

    // Exceptions of the handlers go to the exception display.
    std::vector<std::string> shown;
    // Asynchronous steps run from the event loop, where no caller could catch an exception, so the
    // messages are collected through this hook. The three runs follow one another, which fixes
    // their order.
    Application->OnShowException = [&](const std::string& message) { shown.push_back(message); };
    auto get = Version("001122330001", 10);
    get->ThrowInResult = true;
    get->Execute(5);
    ASSERT_TRUE(PumpUntil([&] { return get->PendingCount == 0; }, 2000));
    auto discover = Discovery(10);
    discover->ThrowInEnd = true;
    discover->Execute(1);
    ASSERT_TRUE(PumpUntil([&] { return discover->PendingCount == 0; }, 2000));
    auto filtered = Discovery(10);
    // The bad index shows up only when an answer is filtered. That answer gives no result step,
    // but the run carries on to its timeout and its end step.
    filtered->Request.Filter = "$0.9=x";
    filtered->Execute(1);
    ASSERT_TRUE(PumpUntil([&] { return filtered->PendingCount == 0; }, 2000));
    EXPECT_EQ(shown, (std::vector<std::string>{"result failed", "end failed",
                                               "(KsQUMP) Bad QUMP response variable index in the expression!"}));
    EXPECT_EQ(filtered->Steps, (Steps{"begin 1", "end 1"}));
}

}  // namespace
