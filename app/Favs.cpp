#include "app/Favs.h"

#include <algorithm>

#include "uc/UcData.h"

namespace config {

Favs favs;

int64_t Favs::add(char32_t code)
{
    if (code >= 0x110000 || !uc::cpsByCode[code] || fSet.contains(code))
        return -1;
    fSet.insert(code);
    auto where = std::lower_bound(fCodes.begin(), fCodes.end(), code);
    auto pos = where - fCodes.begin();
    fCodes.insert(where, code);
    return pos;
}

int64_t Favs::erase(char32_t code)
{
    if (fSet.erase(code) == 0)
        return -1;
    auto where = std::lower_bound(fCodes.begin(), fCodes.end(), code);
    auto pos = where - fCodes.begin();
    fCodes.erase(where);
    return pos;
}

void Favs::clear()
{
    fCodes.clear();
    fSet.clear();
}

} // namespace config
