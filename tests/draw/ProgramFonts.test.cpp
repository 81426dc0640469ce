#include "draw/ProgramFonts.h"

#include <QFile>
#include <utility>

#include "../uc/CompletedData.h"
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
        fOldPrefix = std::exchange(tempPrefix, "37");
        uc::unloadFonts();
        useProgramFonts();
    }

    void TearDown() override
    {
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
        auto font = fontInfo[c.row].get(uc::FontPlace::SAMPLE, 50, {}, nullptr);
        EXPECT_TRUE(fontInfo[c.row].failed) << c.row;
        EXPECT_EQ(font.pointSize(), c.pointSize) << c.row;
    }
}

TEST_F(ProgramFonts, StagedFileCovers)
{
    if (!QFile::exists(expandTempFontName("NotoSerif-Regular.ttf")))
        GTEST_SKIP() << "Fonts/ not staged";
    auto& f = fontInfo[2];
    EXPECT_TRUE(f.doesSupportChar(U'A'));
    EXPECT_FALSE(f.doesSupportChar(0x4E00));
    ASSERT_TRUE(f.loaded);
    EXPECT_GE(f.loaded->tempId, 0);
    EXPECT_TRUE(f.loaded->familiesComma.startsWith("37"));
    EXPECT_EQ(f.get(uc::FontPlace::SAMPLE, 50, {}, nullptr).families(), f.loaded->families);
    // Greek starts at row 128, the same file
    EXPECT_EQ(uc::cpsByCode[0x03B1]->font(match::Normal::INST), &fontInfo[128]);
}

} // namespace
