// How code points are painted: drawing method, sample proxy, glyph presence, tofu state.

#include <QString>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "uc/SvgChecker.h"
#include "uc/UcLib.h"

namespace {

using uc::DrawMethod;
using uc::EmojiDraw;

class DrawMethodTest : public DrawFixture
{
};

// Builds style settings with only the vertical channel set, and every other channel left at its
// default.
uc::GlyphStyleSets vertical(uint32_t setting)
{
    uc::GlyphStyleSets r;
    r[uc::EcGlyphStyleChannel::VERT] = setting;
    return r;
}

// Each row is a code point, an emoji mode and a vertical setting, mapped to the expected method.
// The why text is printed on failure.
TEST_F(DrawMethodTest, MethodByFlagsCategoryAndSettings)
{
    constexpr auto T = EmojiDraw::TEXT, C = EmojiDraw::CONSERVATIVE, M = EmojiDraw::MOSTLY_GRAPHIC,
                   G = EmojiDraw::GRAPHIC;
    struct Case
    {
        char32_t code;
        EmojiDraw emojiDraw;
        uint32_t vert;
        DrawMethod expected;
        const char* why;
    } cases[]{
        {0x0020, M, 0, DrawMethod::SPACE, "break class SP"},
        {0x00A0, M, 0, DrawMethod::SPACE_FRAMED, "break class GL"},
        {0x1680, M, 0, DrawMethod::SAMPLE, "the Ogham space is a visible line"},
        {0x0600, M, 0, DrawMethod::SAMPLED_CONTROL, "Cf, draw field 0"},
        {0x0009, M, 0, DrawMethod::ABBREVIATION, "draw field"},
        {0x200B, M, 0, DrawMethod::ABBREVIATION, "draw field"},
        {0x1039, M, 0, DrawMethod::VIRTUAL_VIRAMA, "draw field"},
        {0x13432, M, 0, DrawMethod::CUSTOM_CONTROL, "draw field"},
        {0x11CB0, M, 0, DrawMethod::MARCHEN, "Marchen mark below U+11CB1"},
        {0x11CB2, M, 0, DrawMethod::SAMPLE, "Marchen mark from U+11CB1 on"},
        {0x1820, M, 1, DrawMethod::VERTICAL_CW, "Mongolian turned"},
        {0x10F30, M, 1, DrawMethod::VERTICAL_CCW, "Sogdian turned the other way"},
        {0x1820, M, 0, DrawMethod::SAMPLE, "setting 0"},
        {0x10F30, M, 0, DrawMethod::SAMPLE, "setting 0"},
        {0x0041, M, 1, DrawMethod::SAMPLE, "a block without the channel"},
        // VS15 emoji in a graphic-emoji block, in another block, and a plain emoji
        {0x1F321, T, 0, DrawMethod::SAMPLE, ""},
        {0x1F321, C, 0, DrawMethod::SAMPLE, ""},
        {0x1F321, M, 0, DrawMethod::SVG_EMOJI, "block is graphic"},
        {0x1F321, G, 0, DrawMethod::SVG_EMOJI, ""},
        {0x2600, T, 0, DrawMethod::SAMPLE, ""},
        {0x2600, C, 0, DrawMethod::SAMPLE, ""},
        {0x2600, M, 0, DrawMethod::SAMPLE, "block is not graphic"},
        {0x2600, G, 0, DrawMethod::SVG_EMOJI, ""},
        {0x1F600, T, 0, DrawMethod::SAMPLE, ""},
        {0x1F600, C, 0, DrawMethod::SVG_EMOJI, ""},
        {0x1F600, M, 0, DrawMethod::SVG_EMOJI, ""},
        {0x1F600, G, 0, DrawMethod::SVG_EMOJI, ""},
        {0x1F600, EmojiDraw(7), 0, DrawMethod::SVG_EMOJI, "above GRAPHIC acts as it"},
    };
    for (auto& c : cases)
        EXPECT_EQ(cp(c.code).drawMethod(c.emojiDraw, vertical(c.vert)), c.expected)
            << std::hex << unsigned(c.code) << " mode " << int(c.emojiDraw) << " " << c.why;
}

// TABLE proxies are the text for table cells, and DRAW proxies are what gets painted. Empty text
// means the cell is painted by code or by the SVG path.
TEST_F(DrawMethodTest, SampleProxies)
{
    using uc::ProxyType;
    struct Case
    {
        char32_t code;
        ProxyType type;
        std::u16string expected;
        const char* why;
    } cases[]{
        {0x0600, ProxyType::TABLE, u"", "a control has no table text"},
        {0x0600, ProxyType::DRAW, u"\u0600", "but is drawn in its frame"},
        {0x11CB0, ProxyType::TABLE, u"", "Marchen: painters only"},
        {0x0041, ProxyType::TABLE, u"A", ""},
        {0x0020, ProxyType::DRAW, u"", "spaces need no font text"},
        {0x0610, ProxyType::DRAW, u"\u061C\u25CC\u0610", "Arabic mark: letter mark first"},
        {0x064B, ProxyType::DRAW, u"\u25CC\u064B", "script Zinh: plain dotted circle"},
        {0x0591, ProxyType::DRAW, u"\u25CC\u0591", "Hebrew"},
        {0x1B00, ProxyType::DRAW, u"\u1B00", "Balinese font: marks alone"},
        {0x05C8, ProxyType::DRAW, u"\u25CC\uE013", "recoded into the symbol font"},
        {0x1BC9E, ProxyType::DRAW, u"\u00A0\U0001BC9E\u00A0\u00A0\u00A0\u00A0",
         "custom proxy, no circle"},
        {0x1F600, ProxyType::DRAW, u"", "SVG emoji"},
    };
    for (auto& c : cases) {
        // Emoji mode and style are fixed, so the rows differ only by code point and proxy type.
        auto proxy =
            cp(c.code).sampleProxy(c.type, EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY);
        EXPECT_EQ(proxy.text, QString::fromStdU16String(c.expected))
            << std::hex << unsigned(c.code) << " " << c.why;
        // A proxy without text must also carry no vertical style offsets.
        if (proxy.text.isEmpty()) {
            EXPECT_EQ(proxy.styleSheet.top | proxy.styleSheet.bottom, 0)
                << std::hex << unsigned(c.code);
        }
    }
    // The font record with index 52 must carry MARK_ALONE.
    EXPECT_EQ(uc::fontOf(uc::EcFont{52}).flags.have(uc::Ffg::MARK_ALONE), true);
}

TEST_F(DrawMethodTest, GlyphStyleTakesTheAlternativeGlyph)
{
    // Glagolitic letters with a second style move by the font's altDelta at setting 1 only, and
    // only where the font has the alternative glyph (the staged font has none)
    const uc::Cp* styled = nullptr;
    // Takes the first Glagolitic letter in U+2C00..U+2C5F whose record has a style flag.
    for (char32_t c = 0x2C00; c < 0x2C60 && !styled; ++c)
        if (auto p = uc::cpsByCode[c]; p && p->flags.have(uc::Cfg::STYLE_MASK))
            styled = p;
    if (!styled)
        GTEST_SKIP() << "no styled Glagolitic letter";
    uc::GlyphStyleSets sets;
    auto plain = styled->sampleProxy(uc::ProxyType::DRAW, EmojiDraw::TEXT, sets).text;
    sets[uc::EcGlyphStyleChannel::GLAG] = 1;
    auto alt = styled->sampleProxy(uc::ProxyType::DRAW, EmojiDraw::TEXT, sets).text;
    auto& font = *styled->font(match::Normal::INST);
    if (font.altDelta == 0)
        GTEST_SKIP() << "the chosen font has no alternative glyphs";
    // The first character shifts by altDelta only where the font has the alternative glyph, and
    // otherwise the two texts match.
    const char32_t delta = font.hasAltGlyph(styled->code) ? char32_t(font.altDelta) : 0;
    EXPECT_EQ(alt.toUcs4().front(), plain.toUcs4().front() + delta);
    // A setting outside the range falls back to the default glyph and gives the same text as
    // setting 0.
    sets[uc::EcGlyphStyleChannel::GLAG] = 5; // out of range: the default glyph
    EXPECT_EQ(styled->sampleProxy(uc::ProxyType::DRAW, EmojiDraw::TEXT, sets).text, plain);
}

TEST_F(DrawMethodTest, GlyphPresenceAndOsProxy)
{
    struct Case
    {
        char32_t code;
        bool hasGlyph;
        std::u16string osProxy;
    } cases[]{
        {0x2028, false, u""},      // Zl
        {0x0009, false, u""},      // Cc
        {0x200B, false, u""},      // Cf with an abbreviation
        {0x0600, true, u"\u0600"}, // Cf without one
        {0x0041, true, u"A"},
        {0x0610, true, u"\u061C\u25CC\u0610"}, // a mark on its circle
        {0x1F600, true, u"\U0001F600"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(cp(c.code).hasGlyph(), c.hasGlyph) << std::hex << unsigned(c.code);
        EXPECT_EQ(cp(c.code).osProxy(), QString::fromStdU16String(c.osProxy))
            << std::hex << unsigned(c.code);
    }
}

// Decides SVG emoji availability by a flag that the test sets.
class FakeChecker final : public uc::SvgChecker
{
public:
    bool answer = false;
    bool canDraw(char32_t) override { return answer; }
};

TEST_F(DrawMethodTest, TofuInfo)
{
    FakeChecker checker;
    // emoji is a copy taken while answer is false, so its state stays TOFU after the flag changes.
    auto emoji = cp(0x1F600).tofuInfo(checker);
    EXPECT_EQ(emoji.state, uc::TofuState::TOFU) << "the archive lacks it";
    checker.answer = true;
    EXPECT_EQ(cp(0x1F600).tofuInfo(checker).state, uc::TofuState::CUSTOM);
    EXPECT_EQ(emoji.block, uc::blockOf(0x1F600));

    struct Case
    {
        char32_t code;
        uc::TofuState state;
        uint8_t group;
    } cases[]{
        {0x1039, uc::TofuState::CUSTOM, uc::TofuInfo::GROUP_OTHER}, // virtual virama
        {0x0009, uc::TofuState::CUSTOM, uc::TofuInfo::GROUP_OTHER}, // abbreviation
        {0x0041, uc::TofuState::GOOD, uc::TofuInfo::GROUP_OTHER},
        {0x4E00, uc::TofuState::GOOD, uc::TofuInfo::GROUP_EAST_ASIAN},
        {0x3042, uc::TofuState::GOOD, uc::TofuInfo::GROUP_EAST_ASIAN}, // Hiragana
        {0x13000, uc::TofuState::GOOD, uc::TofuInfo::GROUP_HIEROGLYPHIC},
    };
    for (auto& c : cases) {
        auto info = cp(c.code).tofuInfo(checker);
        EXPECT_EQ(info.state, c.state) << std::hex << unsigned(c.code);
        EXPECT_EQ(info.group, c.group) << std::hex << unsigned(c.code);
    }
}

} // namespace
