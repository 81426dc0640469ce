// The staged files that the font table installs with their dotted circle dehinted.

#include "draw/TempFont.h"

#include <gtest/gtest.h>

#include <utility>

TEST(StagedFonts, InstallWithDottedCircleDehinted)
{
    const char* const files[] = {
        "KyvSansFranken.ttf",
        "NotoSerifDevanagari-Regular.ttf",
        "NotoSerifBengali-Regular.ttf",
        "NotoSerifGurmukhi-Regular.ttf",
        "NotoSerifHebrew-Regular.ttf",
        "NotoSansSoyombo-Regular.ttf",
        "NotoSansZanabazarSquare-Regular.ttf",
    };
    const std::string prefix = "37";
    // With the prefix set to "37", each family these installs must begin with it; the old prefix
    // is put back after the loop.
    const std::string old = std::exchange(tempPrefix, prefix);
    for (const char* file : files) {
        testing::internal::CaptureStdout();
        // Installs with dehinting for U+25CC. Stdout is captured because a failed install prints
        // its errors there, so any output fails the case.
        const TempFont font = installTempFontRel(file, true, 0x25CC);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << file;
        EXPECT_GE(font.id, 0) << file;
        ASSERT_FALSE(font.families.isEmpty()) << file;
        for (const auto& family : font.families)
            EXPECT_TRUE(family.startsWith(QString::fromStdString(prefix))) << family.toStdString();
        // The reported coverage must include the dotted circle that was dehinted.
        EXPECT_TRUE(font.coverage.have(0x25CC)) << file;
    }
    tempPrefix = old;
}
