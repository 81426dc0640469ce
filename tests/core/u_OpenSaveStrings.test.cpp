/*
 * Tests how lists of filedlg::Filter become the filter strings of Win32 and of Qt dialogs, and
 * which single patterns yield a default extension.
 */
#include "core/u_OpenSaveStrings.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

const filedlg::Filter images{L"Images", L"*.png *.jpg"};
const filedlg::Filter text{L"Text", L"*.txt"};

} // namespace

TEST(OpenSaveStrings, W32ListIsDoubleNulTerminated)
{
    const filedlg::Filter one[]{filedlg::ALL_FILES};
    // Each entry is the shown text and then the patterns, each followed by a NUL; the s suffix
    // keeps the embedded NULs in the compared wstring, and the string's own terminator after the
    // last NUL makes the double one.
    EXPECT_EQ(filedlg::filterToW32(one), L"All files (*)\0*\0"s);
    // Spaces stay in the shown text; Windows matches semicolon-separated patterns
    const filedlg::Filter two[]{images, text};
    EXPECT_EQ(filedlg::filterToW32(two),
              L"Images (*.png *.jpg)\0*.png;*.jpg\0Text (*.txt)\0*.txt\0"s);
    EXPECT_EQ(filedlg::filterToW32({}), L"");
}

TEST(OpenSaveStrings, QtListJoinedByDoubleSemicolons)
{
    const filedlg::Filter one[]{filedlg::ALL_FILES};
    EXPECT_EQ(filedlg::filterToQt(one), L"All files (*)");
    const filedlg::Filter two[]{images, text};
    EXPECT_EQ(filedlg::filterToQt(two), L"Images (*.png *.jpg);;Text (*.txt)");
    EXPECT_EQ(filedlg::filterToQt({}), L"");
}

TEST(OpenSaveStrings, ExtensionOnlyForOnePlainPattern)
{
    struct Case
    {
        const wchar_t* pattern;
        std::wstring_view expected;
    };
    // Only one pattern made of a star, a dot and a suffix without wildcards yields an extension;
    // wildcards, a bare star, a plain file name or several patterns yield none.
    const Case cases[]{
        {L"*.txt", L".txt"},
        {L"*.tar.gz", L".tar.gz"},
        {L"*.png *.jpg", L""}, // several patterns
        {L"*.t?t", L""},
        {L"*.*", L""},
        {L"*", L""},
        {L"file.txt", L""},
        {L"", L""},
    };
    for (auto& c : cases) {
        filedlg::Filter f{L"x", c.pattern};
        EXPECT_EQ(std::wstring_view(f.extension()), c.expected) << c.pattern;
    }
}
