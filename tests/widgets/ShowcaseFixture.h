/*
 * Test fixture layered on DrawFixture. After the base setup, and unless the test was skipped, it
 * parses the English language folder beside the executable once per process. Before each test it
 * then loads that folder and finishes the character-database and dating translations. plainOf lets
 * tests compare rich-text output as plain text.
 */
#pragma once

// The database with the program fonts, the shipped English texts and the emoji archive: what
// the showcase, its views and the popups need.

#include <QApplication>
#include <QTextDocument>

#include <filesystem>

#include "../draw/DrawFixture.h"
#include "loc/LocList.h"
#include "uc/uc.h"
#include "wiki/MyWiki.h"
#include "wiki/WikiLink.h"

class ShowcaseFixture : public DrawFixture
{
protected:
    class Checker final : public EgypChecker
    {
    public:
        // Always answers true, whatever the platform, so code given this checker behaves as if the
        // EgypI check passed.
        bool hasEgypI() const override { return true; }
    };
    static inline const Checker checker{};

    void SetUp() override
    {
        DrawFixture::SetUp();
        if (IsSkipped())
            return;
        static loc::Lang lang;
        // Static, so the folder is parsed only on the first SetUp in the process; later tests
        // reuse lang and the stored result.
        static const bool loaded = loc::parseLang(
            lang, std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                      "Languages" / "English");
        ASSERT_TRUE(loaded) << "Languages/English in the build tree";
        lang.forceLoad();
        uc::finishTranslation(lang.alphaSort, lang.engTerms, lang.ellipsis.blocks, lang.alphaFixup);
        mywiki::translateDatingLoc();
    }

    static QString plainOf(const QString& html)
    {
        QTextDocument doc;
        doc.setHtml(html);
        return doc.toPlainText();
    }
};
