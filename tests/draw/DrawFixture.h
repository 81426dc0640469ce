#pragma once

#include <QFile>
#include <gtest/gtest.h>
#include <string>
#include <utility>

#include "../uc/CompletedData.h"
#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "uc/UcFonts.h"

// The database with the font table installing the staged program fonts; fonts stay loaded
// between tests (loading is what costs), and go with the application object.
class DrawFixture : public CompletedData
{
protected:
    void SetUp() override
    {
        CompletedData::SetUp();
        static const bool once = [] {
            if (tempPrefix.empty())
                tempPrefix = "38";
            useProgramFonts();
            return true;
        }();
        (void)once;
        if (!QFile::exists(expandTempFontName("GlypharyFunky.ttf")))
            GTEST_SKIP() << "Fonts/ not staged";
    }

    static const uc::Cp& cp(char32_t code)
    {
        auto r = uc::cpsByCode[code];
        if (!r)
            throw std::logic_error("no record");
        return *r;
    }
};
