// The font files staged into Fonts/ beside the executable (tools/gen_fonts.py): each one reads,
// and the renamed, converted, merged and drawn ones cover the script they stand for.

#include "draw/MemFont.h"
#include "draw/TempFont.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

// Assigned code points of UnicodeData.txt (ranges written as First/Last pairs included).
const std::set<char32_t>& assigned()
{
    static const std::set<char32_t> result = [] {
        std::set<char32_t> r;
        std::ifstream in(GLYPHARY_UCD_DIR "/UnicodeData.txt");
        std::string line;
        char32_t first = 0;
        while (std::getline(in, line)) {
            const auto cp = char32_t(std::stoul(line.substr(0, line.find(';')), nullptr, 16));
            if (line.find(", First>") != std::string::npos) {
                first = cp;
            } else if (line.find(", Last>") != std::string::npos) {
                for (char32_t c = first; c <= cp; ++c)
                    r.insert(c);
            } else {
                r.insert(cp);
            }
        }
        return r;
    }();
    return result;
}

struct Coverage
{
    unsigned covered = 0, total = 0;
    bool operator==(const Coverage&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Coverage& c)
{
    return os << c.covered << "/" << c.total;
}

} // namespace

TEST(StagedFonts, EveryFileReads)
{
    const QDir fonts(expandTempFontName(""));
    const auto files = fonts.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    ASSERT_GT(files.size(), 100) << "Fonts/ is staged by the build: " << fonts.path().toStdString();
    for (const auto& name : files) {
        SCOPED_TRACE(name.toStdString());
        MemFont font;
        ASSERT_TRUE(font.load(fonts.filePath(name)));
        unsigned n = 0;
        EXPECT_TRUE(font.traverseCps([&](char32_t, unsigned) { ++n; }));
        EXPECT_GT(n, 0u);
        EXPECT_TRUE(font.findBlock(mf::Char4("name")));
    }
}

// Files whose source has another name, or that the generator makes: a wrong row of the map
// (a swapped source, a wrong npm subset, a merge input left out) shows here.
TEST(StagedFonts, CoverTheirScripts)
{
    struct Case
    {
        const char* file;
        char32_t first, last; // a block of the script
        Coverage want;        // of its assigned code points
    };
    const Case cases[] = {
        {"NotoSansKawi-Regular.ttf", 0x11F00, 0x11F5F, {86, 87}},
        {"KyvSansKR-Regular.ttf", 0xAC00, 0xD7A3, {11172, 11172}},
        {"GlypharySesh.ttf", 0x13460, 0x143FF, {3992, 3995}},
        {"NotoSansEgyptianHieroglyphs-Regular.ttf", 0x13000, 0x1342F, {1071, 1072}},
        {"GlypharyHan.ttf", 0x4E00, 0x9FFF, {20971, 20992}},
        {"BabelStoneHanBasic.ttf", 0x4E00, 0x9FFF, {20992, 20992}},
        {"BabelStoneHanExtra.ttf", 0x20000, 0x2A6DF, {42711, 42720}},
        {"MezenetsUnicode.otf", 0x1CF00, 0x1CFCF, {185, 185}},
        {"KyvSansFranken.ttf", 0x0530, 0x058F, {91, 94}},     // Armenian
        {"KyvSansFranken.ttf", 0x13A0, 0x13FF, {92, 92}},     // Cherokee
        {"KyvSansFranken.ttf", 0xA000, 0xA48F, {1165, 1165}}, // Yi
        {"KyvSansFranken.ttf", 0x1BC00, 0x1BC9F, {143, 143}}, // Duployan
        {"NotoFangsongKSSVertical-Regular.ttf", 0x18B00, 0x18CFF, {470, 476}},
        {"NotoSansTangsa-Regular.ttf", 0x16A70, 0x16ACF, {89, 89}},
        {"NotoSansSunuwar-Regular.ttf", 0x11BC0, 0x11BFF, {44, 44}},
        {"NotoSerifDivesAkuru-Regular.ttf", 0x11900, 0x1195F, {72, 72}},
        {"NotoSansNandinagari-Regular.ttf", 0x119A0, 0x119FF, {65, 65}},
        {"NotoSansThaana-Regular.ttf", 0x0780, 0x07BF, {50, 50}},
        {"NotoSerifOldUyghur-Regular.ttf", 0x10F70, 0x10FAF, {26, 26}},
        {"Kanchenjunga-Regular.ttf", 0x16D40, 0x16D7F, {58, 58}},
        {"NotoSansAnatolianHieroglyphs-Regular.otf", 0x14400, 0x1467F, {583, 583}},
        {"NotoSerifNPHmong-Regular.ttf", 0x1E100, 0x1E14F, {71, 71}},
        {"NotoTraditionalNushu-Light.ttf", 0x1B170, 0x1B2FF, {396, 396}},
        {"OldHungarian.ttf", 0x10C80, 0x10CFF, {108, 108}},
        {"SertoAntochBible_2020_Release.ttf", 0x0700, 0x074F, {77, 77}},
        {"Shafarik-Regular.ttf", 0x2C00, 0x2C5F, {94, 96}},
        {"BabelStonePseudographica.ttf", 0x1FB00, 0x1FBFF, {212, 250}},
        {"GlypharyCunei.ttf", 0x12000, 0x123FF, {922, 922}},
        {"GlypharySutton-Regular.ttf", 0x1D800, 0x1DAAF, {672, 672}},
        {"GlypharyLanna.otf", 0x1A20, 0x1AAF, {127, 127}},
        {"BabelStoneTibetanSlim.ttf", 0x0F00, 0x0FFF, {211, 211}},
        {"GlypharySengBuhan-Regular.ttf", 0x0E80, 0x0EFF, {83, 83}},
        {"KyvSerifKannada-Regular.ttf", 0x0C80, 0x0CFF, {89, 92}},
        {"KyvSansSundanese-Regular.ttf", 0x1B80, 0x1BBF, {64, 64}},
        {"KyvSansSylotiNagri-Regular.ttf", 0xA800, 0xA82F, {45, 45}},
        {"KyvSansTagalog-Regular.ttf", 0x1700, 0x171F, {23, 23}},
        {"KyvSerifOriya-Regular.ttf", 0x0B00, 0x0B7F, {90, 93}},
        {"ScheherazadeNew-Regular.ttf", 0x0600, 0x06FF, {255, 256}},
    };
    for (const auto& c : cases) {
        MemFont font;
        ASSERT_TRUE(font.load(expandTempFontName(c.file))) << c.file;
        std::set<char32_t> mapped;
        font.traverseCps([&](char32_t cp, unsigned) { mapped.insert(cp); });
        Coverage got;
        for (char32_t cp = c.first; cp <= c.last; ++cp) {
            if (assigned().contains(cp)) {
                ++got.total;
                got.covered += mapped.contains(cp);
            }
        }
        EXPECT_EQ(got, c.want) << c.file;
    }
}

// The symbol font: exactly the private-use pictures U+E002..U+E014 in the private use area;
// beside them the dotted circle that its zero-width marks sit on, the marks that recodes send
// here and the scripts whose chains find nothing else (Cypro-Minoan, Makasar among them). Every
// glyph but the space has ink.
TEST(StagedFonts, SymbolFontHasItsPictures)
{
    MemFont font;
    ASSERT_TRUE(font.load(expandTempFontName("GlypharyFunky.ttf")));
    std::set<char32_t> mapped, privateUse;
    font.traverseCps([&](char32_t cp, unsigned glyph) {
        mapped.insert(cp);
        if (cp >= 0xE000 && cp <= 0xF8FF)
            privateUse.insert(cp);
        if (cp != 0x20) {
            EXPECT_FALSE(font.glyphData(glyph).empty()) << std::hex << unsigned(cp);
        }
    });
    std::set<char32_t> want;
    for (char32_t cp = 0xE002; cp <= 0xE014; ++cp)
        want.insert(cp);
    EXPECT_EQ(privateUse, want);
    for (char32_t cp : {0x25CC, 0x0307, 0x0308, 0x2C80, 0x12F90, 0x12FF2, 0x11EE0, 0x1E030})
        EXPECT_TRUE(mapped.contains(cp)) << std::hex << unsigned(cp);
}
