/*
 * Checks how components own and free each other, then how a pointer list treats its indexes and
 * that a lock can be entered twice by one thread. In the ownership test each component writes its
 * name to a shared log as it dies, so the log's order shows the order of freeing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Gui.h"

namespace {

// Records its own destruction in a shared log.
class Logged : public TComponent {
public:
    // The log is borrowed, so it must outlive every component that writes to it; the test declares
    // it before the owners for that reason.
    Logged(TComponent* owner, std::string name, std::vector<std::string>* log) : TComponent(owner), FLog(log) {
        SetName(std::move(name));
    }
    // Runs before the base destructor, so the name is still readable and an owner is logged before
    // what it owns.
    ~Logged() override { FLog->push_back(Name()); }

private:
    std::vector<std::string>* FLog;
};

TEST(Components, AnOwnerFreesWhatItOwnsLastCreatedFirst) {
    std::vector<std::string> log;
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* a = new Logged(owner.get(), "Edit1", &log);
    auto* b = new Logged(owner.get(), "Label1", &log);
    new Logged(a, "Inner", &log);  // owned by a: freed with it
    auto* c = new Logged(owner.get(), "Timer1", &log);
    c->SetTag(7);
    new Logged(owner.get(), "Panel1", &log);

    EXPECT_EQ(owner->ComponentCount(), 4);
    EXPECT_EQ(owner->FindComponent("LABEL1"), b);
    EXPECT_EQ(owner->FindComponent("missing"), nullptr);
    EXPECT_EQ(c->ComponentIndex(), 2);
    EXPECT_EQ(c->Tag(), 7);

    b->Free();  // freed early: it leaves its owner's list and is not freed twice
    EXPECT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(c->ComponentIndex(), 1);

    auto other = std::make_unique<TComponent>(nullptr);
    other->InsertComponent(c);  // moves to another owner
    EXPECT_EQ(c->Owner(), other.get());
    EXPECT_EQ(owner->ComponentCount(), 2);

    owner.reset();
    // Of the four, Label1 went early and Timer1 moved away. Panel1, created last, goes first, then
    // Edit1 with its Inner.
    EXPECT_EQ(log, (std::vector<std::string>{"Label1", "Panel1", "Edit1", "Inner"}));
    other.reset();
    EXPECT_EQ(log.back(), "Timer1");
}

TEST(Components, PointerListsRefuseIndexesOutsideThem) {
    int x = 1, y = 2, z = 3;
    TList list;
    list.Add(&x);
    list.Add(nullptr);
    list.Add(&y);
    list.Insert(0, &z);
    // The list is now z, x, null, y. Removing x returns its index 1, and Pack drops the null,
    // leaving z and y.
    EXPECT_EQ(list.IndexOf(&y), 3);
    EXPECT_EQ(list.Remove(&x), 1);
    EXPECT_EQ(list.Remove(&x), -1);
    list.Pack();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.First(), &z);
    EXPECT_EQ(list.Last(), &y);
    EXPECT_THROW(list.Items(2), EListError);
    EXPECT_THROW(list.Insert(3, &x), EListError);
    list.Clear();
    EXPECT_THROW(list.First(), EListError);

    TCriticalSection lock;
    lock.Enter();
    lock.Enter();  // the owning thread may enter again
    lock.Leave();
    lock.Leave();
}

}  // namespace
