// Arbitrary bytes typed or pasted into the search line, read as UTF-8 the way the
// clipboard and the line edit hand them over.

#include "uc/UcComplete.h"
#include "uc/request.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    uc::completeData();
    uc::ensureEmojiSearch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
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
    return 0;
}
