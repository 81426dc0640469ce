#include "LocFmt.h"

namespace loc {

const DefaultQtyRule DefaultQtyRule::INST;
const DefaultLocale DefaultLocale::INST;
const Locale* activeFmtLocale = &DefaultLocale::INST;

Plural PluralRule::ofInt(int64_t n) const
{
    return ofUint(magnitude(n));
}

Plural DefaultQtyRule::ofUint(uint64_t n) const
{
    return n == 1 ? Plural::ONE : Plural::MANY;
}

} // namespace loc
