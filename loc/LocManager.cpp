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
    subjects.erase(where->second);
    index.erase(where);
}

void loc::Manager::translateMe()
{
    // Step past the node first: a subject may unregister itself while it translates
    for (auto it = subjects.begin(); it != subjects.end();) {
        auto* subject = *it++;
        if (subject)
            subject->translateMe();
    }
    translated = true;
}
