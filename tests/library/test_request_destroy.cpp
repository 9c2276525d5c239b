// Destroying bound requests while their runs are still pending: the destructor waits for the
// runs' completions, at most 6 s, and completions after that are dropped.
#include <gtest/gtest.h>

#include "ComCtrls.h"
#include "KsQUMPRequest2Edits.h"
#include "RequestTestSupport.h"

namespace {

using vantrel::test::DiscoveryTable;
using vantrel::test::PumpUntil;
using vantrel::test::RequestFixture;

// Its results use its own member, so it must not see completions once it is gone.
class Counting : public KsQUMPRequest2Controls {
public:
    using KsQUMPRequest2Controls::KsQUMPRequest2Controls;
    void ProcessResult(int) override { Results->push_back(Request.Vars.Var(0)->SubList->Item(2)->Value); }
    void EndExecute(int) override { ++Ends; }
    std::unique_ptr<std::vector<std::string>> Results = std::make_unique<std::vector<std::string>>();
    int Ends = 0;
};

using DestroyedRequest = RequestFixture;

TEST_F(DestroyedRequest, DestructionEndsWithThePendingRun) {
    AddModel("001122330001", "VNX-7350AP", 1000);  // answers during the destructor's wait
    auto r = std::make_unique<Counting>(Form);
    r->Request.Vars.Append(DiscoveryTable);
    r->Request.Timeout = 150;
    r->Execute(1);
    const uint64_t start = GetTickCount64();
    r.reset();
    const uint64_t elapsed = GetTickCount64() - start;
    EXPECT_GE(elapsed, 1450u);
    EXPECT_LT(elapsed, 5500u);  // at its time-out, before the destructor's 6 s
}

TEST_F(DestroyedRequest, ListViewGetsTheRepliesOfTheDestructorsWait) {
    AddModel("001122330001", "VNX-7350AP", 100);
    auto* view = Add<TListView>();
    auto r = std::make_unique<KsQUMPRequest2EditsRepeat>(Form);
    r->Request.Vars.Append(DiscoveryTable);
    r->Request.Timeout = 30;
    r->AttachListView(view);
    r->Execute(1);
    r.reset();
    ASSERT_EQ(view->Items()->Count(), 1);
    EXPECT_EQ(view->Items()->Item(0)->SubItems()->Strings(1), "001122330001");
    EXPECT_FALSE(view->OnSelectItem);
}

TEST_F(DestroyedRequest, CompletionsAfterTheWaitAreDropped) {
    AddModel("001122330001", "VNX-7350AP", 9000);  // answers after the wait, before the time-out
    auto* view = Add<TListView>();
    auto edits = std::make_unique<KsQUMPRequest2Edits>(Form);
    edits->Request.Vars.Append(DiscoveryTable);
    edits->Request.Timeout = 1200;
    edits->AttachListView(view);
    edits->Execute(1);

    const uint64_t start = GetTickCount64();
    edits.reset();
    const uint64_t elapsed = GetTickCount64() - start;
    EXPECT_GE(elapsed, 6000u);
    EXPECT_LT(elapsed, 9000u);  // gave up before the answer came

    ASSERT_TRUE(PumpUntil([this] { return Client->Pending.empty(); }, 30000));
    EXPECT_EQ(view->Items()->Count(), 0);
}

}  // namespace
