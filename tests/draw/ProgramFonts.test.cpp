/*
 * Checks the font table once the program's own installer is in place. Rows whose file is absent
 * report failure but still return a font. A staged file covers its script under a family name that
 * begins with the test prefix. Every code point that a recode or an alternative-glyph offset moves
 * lands on a glyph the staged file maps. The fixture sets the temporary-font prefix to "37",
 * unloads fonts, then installs the program's installer, and undoes all three in reverse, so each
 * test starts and ends with nothing loaded.
 */
#include "draw/ProgramFonts.h"

#include <QFile>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "../uc/CompletedData.h"
#include "draw/MemFont.h"
#include "draw/TempFont.h"
#include "uc/UcFonts.h"

namespace {

using uc::fontInfo;

// The font table with the real installer; nothing loaded before or after
class ProgramFonts : public CompletedData
{
protected:
    std::string fOldPrefix;

    void SetUp() override
    {
        CompletedData::SetUp();
        // The prefix is swapped before any font loads, so every family installed during the test
        // begins with "37"; TearDown puts the old prefix back.
        fOldPrefix = std::exchange(tempPrefix, "37");
        // Unloading before the installer is set keeps a font from an earlier test from surviving
        // under its old family name.
        uc::unloadFonts();
        useProgramFonts();
    }

    void TearDown() override
    {
        // Fonts are unloaded while the installer is still set, and only then is the installer
        // cleared.
        uc::unloadFonts();
        uc::setFontInstaller(nullptr);
        tempPrefix = fOldPrefix;
    }
};

TEST_F(ProgramFonts, AbsentFilesDrawAtTheirSize)
{
    // Neither file is ever staged: their chains end there
    struct Case
    {
        int row, pointSize;
    } cases[]{{244, 60}, {226, 50}};
    for (auto c : cases) {
        // All cases pass 50, yet row 244 is expected to come back at 60, so the returned size is
        // not simply the requested one.
        auto font = fontInfo[c.row].get(uc::FontPlace::SAMPLE, 50, {}, nullptr);
        EXPECT_TRUE(fontInfo[c.row].failed) << c.row;
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.row;
    }
}

TEST_F(ProgramFonts, StagedFileCovers)
{
    // Skips rather than fails when the build has not staged Fonts/.
    if (!QFile::exists(expandTempFontName("NotoSerif-Regular.ttf")))
        GTEST_SKIP() << "Fonts/ not staged";
    auto& f = fontInfo[2];
    EXPECT_TRUE(f.doesSupportChar(U'A'));
    EXPECT_FALSE(f.doesSupportChar(0x4E00));
    // The coverage queries above run first; only after them is the row's loaded record asserted
    // and inspected.
    ASSERT_TRUE(f.loaded);
    EXPECT_GE(f.loaded->tempId, 0);
    EXPECT_TRUE(f.loaded->familiesComma.startsWith("37"));
    EXPECT_EQ(f.get(uc::FontPlace::SAMPLE, 50, {}, nullptr).families(), f.loaded->families);
    // Greek starts at row 128, the same file
    EXPECT_EQ(uc::cpsByCode[0x03B1]->font(match::Normal::INST), &fontInfo[128]);
}

// Every code point that a record's recode function moves lands on a glyph of the file that
// record stages; a record that moves letters to alternative glyphs has them, or its style is
// not offered and the letters keep their ordinary glyphs
TEST_F(ProgramFonts, RecodesAndAlternativesLandOnGlyphs)
{
    std::map<std::string_view, std::set<char32_t>> files;
    // Caches each file's mapped code points by family, loading and traversing the file only the
    // first time that family is seen; later rows sharing the family reuse the set.
    auto mappedBy = [&](const uc::Font& f) -> const std::set<char32_t>& {
        auto [it, isNew] = files.try_emplace(f.family);
        if (isNew) {
            MemFont font;
            EXPECT_TRUE(font.load(expandTempFontName(f.family))) << f.family;
            font.traverseCps([&](char32_t cp, unsigned) { it->second.insert(cp); });
        }
        return it->second;
    };
    int nRecoded = 0;
    for (auto& f : fontInfo) {
        if (!f.recode)
            continue;
        ASSERT_TRUE(f.isFileFont()) << f.index();
        auto& mapped = mappedBy(f);
        // Walks every code point up to U+10FFFF; only those that recode changes are counted and
        // checked.
        for (char32_t c = 0; c < 0x110000; ++c) {
            auto target = f.recode(c);
            if (target == c)
                continue;
            ++nRecoded;
            EXPECT_TRUE(mapped.contains(target))
                << "row " << f.index() << " " << f.family << ": U+" << std::hex << unsigned(c)
                << " to U+" << unsigned(target);
        }
    }
    // A lower bound, so the check cannot pass with almost no recoding rows.
    EXPECT_GT(nRecoded, 40);

    const auto glag = uc::EcGlyphStyleChannel::GLAG;
    uc::GlyphStyleSets alt;
    alt[glag] = 1;
    int nAlt = 0;
    for (auto& f : fontInfo) {
        if (f.altDelta == 0)
            continue;
        // Steps through consecutive records from U+2C00 until a null record or one at U+2C60 or
        // beyond.
        for (auto* cp = uc::cpsByCode[0x2C00]; cp && cp->code < 0x2C60; ++cp) {
            if (!cp->flags.have(uc::Cfg(unsigned(uc::Cfg::STYLE_0) << 1)) ||
                cp->font(match::Normal::INST) != &f)
                continue;
            ++nAlt;
            const char32_t shown =
                cp->sampleProxy(uc::ProxyType::DRAW, uc::EmojiDraw::TEXT, alt).text.toUcs4().back();
            // If the file maps the shifted code, the drawn text ends with it; otherwise style 1 of
            // the channel must not be offered and the letter is drawn as itself.
            if (mappedBy(f).contains(cp->code + f.altDelta)) {
                EXPECT_EQ(shown, cp->code + f.altDelta);
            } else {
                EXPECT_FALSE(uc::isGlyphStyleOffered(glag, 1)) << f.family;
                EXPECT_EQ(shown, char32_t(cp->code));
            }
        }
    }
    EXPECT_GT(nAlt, 30);
    // Style 0 of the channel stays offered whatever the rows contain.
    EXPECT_TRUE(uc::isGlyphStyleOffered(glag, 0));
}

} // namespace
