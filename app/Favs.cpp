/*
 * Holds the program-wide favourites; add admits only code points with a record in the code table.
 */
#include "app/Favs.h"

#include "uc/UcData.h"

namespace config {

Favs favs;

bool Favs::add(char32_t code)
{
    if (code >= 0x110000 || !uc::cpsByCode[code])
        return false;
    return fCodes.insert(code).second;
}

bool Favs::remove(char32_t code)
{
    return fCodes.erase(code) != 0;
}

} // namespace config
