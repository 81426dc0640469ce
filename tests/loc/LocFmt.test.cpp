#include "LocFmt.h"

#include <gtest/gtest.h>

#include <limits>

using loc::Plural;

TEST(PluralRule, builtInRuleAndCheckers)
{
    constexpr auto U64_MAX = std::numeric_limits<uint64_t>::max();
    constexpr auto I64_MIN = std::numeric_limits<int64_t>::min();
    const auto& rule = loc::DefaultQtyRule::INST;
    EXPECT_EQ(rule.ofUint(0), Plural::MANY);
    EXPECT_EQ(rule.ofUint(1), Plural::ONE);
    EXPECT_EQ(rule.ofUint(2), Plural::MANY);
    EXPECT_EQ(rule.ofUint(U64_MAX), Plural::MANY);
    EXPECT_EQ(loc::ZsgnChecker(-1).check(rule), Plural::ONE) << "signed numbers go by magnitude";
    EXPECT_EQ(loc::ZsgnChecker(I64_MIN).check(rule), Plural::MANY);
    EXPECT_EQ(loc::ZunsChecker(1).check(rule), Plural::ONE);
    EXPECT_EQ(loc::magnitude(I64_MIN), uint64_t{1} << 63);
}

TEST(PluralRule, defaultLocale)
{
    EXPECT_EQ(loc::activeFmtLocale, &loc::DefaultLocale::INST);
    EXPECT_EQ(&loc::DefaultLocale::INST.cardinalRule(), &loc::DefaultQtyRule::INST);
    EXPECT_EQ(loc::DefaultLocale::INST.unitSpaceC(), U' ');
    EXPECT_EQ(loc::pluralNames.size(), 11u);
    EXPECT_EQ(loc::pluralNames[static_cast<int>(Plural::OTHER)], "other");
    EXPECT_EQ(loc::pluralNames[static_cast<int>(Plural::REST)], "rest");
}
