/*
 * Checks a single request object: how its filter expressions expand and evaluate, and how its
 * blocking and asynchronous runs end. The expression tests need no device, because they write
 * values straight into the request's variables and then expand references to them. The other
 * fixture tests send to simulated devices through the shared client, whose pending records drive
 * completion. A blocking call waits for its answer or its timeout and reports failure by an
 * exception whose HelpContext is the result code. Asynchronous calls return at once and deliver to
 * a handler while the test pumps events.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "KsQUMPRequest.h"
#include "RequestTestSupport.h"
#include "SysUtils.h"

namespace {

using vantrel::test::DiscoveryTable;
using vantrel::test::PumpUntil;
using vantrel::test::RequestFixture;

const _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {251, "Device Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

const _OptionItem ModePairs[] = {{1, "Access Point"}, {2, "Bridge"}, {0, nullptr}};
KsOptionList ModeOptions(ModePairs, KsOptionList::Numeric, false);

// One variable of every kind that a filter may reference, after the discovery variable.
const _QUMPVar KindsTable[] = {
    {0, "Discovery", 0, QUMP_READONLY, nullptr, &vantrel::test::DiscoveryVarList, nullptr},
    {20, "Enabled", QUMP_BOOL8, QUMP_READWRITE, nullptr, nullptr, "true"},
    {21, "Count", QUMP_INT16, QUMP_READWRITE, nullptr, nullptr, "-12"},
    {22, "Uptime", QUMP_TIMETICKS, QUMP_READONLY, nullptr, nullptr, "1 day 1:00:00.00"},
    {23, "Clock", QUMP_DATETIME, QUMP_READONLY, nullptr, nullptr, "1900/01/01 06:00:00"},
    {24, "Name", QUMP_DISPLAYSTR, QUMP_READWRITE, nullptr, nullptr, "Lobby $0"},
    {25, "Mode", QUMP_UINT8, QUMP_READWRITE, &ModeOptions, nullptr, "Bridge"},
    {26, "Flag", QUMP_BOOL16, QUMP_READWRITE, nullptr, nullptr, "True"},
    {27, "Address", QUMP_IPADDRESS, QUMP_READWRITE, nullptr, nullptr, "10.0.0.1"},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

// Gives each test a fresh request with the variables of KindsTable, so $n in an expression is the
// row at index n and $0.m is item m of the discovery sub-list. The identifiers 20 to 27 play no
// part in references.
class Expressions : public ::testing::Test {
protected:
    Expressions() {
        Request.Vars.Append(KindsTable);
        SetModel("VNX-7350AP");
    }
    // Writes into the request's own copy of the sub-list, so the shared discovery table keeps its
    // empty values.
    void SetModel(const std::string& model) { Request.Vars.Var(0)->SubList->Item(1)->Value = model; }
    void SetDeviceName(const std::string& name) { Request.Vars.Var(0)->SubList->Item(6)->Value = name; }
    KsQUMPRequest Request;
};

// Numbers and booleans are inserted bare and other text in quotes. Time ticks become their count:
// one day and one hour is 8640000 + 360000 = 9000000. A date becomes days since 30 December 1899,
// so 1 January 1900 at 06:00 is 2.25. An empty text still yields a pair of quotes, which keeps the
// relation complete.
TEST_F(Expressions, ReferencesExpandByValueType) {
    const struct {
        const char* expr;
        bool quote;
        const char* expanded;
    } cases[] = {
        {"$0.1=VNX-7350AP", true, "\"VNX-7350AP\"=VNX-7350AP"},
        {"$.1", true, "\"VNX-7350AP\""},  // no digits count as 0
        {"$1", true, "1"},
        {"$7", true, "0"},  // only "true" exactly is true
        {"$2", false, "-12"},
        {"$3", true, "9000000"},
        {"$4", true, "2.25"},
        {"$5", true, "\"Lobby $0\""},  // the inserted text is not expanded again
        {"$6", true, "2"},             // display text mapped back to the device value
        {"$8", true, "\"10.0.0.1\""},
        {"x=$2", true, "x=-12"},  // a reference at the very end
        {"($1=1)&$2<>$0.2", true, "(1=1)&-12<>\"\""},
        {"no reference", false, "no reference"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Request.ExpandExpression(c.expr, c.quote, '$'), c.expanded) << c.expr;
    }
    Request.Vars.Var(6)->Value = "Repeater";  // not in the option list: unchanged
    EXPECT_EQ(Request.ExpandExpression("$6", true, '$'), "Repeater");
}

// KindsTable has indexes 0 to 8, so $9 is the first one outside. Numbers too large for an index
// must give the same error as any other bad index, not wrap round to a valid one. Text values need
// the quote argument: without it they are refused with -1017, while a number such as $2 expands
// either way.
TEST_F(Expressions, BadReferencesThrow) {
    const struct {
        const char* expr;
        bool quote;
        int code;
    } cases[] = {
        {"$9", true, -1016},                                                                   // beyond the list
        {"$0.7", true, -1016},                                                                 // beyond the sub-list
        {"$0.9", true, -1016},                                                                 //
        {"$2.0", true, -1016},                                                                 // no sub-list
        {"$99999999999", true, -1016}, {"$0.99999999999", true, -1016}, {"$5", false, -1017},  // text without quotes
        {"$0.1", false, -1017},        {"$8=10.0.0.1", false, -1017},
    };
    for (const auto& c : cases) {
        try {
            Request.ExpandExpression(c.expr, c.quote, '$');
            ADD_FAILURE() << c.expr << " expanded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, c.code) << c.expr;
            // The two codes in the table each have one fixed message, so the expected text can be
            // chosen from the code.
            EXPECT_EQ(e.Message, c.code == -1016 ? "(KsQUMP) Bad QUMP response variable index in the expression!"
                                                 : "(KsQUMP) Bad QUMP syntax in the expression!");
        }
    }
    // A date that cannot be parsed is not turned into one of the request's own codes: the
    // conversion error passes through unchanged.
    Request.Vars.Var(4)->Value = "yesterday";
    EXPECT_THROW(Request.ExpandExpression("$4", true, '$'), EConvertError);
}

// The comparison is exact in case and in trailing blanks. A model text comes from a device, so it
// must not change the structure of the expression. Pasted in as it is, x"="x"|" would give
// "x"="x"|""=VNX-7350AP, which is true through its first relation, yet the filter has to reject
// it.
TEST_F(Expressions, ModelFilter) {
    const std::string filter = "$0.1=VNX-7350AP";
    const struct {
        const char* model;
        bool passes;
    } cases[] = {
        {"VNX-7350AP", true},
        {"VNX-7450AP", false},
        {"vnx-7350ap", false},
        {"VNX-7350AP ", false},
        {"NOW", false},
        // Texts that would end the quoted span or split the relation inside the value.
        {"VNX-7350AP\"<>\"", false},
        {"VNX-7350AP\"|\"", false},
        {"x\"=\"x\"|\"", false},
        {"a<>b", false},
        {"a>", false},
        {"<>x", false},
        {"\"", false},
    };
    for (const auto& c : cases) {
        SetModel(c.model);
        EXPECT_EQ(Request.CheckFilterExpression(filter), c.passes) << c.model;
        // MatchesFilter takes the expression from the Filter field and must agree with the direct
        // call for each model.
        Request.Filter = filter;
        EXPECT_EQ(Request.MatchesFilter(), c.passes) << c.model;
    }
}

TEST_F(Expressions, FilterEdges) {
    // Grouping characters inside the first quoted value are protected.
    SetDeviceName("AP (a|b)&!");
    EXPECT_TRUE(Request.CheckFilterExpression("$0.6=AP (a|b)&!"));
    EXPECT_TRUE(Request.CheckFilterExpression("$0.1=VNX-7350AP&$1=1"));
    // $7 holds "True", which expands to 0, so the second relation is 0=1 and the whole conjunction
    // fails although the model matches.
    EXPECT_FALSE(Request.CheckFilterExpression("$0.1=VNX-7350AP&$7=1"));

    // An empty filter accepts anything without evaluating.
    KsQUMPRequest empty;
    EXPECT_TRUE(empty.CheckFilterExpression(""));
    EXPECT_TRUE(empty.MatchesFilter());

    // Failures of the evaluator and of the references propagate.
    const struct {
        const char* filter;
        int code;
    } failures[] = {{"$0.1", -1}, {"$0.8=x", -1016}};
    // "$0.1" expands well but leaves a lone value without a relation, which the evaluator refuses
    // with -1. "$0.8=x" fails earlier, during expansion.
    for (const auto& f : failures) {
        try {
            Request.CheckFilterExpression(f.filter);
            ADD_FAILURE() << f.filter;
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, f.code) << f.filter;
        }
    }
}

// The default device is copied when the request is constructed, so changing the global afterwards
// has no effect until ResetDevice reads it again. The last line resets the global, because it
// outlives this test.
TEST(Request, StartsWithTheDefaultDevice) {
    DefaultQUMPDevice = {"001122334455", "pw"};
    KsQUMPRequest request;
    DefaultQUMPDevice = {"FFFFFFFFFFFF", ""};
    EXPECT_EQ(request.Device.Mac, "001122334455");
    EXPECT_EQ(request.Device.Password, "pw");
    EXPECT_EQ(request.Timeout, 100);
    EXPECT_EQ(request.LastResult.Code, 0);
    EXPECT_EQ(request.LastResult.Message, "(KsQUMP) Ok!");
    request.ResetDevice();
    EXPECT_EQ(request.Device.Mac, "FFFFFFFFFFFF");
    EXPECT_EQ(request.Device.Password, "");
    DefaultQUMPDevice = {};
}

using BlockingRequest = RequestFixture;

// The third arguments 120, 0 and 60 make the devices answer in another order than they were added,
// so the expected order is second, third, first. Discover(true) sends and gives the first answer;
// Discover(false) gives the next one, until false ends the run.
TEST_F(BlockingRequest, DiscoverHandsOutAnswersInArrivalOrder) {
    AddModel("001122330001", "VNX-7350AP", 120);
    AddModel("001122330002", "VNX-7350AP", 0);
    AddModel("001122330003", "VNX-7450AP", 60);
    KsQUMPRequest request;
    request.Vars.Append(DiscoveryTable);
    request.Vars.Name = "Discovery Table";
    request.Timeout = 30;

    const uint64_t start = GetTickCount64();
    std::vector<std::string> macs;
    for (bool more = request.Discover(true); more; more = request.Discover(false)) {
        macs.push_back(request.Vars.Var(0)->SubList->Item(2)->Value);
        // Each answer replaces the variables but must keep the name that the caller gave the list.
        EXPECT_EQ(request.Vars.Name, "Discovery Table");
    }
    // The timeout counts in units of 10 ms, so 30 is 300 ms. A discover cannot know how many
    // devices will answer, so it runs for the full time even when the answers are in.
    EXPECT_GE(GetTickCount64() - start, 300u);
    EXPECT_EQ(macs, (std::vector<std::string>{"001122330002", "001122330003", "001122330001"}));
    EXPECT_EQ(request.Vars.Var(0)->SubList->Item(1)->Value, "VNX-7350AP");  // the last handed out
    EXPECT_FALSE(request.Discover(false));
    EXPECT_FALSE(request.Busy);
    // The timeout is the normal end of a discover: it is left in LastResult and not thrown.
    EXPECT_EQ(request.LastResult.Code, -1014);

    // The next run starts afresh.
    Sim->DeviceAt(0).Settings().Mode = apsim::Behaviour::Silent;
    Sim->DeviceAt(2).Settings().Mode = apsim::Behaviour::Silent;
    // Only the second device still answers. Answers left over from the first run would show up
    // here as a wrong address or as a further result.
    ASSERT_TRUE(request.Discover(true));
    EXPECT_EQ(request.Vars.Var(0)->SubList->Item(2)->Value, "001122330002");
    EXPECT_FALSE(request.Discover(false));
}

TEST_F(BlockingRequest, DiscoverWithoutAnswerEndsAtItsTimeout) {
    KsQUMPRequest request;
    request.Vars.Append(DiscoveryTable);
    request.Timeout = 25;
    const uint64_t start = GetTickCount64();
    EXPECT_FALSE(request.Discover(true));
    const uint64_t elapsed = GetTickCount64() - start;
    EXPECT_GE(elapsed, 250u);
    EXPECT_LT(elapsed, 10000u);
}

// One device serves all the cases and only its mode changes. A get has a single addressee, so an
// answer ends it at once, even one that reports an error; only silence uses up the timeout.
TEST_F(BlockingRequest, GetEndsWithTheDevicesAnswer) {
    const struct {
        apsim::Behaviour mode;
        const char* password;
        int code;
        const char* message;
    } cases[] = {
        {apsim::Behaviour::Normal, "s3cret", 0, nullptr},
        {apsim::Behaviour::Normal, "wrong", -1011, "(KsQUMP) Password Error!"},
        {apsim::Behaviour::Silent, "s3cret", -1014, "(KsQUMP) Timeout!"},
    };
    AddDevice("001122334455", apsim::Behaviour::Normal, "s3cret");
    for (const auto& c : cases) {
        Sim->DeviceAt(0).Settings().Mode = c.mode;
        KsQUMPRequest request;
        request.Device = {"001122334455", c.password};
        request.Vars.Append(VersionTable);
        request.Timeout = 50;
        const uint64_t start = GetTickCount64();
        if (c.code == 0) {
            request.Get();
            EXPECT_EQ(request.Vars.Var(0)->Value, "V2.50us");
            EXPECT_EQ(request.Vars.Var(1)->Value, "AP 4455");
        } else {
            try {
                request.Get();
                ADD_FAILURE() << c.message;
            } catch (const Exception& e) {
                EXPECT_EQ(e.HelpContext, c.code);
                EXPECT_EQ(e.Message, c.message);
            }
            EXPECT_EQ(request.LastResult.Code, c.code);
        }
        const uint64_t elapsed = GetTickCount64() - start;
        // The two sides must be equal: 500 ms or more have passed exactly when the case is the
        // timeout, so a wrong password that waited for the timeout would fail here too.
        EXPECT_EQ(elapsed >= 500u, c.code == -1014) << elapsed;
        EXPECT_FALSE(request.Busy);
    }
}

// The client drops its records (as its destruction does): the wait still ends, by waiting for
// events rather than spinning.
TEST_F(BlockingRequest, WaitEndsAfterTheTimeoutWhenTheClientDropsTheRequest) {
    AddDevice("001122334455", apsim::Behaviour::Silent);
    KsQUMPRequest request;
    request.Device = {"001122334455", ""};
    request.Vars.Append(VersionTable);
    request.Timeout = 10;
    // Posted before Get, so it runs inside Get's own wait, once the request has been sent and
    // recorded. After that the client has no record left that could complete the request.
    Application->Post([this] { Client->Pending.clear(); });
    const uint64_t start = GetTickCount64();
    const std::clock_t cpuStart = std::clock();
    try {
        request.Get();
        ADD_FAILURE() << "Get returned";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -1014);
        EXPECT_EQ(e.Message, "(KsQUMP) Timeout!");
    }
    const uint64_t elapsed = GetTickCount64() - start;
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    EXPECT_GE(elapsed, 100u);
    EXPECT_LT(elapsed, 10000u);
    // Processor time is compared with elapsed time: a loop that polls would use nearly all of it,
    // while a wait that sleeps until an event uses very little.
    EXPECT_LT(cpuMs, static_cast<double>(elapsed) / 2) << "the wait spins";
    // No completion came from the client, so the request itself has to fill in the result,
    // including the address it was waiting for.
    EXPECT_EQ(request.LastResult.Mac, "001122334455");
    EXPECT_FALSE(request.Busy);
}

// The address has ten digits instead of twelve, so the send throws after the run has begun. Lock
// and Busy must both be released on that path, or the second pass and later calls would be
// blocked.
TEST_F(BlockingRequest, ThrowingSendReleasesTheLock) {
    KsQUMPRequest request;
    request.Vars.Append(VersionTable);
    request.Device.Mac = "0011223344";
    for (int run = 0; run < 2; ++run) {
        try {
            // Discover returns a bool and Get nothing; the cast gives both branches of the
            // conditional the type void.
            run == 0 ? (void)request.Discover(true) : request.Get();
            ADD_FAILURE() << "no throw";
        } catch (const Exception& e) {
            EXPECT_EQ(e.HelpContext, -1010);
            EXPECT_EQ(e.Message, "(KsQUMP) Bad MAC address!");
        }
        bool free = false;
        // The probe needs a second thread, because a lock that lets its owner in again would look
        // free from this one. The join comes before the flag is read, so the threads do not race
        // for it.
        std::thread other([&] {
            free = request.Lock.TryEnter();
            if (free) request.Lock.Leave();
        });
        other.join();
        EXPECT_TRUE(free);
        EXPECT_FALSE(request.Busy);
    }
    EXPECT_THROW(request.DiscoverAsync(nullptr), Exception);
    EXPECT_TRUE(Client->Pending.empty());

    DefaultQUMPClient = nullptr;
    // Replaces the short address, so that the error reported next is the missing client and not
    // the address.
    request.ResetDevice();
    try {
        request.GetAsync(nullptr);
        ADD_FAILURE() << "sent without a client";
    } catch (const Exception& e) {
        EXPECT_EQ(e.HelpContext, -1008);
    }
}

TEST_F(BlockingRequest, AsynchronousRunsReachTheHandlerUntilTheRequestIsGone) {
    AddDevice("001122330001");
    AddDevice("001122330002");
    auto request = std::make_unique<KsQUMPRequest>();
    request->Vars.Append(DiscoveryTable);
    request->Timeout = 20;
    request->DiscoverAsync(Recorder());
    // Two answers and then the timeout, which reaches the handler as a call of its own and marks
    // the end of the run.
    ASSERT_TRUE(WaitForCalls(3, 2000));
    EXPECT_EQ(Calls[0].Result.Code, 0);
    EXPECT_EQ(Calls[1].Result.Code, 0);
    EXPECT_EQ(Calls[2].Result.Code, -1014);
    EXPECT_FALSE(request->Busy);
    // Results go straight to the handler, so nothing stays queued for a later Discover(false).
    EXPECT_TRUE(request->Results.empty());

    Calls.clear();
    request->Device.Mac = "001122330001";
    request->Vars.Clear();
    request->Vars.Append(VersionTable);
    request->GetAsync(Recorder());
    ASSERT_TRUE(WaitForCalls(1, 1000));
    EXPECT_EQ(Calls[0].Result.Code, 0);
    EXPECT_EQ(Calls[0].Values.Var(0)->Value, "V2.50us");

    // A completion after the request is gone is dropped.
    Calls.clear();
    request->GetAsync(Recorder());
    request->Device.Mac = "FFFFFFFFFFFF";
    request->DiscoverAsync(Recorder());
    request.reset();
    // The client still holds records of both runs after the request is destroyed. Waiting until
    // they are gone shows that their completions were processed, and only then does an empty Calls
    // prove that they were dropped.
    EXPECT_TRUE(PumpUntil([this] { return Client->Pending.empty(); }, 2000));
    EXPECT_TRUE(Calls.empty());
}

}  // namespace
