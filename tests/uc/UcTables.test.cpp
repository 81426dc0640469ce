/*
 * Checks fixed rows of three uc tables: glyph style channels, side languages with their lookup and
 * speaker counts, and continent colours, including the missing-continent fallback.
 */
#include <gtest/gtest.h>

#include "uc/UcTables.h"

namespace {

TEST(GlyphStyleChannels, Rows)
{
    struct Row
    {
        int nSettings;
        std::string_view id;
        uc::EcGlyphStyleChannel channel;
    };
    const Row rows[] = {
        {0, "", uc::EcGlyphStyleChannel::NONE},
        {2, "Glag", uc::EcGlyphStyleChannel::GLAG},
        {2, "Vert", uc::EcGlyphStyleChannel::VERT},
        {4, "Arab", uc::EcGlyphStyleChannel::ARAB},
    };
    // The row count is asserted first so the loop cannot run past either array; rows follow
    // EcGlyphStyleChannel order.
    ASSERT_EQ(std::size(uc::glyphStyleChannelInfo), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(uc::glyphStyleChannelInfo[i].nSettings, rows[i].nSettings) << i;
        EXPECT_EQ(uc::glyphStyleChannelInfo[i].id, rows[i].id) << i;
        EXPECT_EQ(uc::glyphStyleChannelInfo[i].ecChannel, rows[i].channel) << i;
    }
}

TEST(SideLangs, Rows)
{
    const std::string_view keys[] = {"aio", "as",  "bcq", "bst", "byn", "es",  "gof",
                                     "guk", "kca", "kht", "kkh", "ks",  "mnk", "mnw",
                                     "mym", "nxq", "sgw", "tjl", "uk",  "xmf"};
    ASSERT_EQ(std::size(uc::sideLangInfo), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        const auto& row = uc::sideLangInfo[i];
        EXPECT_EQ(row.key, keys[i]);
        // findSideLang returns a pointer into sideLangInfo, so pointer equality shows it found
        // that very row.
        EXPECT_EQ(uc::findSideLang(keys[i]), &row);
        // nLocations is at most 3, and every counted location is non-empty.
        ASSERT_LE(row.nLocations, 3u) << keys[i];
        for (size_t j = 0; j < row.nLocations; ++j)
            EXPECT_FALSE(row.locations[j].empty()) << keys[i];
    }
    // An empty or unknown key gives null.
    EXPECT_EQ(uc::findSideLang(""), nullptr);
    EXPECT_EQ(uc::findSideLang("en"), nullptr);

    struct Example
    {
        std::string_view key;
        uint16_t figure, upper;
        uint8_t exponent;
        uint16_t year, year2;
        std::string_view location;
    };
    const Example examples[] = {
        {"aio", 15, 0, 2, 2006, 0, "Assam"},
        {"sgw", 15, 22, 5, 2022, 0, "Ethiopia"},
        {"guk", 25, 0, 4, 2007, 2017, "Ethiopia"},
    };
    // A speaker count is stored as a mantissa, an optional upper mantissa, an exponent and one or
    // two years; zero marks an unused second value.
    for (const auto& e : examples) {
        auto row = uc::findSideLang(e.key);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->speakers.mantissa, e.figure) << e.key;
        EXPECT_EQ(row->speakers.mantissa2, e.upper) << e.key;
        EXPECT_EQ(row->speakers.exponent, e.exponent) << e.key;
        EXPECT_EQ(row->speakers.year, e.year) << e.key;
        EXPECT_EQ(row->speakers.year2, e.year2) << e.key;
        EXPECT_EQ(row->locations[0], e.location) << e.key;
    }
}

TEST(Continents, Colours)
{
    const auto& none = uc::continentInfo[0].icon;
    // Row 0 has no colours of its own, so it draws black on white in light mode and white on black
    // in dark mode.
    EXPECT_TRUE(uc::continentInfo[0].hasNoColors);
    EXPECT_EQ(none.bgColor(false), QColor(Qt::white));
    EXPECT_EQ(none.fgColor(false), QColor(Qt::black));
    EXPECT_EQ(none.bgColor(true), QColor(Qt::black));
    EXPECT_EQ(none.fgColor(true), QColor(Qt::white));

    for (int i = 1; i < uc::N_CONTINENTS; ++i) {
        const auto& c = uc::continentInfo[i];
        EXPECT_FALSE(c.hasNoColors) << i;
        // The other continents keep the same background in both modes, and only rows 5 and 7 have
        // a valid collapse background.
        EXPECT_EQ(c.icon.bgColor(true), c.icon.bgColor(false)) << i;
        EXPECT_EQ(c.collapse.bgColor.isValid(), i == 5 || i == 7) << i;
    }

    const auto& missing = uc::MISSING_CONTINENT.icon;
    EXPECT_EQ(missing.bgColor(true), QColor(0xA4, 0, 0));
    EXPECT_EQ(missing.fgColor(true), QColor(Qt::white));

    uc::SynthIcon icon{};
    icon.ecContinent = uc::EcContinent(5);
    // maybeMissingContinent returns the icon's own continent row until MISSING_CONTINENT is set,
    // and then the shared MISSING_CONTINENT row.
    EXPECT_EQ(&icon.maybeMissingContinent(), &uc::continentInfo[5]);
    icon.flags.set(uc::Ifg::MISSING_CONTINENT);
    EXPECT_EQ(&icon.maybeMissingContinent(), &uc::MISSING_CONTINENT);
}

} // namespace
