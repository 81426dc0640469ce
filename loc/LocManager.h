#pragma once

// Retranslation after a change of language: subjects registered with the manager, and forms
// retranslated by object name.

#include <list>
#include <unordered_map>

class QWidget;

namespace loc {

// Anything that shows translated texts and must refresh them after a change of language
class Subject
{
public:
    virtual void translateMe() {}
    virtual ~Subject() = default;
};

// Calls translateMe of its subjects in registration order; owns none of them.
class Manager : public Subject
{
public:
    // Off at exit, so that windows destroyed then leave the lists alone
    bool eraseEnabled = true;

    // Registers once; a subject added after the first translation is translated at once.
    void add(Subject& subject);
    void erase(Subject* subject);
    void translateMe() override;

    bool contains(Subject* subject) const { return fIndex.contains(subject); }

private:
    std::list<Subject*> fSubjects;
    std::unordered_map<Subject*, std::list<Subject*>::iterator> fIndex;
    // Walks in progress (a subject may translate the manager again); while any runs, erased
    // entries are only emptied, so that no walk is left on a removed node.
    int fNWalks = 0;
    bool fHasEmptied = false;
    bool fTranslated = false;
};

extern Manager man;

void translateForm(QWidget* form);

// A Qt form retranslated by object names; T derives from its Qt widget class and Form<T>.
template <class T> class Form : public Subject
{
public:
    void translateMe() override
    {
        if (auto* me = dynamic_cast<T*>(this))
            translateForm(me);
    }
    ~Form() override { man.erase(this); }
};

} // namespace loc
