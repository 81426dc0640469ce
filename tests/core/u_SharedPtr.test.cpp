/*
 * Tests dumb::Sp, a reference-counting pointer whose targets derive from dumb::SpTarget and carry
 * their own counter. nDeleted counts destructor runs and is reset at the start of each test, so
 * each test can check that targets go exactly when their last reference does. Mixed puts the
 * counter base after a polymorphic base, checking that Sp works when the counter is not at the
 * start of the object.
 */
#include "core/u_SharedPtr.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int nDeleted = 0;

struct Plain : dumb::SpTarget
{
    int value = 0;
    ~Plain() { ++nDeleted; }
};

// The counter is not the first subobject here.
struct Other
{
    virtual ~Other() = default;
    std::string name = "other";
};
struct Mixed : Other, dumb::SpTarget
{
    ~Mixed() override { ++nDeleted; }
};

} // namespace

TEST(SharedPtr, CountsCopiesAndDeletesOnce)
{
    nDeleted = 0;
    {
        auto* p = new Plain;
        dumb::Sp<Plain> a(p);
        EXPECT_EQ(a.refCount(), 1);
        {
            dumb::Sp<Plain> b(a);
            dumb::Sp<Plain> c;
            c = b;
            // a, b and c share one counter: the copy construction and the copy assignment each
            // raise it.
            EXPECT_EQ(a.refCount(), 3);
            EXPECT_EQ(c.get(), p);
        }
        EXPECT_EQ(a.refCount(), 1);
        EXPECT_EQ(nDeleted, 0);
    }
    EXPECT_EQ(nDeleted, 1);
}

TEST(SharedPtr, MovesAndSelfAssignment)
{
    nDeleted = 0;
    {
        dumb::Sp<Mixed> a(new Mixed);
        auto* raw = a.get();
        auto& same = a;
        // Copy and move from the same object must leave the count at one and keep the target
        // alive.
        a = same;
        a = std::move(same);
        EXPECT_EQ(a.get(), raw);
        EXPECT_EQ(a.refCount(), 1);

        dumb::Sp<Mixed> b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(a.refCount(), 0);
        EXPECT_EQ(b.refCount(), 1);
        EXPECT_EQ(b->name, "other");

        dumb::Sp<Mixed> c(new Mixed);
        c = std::move(b); // c's first target goes
        EXPECT_EQ(nDeleted, 1);
        EXPECT_FALSE(b);
        EXPECT_EQ(c.get(), raw);
        EXPECT_EQ(c.refCount(), 1);
    }
    EXPECT_EQ(nDeleted, 2);
}

TEST(SharedPtr, ResetAndAssignRelease)
{
    nDeleted = 0;
    dumb::Sp<Plain> a(new Plain);
    dumb::Sp<Plain> b = a;
    a.reset(b.get()); // same target: raised before the old one is released
    EXPECT_EQ(b.refCount(), 2);

    auto* p = new Plain;
    dumb::Sp<Plain>::add(p); // a reference handed over below
    a.assignRelease(p);
    EXPECT_EQ(a.refCount(), 1);
    EXPECT_EQ(b.refCount(), 1);

    a.reset();
    b = nullptr;
    EXPECT_EQ(nDeleted, 2);
    dumb::Sp<Plain> none(nullptr);
    none.reset(nullptr);
    EXPECT_FALSE(none);
}

TEST(SharedPtrDeathTest, ReleaseBelowZeroTerminates)
{
    // The threadsafe style runs the death check in a freshly started copy of the test binary, not
    // in a fork of the current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A reference that was never raised: the release finds a zero counter.
    EXPECT_DEATH(
        {
            dumb::Sp<Plain> s;
            s.assignRelease(new Plain);
        },
        "");
}
