/*
 * Checks at compile time that TinyOpt is pointer-sized, binds only to lvalues and refuses rvalue
 * assignment. At run time it checks that an empty one falls back through orV, which gives a value,
 * and orR, which gives a reference.
 */
#include "core/u_TinyOpt.h"

#include <QRect>
#include <gtest/gtest.h>
#include <type_traits>

static_assert(sizeof(TinyOpt<QRect>) == sizeof(void*));
// A temporary would dangle.
static_assert(!std::is_constructible_v<TinyOpt<QRect>, QRect>);
static_assert(std::is_constructible_v<TinyOpt<QRect>, QRect&>);
static_assert(!std::is_assignable_v<TinyOpt<char32_t>&, char32_t>);

TEST(TinyOpt, EmptyAndFallbacks)
{
    const char32_t* none = nullptr;
    TinyOpt<char32_t> a(none);
    EXPECT_FALSE(a);
    EXPECT_EQ(a.orV(U'x'), U'x');
    EXPECT_FALSE(TinyOpt<QRect>(tinynull));

    char32_t c = U'Q';
    a = c;
    ASSERT_TRUE(a);
    EXPECT_EQ(*a, U'Q');
    EXPECT_EQ(a.orV(U'x'), U'Q');

    QRect r(1, 2, 3, 4), fallback;
    TinyOpt<QRect> ro = r;
    // orR returns the referenced object itself, which the address comparison proves.
    EXPECT_EQ(&ro.orR(fallback), &r);
    EXPECT_EQ(ro->width(), 3);
    ro = nullptr;
    EXPECT_EQ(&ro.orR(fallback), &fallback);
}
