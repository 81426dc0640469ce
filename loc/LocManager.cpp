#include "loc/LocManager.h"

loc::Manager loc::man;

void loc::Manager::add(Subject& subject)
{
    auto [where, isNew] = fIndex.try_emplace(&subject);
    if (!isNew)
        return;
    where->second = fSubjects.insert(fSubjects.end(), &subject);
    if (fTranslated)
        subject.translateMe();
}

void loc::Manager::erase(Subject* subject)
{
    if (!eraseEnabled)
        return;
    auto where = fIndex.find(subject);
    if (where == fIndex.end())
        return;
    if (fNWalks > 0) {
        *where->second = nullptr;
        fHasEmptied = true;
    } else {
        fSubjects.erase(where->second);
    }
    fIndex.erase(where);
}

void loc::Manager::translateMe()
{
    // A subject may erase itself or any other subject, even destroy it, while it translates:
    // erased entries stay in the list, empty, until the last walk ends.
    ++fNWalks;
    for (auto*& subject : fSubjects)
        if (subject)
            subject->translateMe();
    --fNWalks;
    if (fNWalks == 0 && fHasEmptied) {
        fSubjects.remove(nullptr);
        fHasEmptied = false;
    }
    fTranslated = true;
}
