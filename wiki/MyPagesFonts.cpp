// Font rows of the pages. The font table is not part of this build yet: pages name no
// families and render texts with the engine's default font.

#include "wiki/MyPages.h"

const uc::Font* mywiki::descFont(uc::EcFont)
{
    return nullptr;
}

QString mywiki::familiesComma(uc::EcFont)
{
    return {};
}
