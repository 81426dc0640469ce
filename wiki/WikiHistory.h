#pragma once

// The popup history: the popups the user opened, so that each popup can offer a back line to
// the one before. It keeps links, not pages: reopening an entry follows its link again, which
// builds the page anew in the current language.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/u_TinyOpt.h"
#include "wiki/WikiLink.h"

class QString;

namespace mywiki {

// Oldest entry first; no entry is null and no two entries show the same object.
class History
{
public:
    using Entry = std::shared_ptr<HistoryLink const>;
    using Iterator = std::vector<Entry>::const_iterator;

    static constexpr size_t MAX_SIZE = 100;

    // Records a popup being shown. Its object moves to the most recent place, keeping the
    // link it was first recorded with; a null link is ignored.
    void push(const Entry& link);
    // Where the back line of the popup showing current leads; no link when nowhere.
    HistoryPlace back(TinyOpt<HistoryLink> current) const;
    // Takes entry index out for reopening, and every newer entry with it; null when there is
    // no such entry.
    Entry extract(unsigned index);
    // Keeps only the n most recent entries.
    void trimTo(size_t n);
    // The entry of the link's object.
    std::optional<Iterator> findIt(const HistoryLink& link) const;

    size_t size() const { return fEntries.size(); }
    bool empty() const { return fEntries.empty(); }
    const Entry& operator[](size_t i) const { return fEntries[i]; }

private:
    std::vector<Entry> fEntries;
};

// The back line of a popup: arrows pointing back and the header of the entry as a link.
void appendHistoryLink(QString& html, const HistoryPlace& place);

} // namespace mywiki
