// Font rows that pages name: descriptions skip the rows marked for other uses.

#include "wiki/MyPages.h"

#include "uc/UcFonts.h"

const uc::Font* mywiki::descFont(uc::EcFont row)
{
    for (auto i = static_cast<size_t>(row); i < uc::N_FONTS; ++i) {
        if (!uc::fontInfo[i].flags.have(uc::Ffg::DESC_SKIP))
            return &uc::fontInfo[i];
    }
    return nullptr;
}

QString mywiki::familiesComma(uc::EcFont row)
{
    if (static_cast<size_t>(row) >= uc::N_FONTS)
        return {};
    return uc::fontOf(row).familiesComma();
}
