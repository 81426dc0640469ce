/*
 * Keeps a bounded list of popup links from oldest to newest, matching entries by obj(). push moves
 * an existing match to the end instead of duplicating it; otherwise it drops the oldest entries so
 * the list stays within MAX_SIZE. back picks the entry the back line should lead to, passing over
 * one equal to the popup on screen. extract removes an entry together with everything after it.
 * appendHistoryLink writes that place as a paragraph holding an arrow and a "phi:" link with its
 * index.
 */
#include "wiki/WikiHistory.h"

#include <algorithm>
#include <cstdio>

#include <QGuiApplication>
#include <QString>

#include "core/u_Qstrings.h"

std::optional<mywiki::History::Iterator> mywiki::History::findIt(const HistoryLink& link) const
{
    const auto obj = link.obj();
    auto it = std::find_if(fEntries.begin(), fEntries.end(),
                           [obj](const Entry& x) { return x->obj() == obj; });
    if (it == fEntries.end())
        return std::nullopt;
    return it;
}

void mywiki::History::push(const Entry& link)
{
    if (!link)
        return;
    // For entries A B C, pushing B gives A C B.
    if (auto it = findIt(*link)) {
        // The stored entry goes last; the entries after it move down by one.
        const auto i = *it - fEntries.cbegin();
        std::rotate(fEntries.begin() + i, fEntries.begin() + i + 1, fEntries.end());
        return;
    }
    // Trimming to MAX_SIZE - 1 before the push keeps the size at no more than MAX_SIZE.
    trimTo(MAX_SIZE - 1);
    fEntries.push_back(link);
}

mywiki::HistoryPlace mywiki::History::back(TinyOpt<HistoryLink> current) const
{
    const size_t n = fEntries.size();
    if (n == 0)
        return {};
    if (!current || fEntries.back()->obj() != current->obj())
        return {fEntries.back(), static_cast<unsigned>(n - 1)};
    // The most recent entry is the popup on screen: the back line leads to the one before.
    if (n == 1 || fEntries[n - 2]->obj() == current->obj())
        return {};
    // With entries A B and B on screen, the result is A at index 0.
    return {fEntries[n - 2], static_cast<unsigned>(n - 2)};
}

mywiki::History::Entry mywiki::History::extract(unsigned index)
{
    if (index >= fEntries.size())
        return {};
    Entry r = std::move(fEntries[index]);
    // The entry and all later ones go: with five entries, extract(2) returns entry 2 and leaves
    // two.
    fEntries.resize(index);
    return r;
}

void mywiki::History::trimTo(size_t n)
{
    // The oldest entries at the front are erased, so the newest n remain.
    if (fEntries.size() > n)
        fEntries.erase(fEntries.begin(), fEntries.end() - n);
}

void mywiki::appendHistoryLink(QString& html, const HistoryPlace& place)
{
    if (!place.link)
        return;
    html += "<p>";
    html += (QGuiApplication::layoutDirection() == Qt::RightToLeft) ? u"&rlm;▶▶▶" : u"◀◀◀";
    // Eighty bytes hold the fixed markup plus up to ten digits of the index.
    char open[80];
    std::snprintf(open, sizeof(open), "&nbsp;<small><a href='phi:%u' class='popdark'>",
                  place.index);
    html += open;
    str::append(html, std::u8string_view(place.link->header()));
    html += "</a></small>";
}
