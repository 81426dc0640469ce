// Every page that can be built, in English: no page shows a bracketed dictionary key, a failed
// speaker count or plane share, or a link that does not parse.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include <QRegularExpression>
#include <QTextBrowser>

#include "../uc/CompletedData.h"
#include "draw/ProgramFonts.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcOldInput.h"
#include "uc/UcTables.h"
#include "uc/uc.h"
#include "wiki/MyPages.h"
#include "wiki/MyWiki.h"

namespace {

class Checker final : public EgypChecker
{
public:
    bool hasEgypI() const override { return true; }
};

const Checker checker;

/// What a finished page never holds; empty when the page is clean.
std::string faultOf(const QString& html)
{
    // A missing key shows as "[Section.Key]"
    static const QRegularExpression bracketedKey(
        QStringLiteral("\\[[A-Z][A-Za-z0-9]*\\.[A-Za-z0-9_.+%!-]+\\]"));
    if (auto m = bracketedKey.match(html); m.hasMatch())
        return "key " + m.captured().toStdString();
    for (const char* bad : {"PLANE%???", "[NO LANGUAGE!!!]", "[NO L10N PREFIX]", "class=missing"}) {
        if (html.contains(QLatin1String(bad)))
            return bad;
    }
    return {};
}

class EnglishPages : public CompletedData
{
protected:
    void SetUp() override
    {
        CompletedData::SetUp();
        static bool fontsReady = (useProgramFonts(), true);
        (void)fontsReady;
        static loc::Lang lang;
        static bool loaded =
            loc::parseLang(lang, std::filesystem::path(GLYPHARY_LANGUAGES_DIR) / "English");
        ASSERT_TRUE(loaded);
        lang.forceLoad();
        uc::finishTranslation(lang.alphaSort, lang.engTerms, lang.ellipsis.blocks, lang.alphaFixup);
        mywiki::translateDatingLoc();
    }

    /// Counts a faulty page; the first few are reported in full.
    void check(const QString& html, const std::string& what)
    {
        auto fault = faultOf(html);
        if (fault.empty())
            return;
        if (++nFaults <= 20)
            ADD_FAILURE() << what << ": " << fault;
    }
    int nFaults = 0;
};

TEST_F(EnglishPages, EveryCharacterAndInputPage)
{
    const auto start = std::chrono::steady_clock::now();
    int nPages = 0;
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (auto cp = uc::cpsByCode[c]) {
            char what[24];
            snprintf(what, sizeof(what), "U+%04X", unsigned(c));
            check(mywiki::buildHtml(*cp, checker, mywiki::HtmlVariant::DFLT), what);
            check(mywiki::buildInputHtml(*cp), std::string(what) + " input");
            ++nPages;
        }
    }
    const auto secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << nPages << " characters, two pages each, in " << secs << " s\n";
    EXPECT_EQ(nFaults, 0);
}

TEST_F(EnglishPages, EveryScriptAndVersionPage)
{
    for (auto& s : uc::scriptInfo)
        check(mywiki::buildHtml(s), std::string(s.id));
    for (auto& v : uc::versionInfo) {
        if (!v.name.empty() || !v.emojiName.empty())
            check(mywiki::buildHtml(v), v.techName());
    }
    EXPECT_EQ(nFaults, 0);
}

// The texts that the pages of the other tables end with, rendered as those pages render them
TEST_F(EnglishPages, EveryArticle)
{
    auto article = [&](std::string_view key) {
        QString s;
        mywiki::appendNoFont(s, loc::dic.get(key).text, wiki::Mode::ARTICLE);
        check(s, std::string(key));
    };
    for (auto& b : uc::blocks) {
        if (!b.loc.text.empty()) {
            QString s;
            mywiki::appendNoFont(s, b.loc.text, wiki::Mode::ARTICLE);
            check(s, "block " + std::string(b.name.begin(), b.name.end()));
        }
    }
    for (auto& c : uc::categoryInfo)
        article("CharCat." + std::string(c.id) + ".Text");
    for (auto& b : uc::bidiClassInfo)
        article("Prop.Bidi." + std::string(b.id) + ".Text");
    for (auto& b : uc::breakInfo)
        article("Brk." + std::string(b.aliasId.empty() ? b.id : b.aliasId) + ".Text");
    for (auto& t : uc::terms) {
        QString s;
        mywiki::appendNoFont(s, t.loc.text, wiki::Mode::ARTICLE);
        check(s, "term " + std::string(t.key));
    }
    for (auto& c : uc::old::allInfo())
        article("OldComp." + std::string(c.key) + ".Text");
    for (auto& g : uc::glyphStyleChannelInfo) {
        if (!g.id.empty())
            article("GlyphVar." + std::string(g.id) + ".Text");
    }
    for (const char* key : {"Lib.Text.SmallCap", "Brk.Brah", "Brk.Hard", "Brk.Soft", "Brk.See",
                            "OldComp.See", "Main.NoFavs"})
        article(key);
    EXPECT_EQ(nFaults, 0);
}

TEST_F(EnglishPages, Screenshots)
{
    const auto dir = std::filesystem::path(GLYPHARY_SCREENSHOT_DIR);
    std::filesystem::create_directories(dir);
    auto shoot = [&](const QString& html, const char* name) {
        QTextBrowser browser;
        browser.resize(560, 820);
        browser.setHtml(html);
        EXPECT_TRUE(browser.grab().toImage().save(QString::fromStdString((dir / name).string())));
    };
    shoot(mywiki::buildHtml(*uc::cpsByCode[U'A'], checker, mywiki::HtmlVariant::DFLT),
          "english_U+0041.png");
    shoot(mywiki::buildHtml(*uc::findScript("Latn")), "english_script_Latn.png");
    // The block's own text, as its page ends
    QString block;
    mywiki::appendStylesheet(block);
    mywiki::appendNoFont(block, loc::dic.get("Block.0000.Text").text, wiki::Mode::ARTICLE);
    shoot(block, "english_block_0000_text.png");
}

} // namespace
