// Skin-tone comparison pictures: pairs of 384 by 192, the folder holding only the latest run,
// symbolic links never followed.

#include "qa/SkinToneQa.h"
#include "../draw/DrawFixture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary directory, removed with the fixture, so planted links and stale
// files never reach real folders.
class SkinToneQa : public DrawFixture
{
protected:
    QTemporaryDir fTmp;
    fs::path root() const { return fs::path(fTmp.path().toStdString()); }
};

void touch(const fs::path& p)
{
    std::ofstream(p) << "x";
}

} // namespace

TEST_F(SkinToneQa, PicturesInPairsAndOnlyTheLatestRun)
{
    const auto folder = root() / "SkinToneQa";
    fs::create_directories(folder);
    // A stale picture, a file link and a directory link are planted first. The run must remove
    // them as entries without following them.
    touch(folder / "stale.bmp");
    const auto outside = root() / "outside.txt";
    touch(outside);
    fs::create_symlink(outside, folder / "link.bmp");
    // This link points at the temporary root itself. Following it while clearing would delete the
    // whole tree, including outside.txt.
    fs::create_directory_symlink(root(), folder / "linkdir");

    auto result = qa::doSkinToneQa(folder);
    ASSERT_EQ(result.code, qa::SkinToneCode::OK);
    EXPECT_GT(result.count, 100);
    EXPECT_TRUE(fs::exists(outside)) << "a link is removed as a link";
    EXPECT_TRUE(fs::exists(root() / "outside.txt"));

    int n = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        ++n;
        EXPECT_EQ(entry.path().extension(), ".bmp") << entry.path();
        EXPECT_FALSE(entry.is_symlink());
    }
    // After clearing, only the new pictures remain, so the entry count equals result.count.
    EXPECT_EQ(n, result.count);
    EXPECT_FALSE(fs::exists(folder / "stale.bmp"));

    QImage thumbs(QString::fromStdString((folder / "1F44D.bmp").string()));
    ASSERT_FALSE(thumbs.isNull());
    // Each picture holds two 192-pixel squares side by side, giving 384 by 192.
    EXPECT_EQ(thumbs.size(), QSize(384, 192));
    EXPECT_TRUE(fs::exists(folder / "1F468+200D+1F33E.bmp"));
    // Both halves painted: each has pixels that are not white
    auto hasInk = [&](int x0) {
        for (int y = 0; y < 192; y += 4)
            for (int x = x0; x < x0 + 192; x += 4)
                if (thumbs.pixelColor(x, y) != Qt::white)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasInk(0));
    EXPECT_TRUE(hasInk(192));
    QDir().mkpath(QString(GLYPHARY_RUNTIME_DIR) + "/screenshots");
    thumbs.save(QString(GLYPHARY_RUNTIME_DIR) + "/screenshots/skin_tone_1F44D.png");

    // A second run over a full folder must clear it and produce the same count, not add to it.
    auto again = qa::doSkinToneQa(folder);
    EXPECT_EQ(again.code, qa::SkinToneCode::OK);
    EXPECT_EQ(again.count, result.count);
    EXPECT_EQ(qa::skinToneMessage(again).text.toStdString(),
              "Created " + std::to_string(again.count) + " files");
}

TEST_F(SkinToneQa, LinkInPlaceOfFolderIsRefused)
{
    const auto target = root() / "elsewhere";
    fs::create_directory(target);
    touch(target / "keep.txt");
    // The folder path itself is a link to another directory. The run refuses it with
    // CANNOT_CREATE_DIR and leaves the target's contents in place.
    fs::create_directory_symlink(target, root() / "SkinToneQa");
    auto result = qa::doSkinToneQa(root() / "SkinToneQa");
    EXPECT_EQ(result.code, qa::SkinToneCode::CANNOT_CREATE_DIR);
    EXPECT_TRUE(fs::exists(target / "keep.txt"));

    // A file in the way cannot become the folder
    touch(root() / "file");
    EXPECT_EQ(qa::doSkinToneQa(root() / "file").code, qa::SkinToneCode::CANNOT_CREATE_DIR);

    struct Case
    {
        qa::SkinToneCode code;
        bool isSuccess;
        const char* text;
    } cases[] = {
        {qa::SkinToneCode::CANNOT_CREATE_DIR, false, "Cannot create directory"},
        {qa::SkinToneCode::CANNOT_REMOVE_FILE, false, "Cannot remove file"},
        {qa::SkinToneCode::REPEATING_EMOJI, false, "Repeating emoji"},
        {qa::SkinToneCode::INCOMPLETE_EMOJI, false, "Incomplete emoji"},
        {qa::SkinToneCode::CANNOT_SAVE_FILE, false, "Cannot save file"},
    };
    for (auto& c : cases) {
        // The count is 0 because none of these failure texts include it.
        auto msg = qa::skinToneMessage({c.code, 0});
        EXPECT_EQ(msg.isSuccess, c.isSuccess);
        EXPECT_EQ(msg.text.toStdString(), c.text);
    }
}
