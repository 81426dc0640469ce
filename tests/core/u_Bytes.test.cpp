#include "core/u_Bytes.h"

#include <gtest/gtest.h>

#include <string>

using bytes::Path;

namespace {

// Every byte value, then a run of letters: every byte at every place of a block, in texts
// shorter and longer than a block.
std::u8string allBytes()
{
    std::u8string r;
    for (int c = 0; c < 256; ++c)
        r += static_cast<char8_t>(c);
    r += r.substr(0x40, 0x40);
    return r;
}

constexpr size_t LENGTHS[] = {0, 1, 7, 8, 9, 15, 16, 17, 31, 33, 40};

} // namespace

TEST(Bytes, UpperAsciiVectorAsPlain)
{
    auto all = allBytes();
    for (size_t start = 0; start < all.size(); start += 3) {
        for (auto length : LENGTHS) {
            auto text = std::u8string_view(all).substr(start, length);
            std::u8string plain(text.size(), u8'?'), vector(text.size(), u8'?');
            bytes::upperAscii<Path::PLAIN>(text.data(), text.size(), plain.data());
            bytes::upperAscii<Path::VECTOR>(text.data(), text.size(), vector.data());
            ASSERT_EQ(vector, plain) << start << '+' << length;
            for (size_t i = 0; i < text.size(); ++i) {
                auto c = text[i];
                ASSERT_EQ(plain[i], (c >= u8'a' && c <= u8'z') ? c - 0x20 : c);
            }
        }
    }
}

TEST(Bytes, UpperAsciiRunStopsBeforeTheFirstHighByte)
{
    std::u8string text = u8"abcdefghijklmnopqrstuvwxyz0123456789-abcdefghij";
    for (size_t at : {size_t{0}, size_t{5}, size_t{8}, size_t{15}, size_t{16}, size_t{17},
                      size_t{30}, size_t{46}, text.size()}) {
        auto s = text;
        if (at < s.size())
            s[at] = 0xC3;
        std::u8string plain(s.size(), u8'?'), vector(s.size(), u8'?');
        auto nPlain = bytes::upperAsciiRun<Path::PLAIN>(s.data(), s.size(), plain.data());
        auto nVector = bytes::upperAsciiRun<Path::VECTOR>(s.data(), s.size(), vector.data());
        // The vector form may stop a little early, never late, and copies the same.
        EXPECT_EQ(nPlain, at);
        EXPECT_LE(nVector, nPlain);
        EXPECT_EQ(vector.substr(0, nVector), plain.substr(0, nVector));
        auto rest = bytes::upperAsciiRun<Path::VECTOR>(s.data() + nVector, s.size() - nVector,
                                                       vector.data() + nVector);
        EXPECT_EQ(nVector + rest, nPlain) << at;
    }
}

TEST(Bytes, FindVectorAsPlain)
{
    // Texts padded as the vector form needs; words at the start, middle and end, inside blocks
    // and across them, with near misses before them.
    const std::u8string_view texts[]{
        u8"",
        u8"A",
        u8"AB",
        u8"ABA",
        u8"LATIN SMALL LETTER A",
        u8"AAAAAAAAAAAAAAAAAAAAAAAAB",
        u8"XYZ XY XYZW QXYZ",
        u8"A1A A01 A001 A1",
        u8"ABCDEFGHIJKLMNOPABCDEFGHIJKLMNOPQ",
    };
    const std::u8string_view words[]{u8"A",    u8"AB", u8"B",        u8"XYZ", u8"A1",
                                     u8"A001", u8"PQ", u8"LETTER A", u8"Q",   u8"ZZ"};
    for (auto text : texts) {
        std::u8string padded(text);
        padded.append(bytes::FIND_PADDING, u8'\0');
        std::u8string_view hay(padded.data(), text.size());
        for (auto word : words) {
            for (size_t from = 0; from <= text.size(); ++from) {
                ASSERT_EQ(bytes::find<Path::VECTOR>(hay, word, from),
                          bytes::find<Path::PLAIN>(hay, word, from))
                    << std::string(text.begin(), text.end()) << " | "
                    << std::string(word.begin(), word.end()) << " @" << from;
            }
        }
    }
}
