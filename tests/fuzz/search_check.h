#pragma once

// What both search targets hold of any reply, whatever the text typed or pasted.

#include <QString>

#include <cstdlib>

#include "uc/UcComplete.h"
#include "uc/request.h"

namespace fuzz {

inline void prepareSearch()
{
    uc::completeData();
    uc::ensureEmojiSearch();
}

inline void checkSearch(const QString& text)
{
    const uc::MultiResult r = uc::doSearch(text);
    if (r.err != uc::SearchError::OK && !r.groups.empty())
        std::abort();
    for (const auto& group : r.groups) {
        for (const auto& line : group.lines) {
            if (line.type == uc::CpType::LIBNODE ? !line.node : line.code > 0x10FFFF)
                std::abort();
            if (line.type == uc::CpType::EXISTING && !line.cp)
                std::abort();
        }
    }
}

} // namespace fuzz
