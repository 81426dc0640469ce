// Font rows that pages name.

#include "wiki/MyPages.h"

#include "uc/UcFonts.h"

QString mywiki::familiesComma(uc::EcFont row)
{
    if (static_cast<size_t>(row) >= uc::N_FONTS)
        return {};
    return uc::fontOf(row).familiesComma();
}
