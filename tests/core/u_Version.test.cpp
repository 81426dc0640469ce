/*
 * parsePermissive takes the first dotted number with at least two parts, keeps up to four parts,
 * and reads a part that does not fit 32 bits as 0. toS prints two to four parts and drops zero
 * parts after the second.
 */
#include "core/u_Version.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct ParseCase
{
    std::string_view text;
    Version expected;
    std::string_view printed;
};

// A lone number, or an empty second part as in "1..2", gives the zero version. An empty later part
// ends the number, so "1.2..3" reads 1.2.
constexpr ParseCase parseCases[] = {
    {"Release 3.2.8", {3, 2, 8, 0}, "3.2.8"},
    {"Release 10.1", {10, 1, 0, 0}, "10.1"},
    {"3.2.8.1.5", {3, 2, 8, 1}, "3.2.8.1"},
    {"3", {}, "0.0"},
    {"3.", {}, "0.0"},
    {"3.x", {}, "0.0"},
    {"..", {}, "0.0"},
    {"abc", {}, "0.0"},
    {"", {}, "0.0"},
    {"1..2", {}, "0.0"},
    {"1.2..3", {1, 2, 0, 0}, "1.2"},
    {"2.5-beta", {2, 5, 0, 0}, "2.5"},
    {"12.0.1", {12, 0, 1, 0}, "12.0.1"},
    {"v3.0.0.1", {3, 0, 0, 1}, "3.0.0.1"},
    {"99999999999.5", {0, 5, 0, 0}, "0.5"}, // major over 32 bits reads as 0
    {"1.99999999999", {1, 0, 0, 0}, "1.0"},
    {"4294967295.1", {4294967295u, 1, 0, 0}, "4294967295.1"},
};

} // namespace

TEST(Version, ParseAndPrint)
{
    for (const auto& c : parseCases) {
        auto v = Version::parsePermissive(c.text);
        EXPECT_EQ(v, c.expected) << c.text;
        EXPECT_EQ(v.toS(), c.printed) << c.text;
    }
    EXPECT_EQ(Version::parsePermissive(QString("ver. 3.2")), (Version{3, 2, 0, 0}));
    EXPECT_EQ((Version{3, 0, 1, 0}).toQ(), QString("3.0.1"));
}

TEST(Version, CompareByParts)
{
    // Parts compare as numbers, so 2 sorts below 10.
    EXPECT_LT((Version{3, 2, 8, 0}), (Version{3, 10, 0, 0}));
    EXPECT_LT((Version{3, 2, 0, 0}), (Version{3, 2, 0, 1}));
    EXPECT_FALSE(Version{});
    EXPECT_TRUE((Version{0, 1, 0, 0}));
}

TEST(Version, ToSvClampsToBuffer)
{
    Version v{3, 2, 8, 0};
    char four[4];
    // Output longer than the buffer is cut short, and a one-unit buffer or an empty span gives an
    // empty view.
    EXPECT_EQ(v.toSv(std::span<char>(four)), "3.2");
    char8_t one[1];
    EXPECT_TRUE(v.toSv(std::span<char8_t>(one)).empty());
    EXPECT_TRUE(v.toSv(std::span<char>()).empty());
    char buf[2];
    // sprintf returns the full length of "3.2.8" (5) even when the buffer holds only 2.
    EXPECT_EQ(v.sprintf(buf, sizeof buf), 5);
}
