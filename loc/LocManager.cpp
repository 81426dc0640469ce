#include "loc/LocManager.h"

loc::Manager loc::man;

void loc::Manager::add(Subject& subject)
{
    auto [where, isNew] = index.try_emplace(&subject);
    if (!isNew)
        return;
    where->second = subjects.insert(subjects.end(), &subject);
    if (translated)
        subject.translateMe();
}

void loc::Manager::erase(Subject* subject)
{
    if (!eraseEnabled)
        return;
    auto where = index.find(subject);
    if (where == index.end())
        return;
    if (nWalks > 0) {
        *where->second = nullptr;
        hasEmptied = true;
    } else {
        subjects.erase(where->second);
    }
    index.erase(where);
}

void loc::Manager::translateMe()
{
    // A subject may erase itself or any other subject, even destroy it, while it translates:
    // erased entries stay in the list, empty, until the last walk ends.
    ++nWalks;
    for (auto*& subject : subjects)
        if (subject)
            subject->translateMe();
    --nWalks;
    if (nWalks == 0 && hasEmptied) {
        subjects.remove(nullptr);
        hasEmptied = false;
    }
    translated = true;
}
