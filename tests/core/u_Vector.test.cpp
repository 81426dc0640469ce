/*
 * Buf1d is a view over a SafeVector or a size and pointer. at throws past the end, and sub clips
 * both the start and the length to the size.
 */
#include "core/u_Vector.h"

#include <gtest/gtest.h>
#include <string_view>

TEST(Buf1d, ViewsAndClippedParts)
{
    SafeVector<std::string_view> params{"font", "Arial", "bold"};
    Buf1d<const std::string_view> b = params;
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[1], "Arial");
    EXPECT_EQ(b.back(), "bold");
    EXPECT_THROW(b.at(3), std::out_of_range);

    EXPECT_EQ(b.sub(1).size(), 2u);
    EXPECT_EQ(b.sub(2, 5).front(), "bold");
    EXPECT_TRUE(b.sub(3).empty());
    EXPECT_TRUE(b.sub(99, 1).empty());

    const char bytes[] = {1, 2, 3};
    Buf1d<const char> raw(sizeof bytes, bytes);
    int sum = 0;
    for (char c : raw)
        sum += c;
    EXPECT_EQ(sum, 6);
    // A null pointer gives an empty view whatever the size.
    EXPECT_TRUE(Buf1d<const char>(5, nullptr).empty());
}
