#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ApProcess.h"
#include "QUMPTestSupport.h"

namespace {

using vantrel::test::Completion;
using vantrel::test::DiscoveryTable;

// A LAN of a few hundred devices in another process, whose replies to one discover arrive within
// 100 ms of each other: every reply reaches the handler.
TEST(QUMPDiscoveryScale, EveryReplyOfAFullLanArrives) {
    const char* program = std::getenv("VANTREL_APSIM");
    ASSERT_NE(program, nullptr);
    constexpr size_t Devices = 400;
    apsim::ApsimProcess lan(program, {"--generate", std::to_string(Devices), "--spread", "100"});
    SetQUMPAddress("127.0.0.1:" + std::to_string(lan.Port()));
    std::vector<Completion> calls;
    {
        KsQUMPClient client(nullptr);
        KsQUMPVarList vars(DiscoveryTable);
        client.SendRequest(
            "FFFFFFFFFFFF", "", &vars, QUMP_DISCOVER,
            [&](KsQUMPError* result, KsQUMPVarList* values) {
                calls.push_back(Completion{*result, *values, GetTickCount64()});
            },
            150);
        EXPECT_TRUE(
            vantrel::test::PumpUntil([&] { return !calls.empty() && calls.back().Result.Code == -1014; }, 60000));
    }
    SetQUMPAddress("");
    const std::string summary = lan.Stop();
    EXPECT_NE(summary.find("1 requests, " + std::to_string(Devices) + " replies"), std::string::npos) << summary;

    ASSERT_EQ(calls.size(), Devices + 1);
    std::set<std::string> macs;
    for (size_t i = 0; i < Devices; ++i) {
        EXPECT_EQ(calls[i].Result.Code, 0);
        macs.insert(calls[i].Sub(2));
    }
    EXPECT_EQ(macs.size(), Devices);
    const uint64_t span = calls[Devices - 1].At - calls[0].At;
    EXPECT_LT(span, 10000u);  // as they come, not one per tick of the client's timer
    std::printf("%zu replies of %zu received, first to last %llu ms\n", macs.size(), Devices,
                static_cast<unsigned long long>(span));
}

}  // namespace
