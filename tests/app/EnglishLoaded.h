#pragma once

// The shipped languages of the build tree, collected once, with English current and the
// database's translated texts filled as the program entry does after a language change.

#include "../uc/CompletedData.h"

#include "loc/LocList.h"

#include <climits>
#include "loc/LocManager.h"
#include "uc/uc.h"
#include "wiki/MyWiki.h"

// The database's retranslation, registered before any window as the program entry does
class DataTexts final : public loc::Subject
{
public:
    void translateMe() override { mywiki::translateDatabase(); }
};

class EnglishLoaded : public CompletedData
{
protected:
    // For fixtures with a window: a language change refreshes the database's texts before
    // the window rebuilds its pages from them, as in the program
    static void addDataTexts()
    {
        static DataTexts texts;
        loc::man.add(texts);
    }

    void SetUp() override
    {
        CompletedData::SetUp();
        static bool collected = [] {
            loc::allLangs.collect(GLYPHARY_RUNTIME_DIR);
            return !loc::allLangs.empty();
        }();
        ASSERT_TRUE(collected);
        const loc::Lang* english = loc::allLangs.byIso("en", INT_MIN);
        ASSERT_NE(english, nullptr);
        if (loc::currLang != english) {
            english->forceLoad();
            uc::finishTranslation(english->alphaSort, english->engTerms, english->ellipsis.blocks,
                                  english->alphaFixup);
        }
    }
};
