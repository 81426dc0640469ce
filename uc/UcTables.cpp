/*
 * Fills the side-language, glyph-style-channel and missing-continent tables and gives lookups into
 * them. Side-language rows are packed through speakers() and found by a linear scan. SynthIcon
 * chooses between MISSING_CONTINENT and its own continent row by a flag.
 */
#include "uc/UcTables.h"

#include <algorithm>

namespace {

// Rows of uc::langstrInfo
constexpr uint8_t QTY = 0;
constexpr uint8_t QTY_NATIVE = 1;
constexpr uint8_t QTY_TOTAL = 3;

// The fourth LangSpeakers member stays value-initialised, and year2 is 0 where one year is given.
// Example: speakers(15, 22, 5, QTY, 2022) means 15 to 22 x 10^5, that is 1.5 to 2.2 million.
constexpr uc::LangSpeakers speakers(uint16_t figure, uint16_t upper, uint8_t exponent,
                                    uint8_t phrase, uint16_t year, uint16_t year2 = 0)
{
    return {figure, upper, exponent, {}, phrase, year, year2};
}

} // namespace

// Speaker figures: figure (upper figure of a range) x 10^exponent, in the year(s) given.
const uc::SideLang uc::sideLangInfo[N_SIDE_LANGS]{
    {"aio", speakers(15, 0, 2, QTY, 2006), 1, {"Assam"}},
    {"as", speakers(15, 0, 6, QTY_NATIVE, 2011), 1, {"IndiaE"}},
    {"bcq", speakers(35, 0, 4, QTY, 2007), 1, {"Ethiopia"}},
    {"bst", speakers(8, 0, 4, QTY, 2007), 1, {"Ethiopia"}},
    {"byn", speakers(9, 0, 4, QTY, 2006), 0, {}},
    {"es", speakers(48, 0, 7, QTY_NATIVE, 2023), 0, {}},
    {"gof", speakers(36, 0, 4, QTY, 2007), 1, {"Ethiopia"}},
    {"guk", speakers(25, 0, 4, QTY, 2007, 2017), 1, {"Ethiopia"}},
    {"kca", speakers(95, 0, 2, QTY, 2010), 1, {"Russia"}},
    {"kht", speakers(10, 0, 3, QTY, 2007), 2, {"Myanmar", "Assam"}},
    {"kkh", speakers(12, 0, 4, QTY, 2000), 1, {"Myanmar"}},
    {"ks", speakers(68, 0, 5, QTY_NATIVE, 2011), 1, {"IndiaN"}},
    {"mnk", speakers(21, 0, 5, QTY, 2021), 0, {}},
    {"mnw", speakers(85, 0, 4, QTY, 2015), 1, {"Myanmar"}},
    {"mym", speakers(15, 0, 4, QTY, 2007), 1, {"Ethiopia"}},
    {"nxq", speakers(31, 0, 4, QTY, 2010), 1, {"ChinaSw"}},
    {"sgw", speakers(15, 22, 5, QTY, 2022), 1, {"Ethiopia"}},
    {"tjl", speakers(10, 0, 4, QTY, 2000), 1, {"Myanmar"}},
    {"uk", speakers(39, 0, 6, QTY_TOTAL, 2020), 0, {}},
    {"xmf", speakers(34, 0, 4, QTY, 2015), 0, {}},
};

// Scans the rows in table order with an exact key compare; the first equal key wins, and a miss
// gives null.
const uc::SideLang* uc::findSideLang(std::string_view key)
{
    auto end = std::end(sideLangInfo);
    auto it = std::find_if(std::begin(sideLangInfo), end,
                           [key](const SideLang& x) { return x.key == key; });
    return (it != end) ? &*it : nullptr;
}

// Row 0 is the default entry with no settings, id or channel; each other row gives its number of
// settings and its id.
const uc::GlyphStyleChannel uc::glyphStyleChannelInfo[N_GLYPH_STYLE_CHANNELS]{
    {},
    {2, "Glag", EcGlyphStyleChannel::GLAG},
    {2, "Vert", EcGlyphStyleChannel::VERT},
    {4, "Arab", EcGlyphStyleChannel::ARAB},
};

// Only the icon is set: dark red under white, not swapped in dark mode. The collapse colours stay
// invalid, and hasNoColors is false.
const uc::Continent uc::MISSING_CONTINENT{
    {QColor(0xA4, 0x00, 0x00), QColor(0xFF, 0xFF, 0xFF), QColor(0xFF, 0xFF, 0xFF), false},
    {},
    false,
};

// Without the flag, ecContinent indexes continentInfo directly, so it must be below
// EcContinent::NN.
const uc::Continent& uc::SynthIcon::maybeMissingContinent() const
{
    return flags.have(Ifg::MISSING_CONTINENT) ? MISSING_CONTINENT
                                              : continentInfo[static_cast<int>(ecContinent)];
}
