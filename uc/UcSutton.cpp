/*
 * Pairs a code point with its SignWriting row, or EMPTY_CHAR when it lies outside
 * U+1D800..U+1DA8B.
 */
#include "uc/UcSutton.h"

#include "uc/UcData.h"

sw::Info::Info(const uc::Cp& aCp) : cp(&aCp), sign(&EMPTY_CHAR)
{
    auto index = int64_t(char32_t(aCp.code)) - FIRST;
    if (index >= 0 && index < N_CHARS)
        sign = &data[index];
}

char32_t sw::Info::baseChar() const
{
    return cp->isMark() ? U'\u25CC' : 0;
}
