/*
 * Checks sw::Info, which maps a character's code to its SignWriting entry: U+1D800 to U+1DA8B map
 * to sw::data in order, and any other code maps to sw::EMPTY_CHAR.
 */
#include <gtest/gtest.h>

#include "uc/UcSutton.h"
#include "uc/UcData.h"

namespace {

uc::Cp record(char32_t code, uc::EcCategory cat)
{
    uc::Cp cp{};
    // The code is stored as three bytes, low byte first.
    cp.code = {uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16)};
    cp.ecCategory = cat;
    return cp;
}

TEST(SignWriting, Info)
{
    auto hand = record(0x1D800, uc::EcCategory::So);
    sw::Info first(hand);
    EXPECT_EQ(first.sign, &sw::data[0]);
    EXPECT_TRUE(first.hasRot0(0));
    EXPECT_EQ(first.baseChar(), 0u);

    auto last = record(0x1DA8B, uc::EcCategory::Po);
    EXPECT_EQ(sw::Info(last).sign, &sw::data[sw::N_CHARS - 1]);

    auto past = record(0x1DA8C, uc::EcCategory::Mn);
    sw::Info outside(past);
    EXPECT_EQ(outside.sign, &sw::EMPTY_CHAR);
    EXPECT_FALSE(outside.hasRot0(0));
    // Outside the range, the base is U+25CC and no rotation exists.
    EXPECT_EQ(outside.baseChar(), U'\u25CC');

    for (const auto& sign : sw::data) {
        sw::Info info(hand);
        info.sign = &sign;
        EXPECT_FALSE(info.hasFill0(6));
        EXPECT_FALSE(info.hasRot0(16));
    }
}

} // namespace
