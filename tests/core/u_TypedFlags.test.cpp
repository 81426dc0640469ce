/*
 * Flags<Fg> keeps the enum's size. have is true when any bit of its argument is set, and haveAll
 * only when every bit is set.
 */
#include "core/u_TypedFlags.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace {

enum class Fg : uint16_t
{
    A = 1,
    B = 2,
    MASK = 0xF00,
    M1 = 0x100,
    M2 = 0x200
};
DEFINE_ENUM_OPS(Fg)

} // namespace

static_assert(sizeof(Flags<Fg>) == sizeof(Fg));

TEST(TypedFlags, SetTestAndMasks)
{
    Flags<Fg> f;
    EXPECT_TRUE(f.empty());
    f |= Fg::A;
    f.set(Fg::M2);
    EXPECT_TRUE(f.have(Fg::A));
    EXPECT_FALSE(f.have(Fg::B));
    // M2 lies inside MASK, so have is true and haveAll is false.
    EXPECT_TRUE(f.have(Fg::MASK));
    EXPECT_FALSE(f.haveAll(Fg::MASK));
    EXPECT_EQ((f & Fg::MASK).numeric(), 0x200);
    EXPECT_EQ(f.numeric(), 0x201);

    f.remove(Fg::A | Fg::B);
    EXPECT_EQ(f, Flags<Fg>(Fg::M2));
    f.setIf(Fg::B, true);
    // setIf with true adds B to M2: 0x200 | 0x2 = 0x202.
    EXPECT_EQ(f, Flags<Fg>(uint16_t(0x202)));
}
