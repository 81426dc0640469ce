// Arbitrary UTF-16 code units in the search line, as a paste from another program may leave
// them: lone and swapped surrogates, which UTF-8 input never produces.

#include "search_check.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::prepareSearch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    std::memcpy(text.data(), data, size / 2 * 2);
    fuzz::checkSearch(text);
    return 0;
}
