/*
 * Unit tests pin down how loc::Manager keeps and walks its registered subjects. A Logger appends
 * its name to a shared vector each time it is translated, so each test compares that vector
 * against the expected order of calls. The cases cover duplicate registration, adding before and
 * after the first translateMe, erasing unknown subjects or while eraseEnabled is cleared, subjects
 * that erase themselves or destroy a later subject mid-walk, and a Form that leaves the global
 * loc::man when destroyed.
 */
#include "loc/LocManager.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when translated
struct Logger : public loc::Subject
{
    // Held by reference, so each Logger must not outlive the vector it writes into.
    std::vector<std::string>& log;
    std::string name;
    Logger(std::vector<std::string>& aLog, std::string aName) : log(aLog), name(std::move(aName)) {}
    void translateMe() override { log.push_back(name); }
};

} // namespace

TEST(LocManager, CallsInRegistrationOrderOncePerSubject)
{
    std::vector<std::string> log;
    Logger a(log, "A"), b(log, "B");
    loc::Manager man;
    man.add(a);
    man.add(b);
    man.add(a); // no second entry
    man.translateMe();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));

    log.clear();
    man.erase(&a);
    // The manager was already translated once, so add both appends a and calls its translateMe
    // immediately.
    man.add(a); // re-added subjects go to the end, and are translated at once
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
    log.clear();
    man.translateMe();
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
}

TEST(LocManager, AddTranslatesOnlyAfterFirstTranslation)
{
    std::vector<std::string> log;
    Logger a(log, "A"), b(log, "B");
    loc::Manager man;
    man.add(a);
    EXPECT_TRUE(log.empty());
    man.translateMe(); // also with nothing registered this marks the manager translated
    man.add(b);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST(LocManager, EraseIgnoredForUnknownOrWhileDisabled)
{
    std::vector<std::string> log;
    Logger a(log, "A"), stranger(log, "X");
    loc::Manager man;
    man.add(a);
    man.erase(&stranger);
    // With eraseEnabled false the erase of a is ignored, so the walk still reaches a.
    man.eraseEnabled = false;
    man.erase(&a);
    man.translateMe();
    EXPECT_EQ(log, (std::vector<std::string>{"A"}));
}

TEST(LocManager, SubjectMayUnregisterItselfWhileTranslating)
{
    struct Quitter : public loc::Subject
    {
        loc::Manager* man;
        int count = 0;
        void translateMe() override
        {
            ++count;
            // Self-erasure mid-walk must not skip a: the second walk calls only a, giving log A, A
            // and count 1.
            man->erase(this);
        }
    };
    std::vector<std::string> log;
    loc::Manager man;
    Quitter q;
    q.man = &man;
    Logger a(log, "A");
    man.add(q);
    man.add(a);
    man.translateMe();
    man.translateMe();
    EXPECT_EQ(q.count, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "A"}));
}

TEST(LocManager, SubjectMayDestroyTheNextOneWhileTranslating)
{
    std::vector<std::string> log;
    loc::Manager man;
    struct Killer : public loc::Subject
    {
        loc::Manager* man;
        std::unique_ptr<Logger>* victim;
        void translateMe() override
        {
            man->erase(victim->get());
            // The entry is freed right after being unregistered, so the walk must not touch it and
            // must still reach last.
            victim->reset();
        }
    };
    auto next = std::make_unique<Logger>(log, "next");
    Logger last(log, "last");
    Killer killer;
    killer.man = &man;
    killer.victim = &next;
    man.add(killer);
    man.add(*next);
    man.add(last);
    man.translateMe();
    EXPECT_EQ(next, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
    // The removed entry is gone for good: a later walk neither calls nor counts it.
    log.clear();
    man.translateMe();
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
}

namespace {

class FmProbe : public QWidget, public loc::Form<FmProbe>
{
};

} // namespace

TEST(LocManager, FormUnregistersOnDestruction)
{
    auto* probe = new FmProbe;
    loc::Subject* subject = probe;
    loc::man.add(*probe);
    ASSERT_TRUE(loc::man.contains(subject));
    // Deletion runs the Form destructor, which is expected to unregister the object from loc::man.
    delete probe;
    EXPECT_FALSE(loc::man.contains(subject));
}
