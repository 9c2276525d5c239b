#include <gtest/gtest.h>

#include "QUMPTestSupport.h"

namespace {

using apsim::Behaviour;
using vantrel::test::QUMPFixture;

const _QUMPVar VersionTable[] = {
    {12, "Version", QUMP_DISPLAYSTR, QUMP_READONLY, nullptr, nullptr, nullptr},
    {0, nullptr, 0, 0, nullptr, nullptr, nullptr},
};

using QUMPClientDestroy = QUMPFixture;

// The destructor lets replies in flight complete their requests, for at most 6 s, and then drops
// what is left without a call.
TEST_F(QUMPClientDestroy, WaitsForReplyInFlight) {
    apsim::Device& device = AddDevice("001122334455", Behaviour::Late);
    device.Settings().LateMs = 1000;
    KsQUMPVarList vars(VersionTable);
    Client->SendRequest("001122334455", "", &vars, QUMP_GET, Recorder(), 1);
    const uint64_t start = GetTickCount64();
    Client.reset();
    const uint64_t took = GetTickCount64() - start;
    ASSERT_EQ(Calls.size(), 1u);  // the time-out no longer completes anything: the reply does
    EXPECT_EQ(Calls[0].Result.Code, 0);
    EXPECT_GE(took, 900u);
    EXPECT_LT(took, 5500u);  // at the reply, before the 6 s the destructor would wait
}

TEST_F(QUMPClientDestroy, GivesUpAfterSixSecondsWithoutCallingTheHandler) {
    AddDevice("001122334455", Behaviour::Silent);
    KsQUMPVarList vars(VersionTable);
    Client->SendRequest("001122334455", "", &vars, QUMP_GET, Recorder(), 1);
    const uint64_t start = GetTickCount64();
    Client.reset();
    const uint64_t took = GetTickCount64() - start;
    EXPECT_TRUE(Calls.empty());
    EXPECT_GE(took, 6000u);
    EXPECT_LT(took, 11000u);  // once, not again for the extended list
}

}  // namespace
