#pragma once

// The smaller tables of the character database: continent colours, side languages and
// glyph-style channels.

#include <cstdint>
#include <string_view>

#include <QColor>

#include "uc/UcData.h"

namespace uc {

struct Continent
{
    struct Icon
    {
        QColor bgColor0, fgColor0, frameColor;
        bool swapInDark;

        const QColor& bgColor(bool dark) const
        {
            return (dark && swapInDark) ? fgColor0 : bgColor0;
        }
        const QColor& fgColor(bool dark) const
        {
            return (dark && swapInDark) ? bgColor0 : fgColor0;
        }
    } icon;
    // Cells of collapsible blocks in the character table; invalid where no such block.
    struct Collapse
    {
        QColor bgColor, textColor, darkBgColor, darkTextColor;
    } collapse;
    bool hasNoColors; // row 0: icons take the window colour
};

inline constexpr int N_CONTINENTS = static_cast<int>(EcContinent::NN);
extern const Continent continentInfo[N_CONTINENTS];
// Icons whose block has Ifg::MISSING_CONTINENT: white on dark red.
extern const Continent MISSING_CONTINENT;

// A language that a script is also written for, besides its own.
struct SideLang
{
    std::string_view key;
    LangSpeakers speakers;
    uint64_t nLocations;
    std::string_view locations[3];
};

inline constexpr int N_SIDE_LANGS = 20;
extern const SideLang sideLangInfo[N_SIDE_LANGS];
// The side language with this key, or null.
const SideLang* findSideLang(std::string_view key);

struct GlyphStyleChannel
{
    int nSettings = 0;
    std::string_view id;
    EcGlyphStyleChannel ecChannel = EcGlyphStyleChannel::NONE;
};

inline constexpr int N_GLYPH_STYLE_CHANNELS = static_cast<int>(EcGlyphStyleChannel::NN);
extern const GlyphStyleChannel glyphStyleChannelInfo[N_GLYPH_STYLE_CHANNELS];

} // namespace uc
