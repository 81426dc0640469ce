// Every page that can be built, in English: no page shows a bracketed dictionary key, a failed
// speaker count or plane share, or a link that does not parse.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include <QColor>
#include <QRegularExpression>
#include <QTextBrowser>

#include "../uc/CompletedData.h"
#include "draw/ProgramFonts.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcLib.h"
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

std::string str(std::u8string_view s)
{
    return {s.begin(), s.end()};
}

// What a finished page never holds; empty when the page is clean.
std::string faultOf(const QString& html)
{
    // A missing key shows as "[Section.Key]"
    static const QRegularExpression bracketedKey(
        QStringLiteral("\\[[A-Z][A-Za-z0-9]*\\.[A-Za-z0-9_.+%!-]+\\]"));
    if (auto m = bracketedKey.match(html); m.hasMatch())
        return "key " + m.captured().toStdString();
    // A template that nothing expanded prints its name; these names are no English words
    static const QRegularExpression templateName(
        QStringLiteral("\\b(nemoji|nchars|ncolor|approx14|LegacyComps|LineBreakTypes|hcore|"
                       "hlegacy|hspecial|hextended|GrekCoptUni|ArabPres[12]|nspk1?)\\b"));
    if (auto m = templateName.match(html); m.hasMatch())
        return "template " + m.captured().toStdString();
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

    // Counts a faulty page; the first few are reported in full.
    void check(const QString& html, const std::string& what)
    {
        auto fault = faultOf(html);
        if (fault.empty())
            return;
        if (++fNFaults <= 20)
            ADD_FAILURE() << what << ": " << fault;
    }
    int fNFaults = 0;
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
    EXPECT_EQ(fNFaults, 0);
}

TEST_F(EnglishPages, EveryScriptAndVersionPage)
{
    for (auto& s : uc::scriptInfo)
        check(mywiki::buildHtml(s), std::string(s.id));
    for (auto& v : uc::versionInfo) {
        if (!v.name.empty() || !v.emojiName.empty())
            check(mywiki::buildHtml(v), v.techName());
    }
    EXPECT_EQ(fNFaults, 0);
}

TEST_F(EnglishPages, EveryPageOfTheOtherTables)
{
    for (auto& b : uc::blocks) {
        check(mywiki::buildHtml(b), "block " + std::string(b.name.begin(), b.name.end()));
        // The free places and noncharacters of the block
        for (char32_t c = b.startingCp; c <= b.endingCp; ++c) {
            if (uc::cpsByCode[c])
                continue;
            const bool isNonChar = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
            check(isNonChar ? mywiki::buildNonCharHtml(c)
                            : mywiki::buildVacantCpHtml(c, QColor(Qt::gray)),
                  "free place " + std::to_string(unsigned(c)));
        }
    }
    for (auto& c : uc::categoryInfo)
        check(mywiki::buildHtml(c), "category " + std::string(c.id));
    for (auto& b : uc::bidiClassInfo)
        check(mywiki::buildHtml(b), "bidi " + std::string(b.id));
    for (auto& b : uc::breakInfo)
        check(mywiki::buildHtml(b), "break " + std::string(b.id));
    for (auto& t : uc::terms)
        check(mywiki::buildHtml(t), "term " + std::string(t.key));
    for (auto& c : uc::old::allInfo())
        check(mywiki::buildHtml(c), "computer " + std::string(c.key));
    for (auto& g : uc::glyphStyleChannelInfo) {
        if (!g.id.empty())
            check(mywiki::buildHtml(g), "channel " + std::string(g.id));
    }
    check(mywiki::buildEmptyFavsHtml(), "empty favourites");
    const auto nodes = uc::allLibNodes();
    for (auto& n : nodes) {
        const auto& parent = nodes[n.iParent];
        if (n.value.empty())
            check(mywiki::buildLibFolderHtml(n, QColor(Qt::gray)), "folder " + str(n.text));
        else
            check(mywiki::buildHtml(n, parent, checker), "node " + str(n.text));
    }
    EXPECT_EQ(fNFaults, 0);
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
    shoot(mywiki::buildHtml(uc::blocks[0]), "english_block_0000.png");
}

} // namespace
