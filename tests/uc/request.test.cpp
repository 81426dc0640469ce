#include "request.h"

#include <gtest/gtest.h>

using uc::detail::NumQuery;

TEST(Request, EntityForm)
{
    struct Case
    {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"&amp", "&amp;"}, {"&amp;", "&amp;"}, {"&AMP;", "&AMP;"}, {"&frac12", "&frac12;"},
        {"&;", ""},        {"&", ""},          {"amp", ""},        {"&a b", ""},
        {"&#65;", ""},     {"&amp;;", ""},     {"&é;", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::toMnemo(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Request, NameChars)
{
    struct Case
    {
        const char* text;
        bool expected;
    };
    const Case cases[] = {
        {"a", true},    {"5", true},       {",", false},
        {" ", false},   {"latin a", true}, {"o'clock, -./", true},
        {"", true},     {"a:b", false},    {"café", false},
        {"a_b", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::isNameChar(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_TRUE(uc::isNameChar(U','));
    EXPECT_FALSE(uc::isNameChar(U'\u00E9'));
}

TEST(Request, NumericQueries)
{
    struct Case
    {
        const char* text;
        std::optional<long long> decimal;
        NumQuery expected;
    };
    const Case cases[] = {
        {"65", 65, {65, 1}},
        {"-1", -1, {-1, 1}}, // a valid number, not a failure
        {"1/2", {}, {1, 2}},
        {"2/4", {}, {1, 2}},
        {"-1/2", {}, {-1, 2}},
        {"3 / 6", {}, {1, 2}},
        {"0/3", {}, {.isZeroThirds = true}},
        {"1/0", {}, {}},
        {"0/5", {}, {}},
        {"1/-2", {}, {}},
        {"-2147483648/1", {}, {-2147483648LL, 1}},
        {"2147483648/1", {}, {}}, // not a 32-bit number
        {"a/2", {}, {}},
        {"1/2/4", {}, {}},
        {"0,5", {}, {1, 2}},
        {"0.25", {}, {1, 4}},
        {"1.5", {}, {3, 2}},
        {"0.0", {}, {0, 1}},
        {"-0.5", {}, {}},
        {"0.001", {}, {}},
        {"1e3", {}, {}}, // rather a code
        {"1e5", {}, {100000, 1}},
        {"1E5", {}, {100000, 1}},
        {"2.5e1", {}, {}},
        {"1e300", {}, {}},
        {"1e18", {}, {}},
        {"inf", {}, {}},
        {"-inf", {}, {}},
        {"nan", {}, {}},
        {"12345678901234567890", {}, {}},
        {"sign", {}, {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::detail::parseNumQuery(QString::fromUtf8(c.text), c.decimal), c.expected)
            << c.text;
}

TEST(Request, FlagWords)
{
    using Code = std::optional<std::array<char, 2>>;
    const Code RU = std::array{'R', 'U'};
    struct Case
    {
        const char* text;
        Code expected;
    };
    const Case cases[] = {
        {"ru", RU},
        {"flag ru", RU},
        {"RU flag", RU},
        {"flag of ru", RU},
        {"ru of", RU},
        {"Ru, flag", RU},
        {"qq", std::array{'Q', 'Q'}},
        {"flag", {}},
        {"ru de", {}},
        {"flags ru", {}},
        {"a", {}},
        {"of ru de", {}},
        {"flag ru of ru", {}},
        {"", {}},
    };
    for (auto& c : cases)
        EXPECT_EQ(uc::detail::parseFlagWords(QString::fromUtf8(c.text)), c.expected) << c.text;
}
