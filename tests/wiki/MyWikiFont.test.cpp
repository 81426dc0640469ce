#include <gtest/gtest.h>

#include "uc/UcFonts.h"
#include "wiki/MyWiki.h"

namespace {

using uc::Ffg;

// Stands for a font that has the ASCII letters: records say they support whatever their
// recode function changes, so this needs no installed font.
char32_t recodeLatin(char32_t c) noexcept
{
    return (c >= 'a' && c <= 'z') ? c + 0x10000 : c;
}

// A chain of two system families: the first has the Latin letters only (it admits plane 1
// alone, so nothing of plane 0 but what it recodes), the second ends the chain.
uc::Font perCharChain[2]{
    {.family = "Glyphary Test Latin",
     .recode = recodeLatin,
     .flags =
         Ffg::FALL_TO_NEXT | Ffg::DESC_PER_CHAR | Flags<Ffg>(Ffg(uint32_t(Ffg::PLANE_0) << 1))},
    {.family = "Glyphary Test Han"},
};

uc::Font bigFont{.family = "Glyphary Test Big", .flags = Ffg::DESC_BIG};
uc::Font plainFont{.family = "Glyphary Test Plain"};

QString render(std::u8string_view text, const uc::Font& font)
{
    mywiki::Context ctx;
    ctx.font = &font;
    QString r;
    mywiki::append(r, text, ctx, wiki::Mode::INLINE);
    return r;
}

class FontSamples : public testing::Test
{
protected:
    void TearDown() override { loc::active::design = {}; }
};

} // namespace

TEST_F(FontSamples, OneElementForChainFont)
{
    const uc::Font& cambria = uc::fontInfo[0];
    ASSERT_TRUE(cambria.flags.have(Ffg::FALL_TO_NEXT));
    ASSERT_FALSE(cambria.flags.have(Ffg::DESC_PER_CHAR | Ffg::DESC_BIG | Ffg::DESC_SMALL));
    EXPECT_EQ(mywiki::DEFAULT_CONTEXT.font, &mywiki::DescFont::getDescFont(cambria));
    EXPECT_EQ(render(u8"{{sm|x}}", cambria),
              "<font face='" + cambria.familiesComma() + "' size='+2'>x</font>");
    // Nothing to show: the template prints its own name.
    EXPECT_EQ(render(u8"{{sm|}}", cambria), "sm");
    EXPECT_EQ(render(u8"{{sm}}", cambria), "sm");
}

TEST_F(FontSamples, RunsByCoveringRecord)
{
    QString s;
    mywiki::appendFont(s, perCharChain[0], "a中b", -1, {});
    EXPECT_EQ(s, QString::fromUtf8("<font face='Glyphary Test Latin' size='+2'>a</font>"
                                   "<font face='Glyphary Test Han' size='+2'>中</font>"
                                   "<font face='Glyphary Test Latin' size='+2'>b</font>"));
    // A cut-off sequence is one replacement character, in a run of its own record.
    s.clear();
    mywiki::appendFont(s, perCharChain[0], "ab\xE4\xB8", 0, {});
    EXPECT_EQ(s, QString::fromUtf8("<font face='Glyphary Test Latin'>ab</font>"
                                   "<font face='Glyphary Test Han'>\uFFFD</font>"));
    s.clear();
    mywiki::appendFont(s, perCharChain[0], "", 0, {});
    EXPECT_EQ(s, "");
}

TEST_F(FontSamples, SizeCodes)
{
    struct Case
    {
        const uc::Font& font;
        int sizeCode;
        bool hieroBigger;
        Flags<mywiki::Affg> flags;
        const char* size;
    } cases[] = {
        {plainFont, 0, false, {}, ""},
        {plainFont, -1, false, {}, " size='+2'"},
        {plainFont, 1, false, {}, " size='+1'"},
        {plainFont, 3, false, {}, " size='+3'"},
        {plainFont, 3, true, {}, " size='+2'"},
        {plainFont, 3, true, mywiki::Affg::FULL_SIZE, " size='+3'"},
        {bigFont, -1, false, {}, " size='+3'"},
        {bigFont, -1, true, {}, " size='+2'"},
        {uc::fontInfo[0], -1, true, {}, " size='+2'"},
    };
    for (const auto& c : cases) {
        loc::active::design.hieroBigger = c.hieroBigger;
        QString s;
        mywiki::appendFont(s, c.font, "x", c.sizeCode, c.flags);
        EXPECT_EQ(s, "<font face='" + c.font.familiesComma() + "'" + c.size + ">x</font>")
            << c.sizeCode << " " << c.size;
    }
}

TEST_F(FontSamples, SampleTable)
{
    loc::active::design.hieroBigger = true;
    EXPECT_EQ(render(u8"{{smtable|abc|*X|**Y}}", plainFont),
              "<table cellspacing=0 cellpadding=0><tr valign='middle'><td>&nbsp;&nbsp;&nbsp;"
              "abc&nbsp;<font face='Glyphary Test Plain' size='+2'>X</font>"
              "<td><font face='Glyphary Test Plain' size='+2'>Y</font></table>");
    // A big font keeps its full size in the table, though the language enlarges text.
    EXPECT_EQ(
        render(u8"{{smtable|*x|a b ''c''}}", bigFont),
        QString::fromUtf8("<table cellspacing=0 cellpadding=0><tr valign='middle'><td>"
                          "&nbsp;&nbsp;&nbsp;<font face='Glyphary Test Big' size='+3'>x</font>"
                          "&nbsp;a\u00A0b\u00A0<i>c</i></table>"));
    EXPECT_EQ(render(u8"{{smtable}}", bigFont),
              "<table cellspacing=0 cellpadding=0><tr valign='middle'><td>&nbsp;&nbsp;&nbsp;"
              "</table>");
}
