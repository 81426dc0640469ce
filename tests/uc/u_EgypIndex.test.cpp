/*
 * Checks egyp::extractIndexes and egyp::padIndex. extractIndexes cuts text into pieces, each a run
 * of plain text followed by one index token, and hands every piece to a callback. padIndex writes
 * the padded form of an index into a caller's buffer and returns an empty result when the index or
 * the buffer breaks its rules.
 */
#include "uc/u_EgypIndex.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::pair<std::string, std::string>>;

Pieces split(std::string_view text)
{
    Pieces r;
    egyp::extractIndexes(text, [&](std::string_view before, std::string_view index) {
        r.emplace_back(before, index);
    });
    return r;
}

struct Case
{
    const char* text;
    Pieces expected;
    const char* why;
};

// A token is one or two letters, then digits, then at most one letter, standing apart as an ASCII
// word. Text left after the last token arrives with an empty index, and no such call is made when
// the text ends on a token.
const Case CASES[]{
    {"A1", {{"", "A1"}}, "whole text is an index: no trailing call"},
    {"see A1, Aa27 and N35a.",
     {{"see ", "A1"}, {", ", "Aa27"}, {" and ", "N35a"}, {".", ""}},
     "one and two letters, a letter suffix"},
    {"Abc1", {{"Abc1", ""}}, "three letters"},
    {"1A", {{"1A", ""}}, "digit first"},
    {"A1bc", {{"A1bc", ""}}, "two letters after the digits"},
    {"\xC3\xA9"
     "A1",
     {{"\xC3\xA9"
       "A1",
       ""}},
     "glued to a non-ASCII letter"},
    {"A1\xC3\xA9 B2", {{"A1\xC3\xA9 ", "B2"}}, "a high byte spoils the word"},
    {"A1-B2", {{"", "A1"}, {"-", "B2"}}, "the separator begins the next piece"},
    {"a1 b", {{"", "a1"}, {" b", ""}}, "case is not checked; a lone letter is none"},
    {"XA1", {{"", "XA1"}}, "two letters allowed"},
    {"", {{"", ""}}, "empty text: one call"},
    {"A", {{"A", ""}}, "letters without digits"},
};

TEST(EgypIndex, Examples)
{
    for (auto& c : CASES) {
        EXPECT_EQ(split(c.text), c.expected) << c.why << ": " << c.text;
    }
}

TEST(EgypIndex, PiecesRebuildText)
{
    for (auto& c : CASES) {
        std::string all;
        egyp::extractIndexes(c.text, [&](std::string_view before, std::string_view index) {
            all.append(before).append(index);
        });
        EXPECT_EQ(all, c.text);
    }
}

// Padding gives three digits and upper-case letters, so Aa15 becomes AA015. An index already
// zero-padded, with more than three digits, or starting lower-case gives an empty result.
TEST(EgypIndex, PaddedForm)
{
    struct Row
    {
        const char *index, *padded;
    } rows[]{
        {"W54", "W054"},  {"H6", "H006"}, {"Aa15", "AA015"}, {"T30A", "T030A"},
        {"NL5", "NL005"}, {"S045", ""},   {"A001", ""},      {"M1234", ""},
        {"a1", ""},       {"A", ""},      {"", ""},
    };
    char buf[16];
    for (auto& r : rows)
        EXPECT_EQ(egyp::padIndex(r.index, buf), r.padded) << r.index;
    // W054 needs four characters, more than this three-byte buffer holds.
    char tiny[3];
    EXPECT_EQ(egyp::padIndex("W54", tiny), "") << "does not fit";
}

} // namespace
