/*
 * Tests the loc::Fmt formatting engine and the plural rules. Cases are tables of a format, its
 * arguments, the expected output and a reason. run() builds a Fmt for char, char8_t or wchar_t,
 * feeds each argument by its variant type and returns the result, so every syntax rule is checked
 * for all three code-unit types. Fixed rules return a single outcome for any number, which reaches
 * items the built-in rule never picks. Custom rules and ordinal channels are read from XML through
 * loadPluralRules and checked number by number.
 */
#include "loc/LocFmt.h"

#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <pugixml.hpp>
#include <limits>
#include <string>
#include <variant>
#include <vector>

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
    // Signed numbers are judged by their magnitude: -1 has magnitude 1, which gives ONE.
    EXPECT_EQ(loc::ZsgnChecker(-1).check(rule), Plural::ONE) << "signed numbers go by magnitude";
    EXPECT_EQ(loc::ZsgnChecker(I64_MIN).check(rule), Plural::MANY);
    EXPECT_EQ(loc::ZunsChecker(1).check(rule), Plural::ONE);
    // The magnitude of I64_MIN is 2^63, which fits only in the unsigned result.
    EXPECT_EQ(loc::magnitude(I64_MIN), uint64_t{1} << 63);
}

TEST(PluralRule, defaultLocale)
{
    // activeFmtLocale starts at the default locale; the tests that change it set it back
    // afterwards.
    EXPECT_EQ(loc::activeFmtLocale, &loc::DefaultLocale::INST);
    EXPECT_EQ(&loc::DefaultLocale::INST.cardinalRule(), &loc::DefaultQtyRule::INST);
    EXPECT_EQ(loc::DefaultLocale::INST.unitSpaceC(), U' ');
    // pluralNames is indexed by the Plural values and holds 11 names.
    EXPECT_EQ(loc::pluralNames.size(), 11u);
    EXPECT_EQ(loc::pluralNames[static_cast<int>(Plural::OTHER)], "other");
    EXPECT_EQ(loc::pluralNames[static_cast<int>(Plural::REST)], "rest");
}

namespace {

// Mirrors PreformN: the text replaces #, and the number chooses the plural item.
struct Preform
{
    std::string_view text;
    unsigned number;
};
using Arg = std::variant<std::string_view, int, long long, unsigned long long, Preform>;

// why is printed when a case fails, along with the code-unit size.
struct FmtCase
{
    std::string_view format;
    std::vector<Arg> args;
    std::string_view expected;
    std::string_view why;
};

// Widens one char to one code unit. The tables hold only ASCII, so the widened format is the same
// text.
template <class T> std::basic_string<T> widen(std::string_view s)
{
    return std::basic_string<T>(s.begin(), s.end());
}

// For messages: this GoogleTest cannot print char8_t strings.
template <class T> std::string narrow(const std::basic_string<T>& s)
{
    std::string r;
    for (T c : s)
        r.push_back(static_cast<char>(c));
    return r;
}

// Texts are widened to T, and a Preform goes through preformN. Numbers pass as int, long long or
// unsigned long long, which exercises the signed and unsigned paths. giveStr moves the result out
// of f.
template <class T> std::basic_string<T> run(const loc::Locale& locale, const FmtCase& c)
{
    loc::Fmt<T> f(locale, widen<T>(c.format));
    for (auto& arg : c.args) {
        std::visit(
            [&](auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, std::string_view>) {
                    f(widen<T>(a));
                } else if constexpr (std::is_same_v<A, Preform>) {
                    f.preformN(widen<T>(a.text), a.number);
                } else {
                    f(a);
                }
            },
            arg);
    }
    return f.giveStr();
}

template <class T> void runTable(const loc::Locale& locale, const std::vector<FmtCase>& cases)
{
    for (auto& c : cases)
        EXPECT_EQ(narrow(run<T>(locale, c)), c.expected)
            << "format '" << c.format << "': " << c.why << " (code unit of " << sizeof(T) << ")";
}

// Runs one table under a single locale, the default unless one is given, for char, char8_t and
// wchar_t.
void runAllTypes(const std::vector<FmtCase>& cases,
                 const loc::Locale& locale = loc::DefaultLocale::INST)
{
    runTable<char>(locale, cases);
    runTable<char8_t>(locale, cases);
    runTable<wchar_t>(locale, cases);
}

// Returns one fixed outcome for every number.
struct FixedRule : loc::PluralRule
{
    // The outcome returned for every number; it is fixed at construction.
    Plural outcome;
    explicit FixedRule(Plural p) : outcome(p) {}
    Plural ofUint(uint64_t) const override { return outcome; }
};
// A locale whose cardinal rule is a FixedRule of the given outcome.
struct FixedLocale : loc::Locale
{
    FixedRule rule;
    explicit FixedLocale(Plural p) : rule(p) {}
    const loc::PluralRule& cardinalRule() const override { return rule; }
};

} // namespace

TEST(Fmt, placeholdersAndEscapes)
{
    // Worked example for "{} {} {5} {}". The unnumbered places count up from the previous place,
    // giving 1, 2, then 5 and 6: "a b e f". Similarly, a number past 32 bits counts as unnumbered,
    // so {2}{4294967296} reads as 2 then 3: "bc".
    runAllTypes({
        {"", {"x", 1}, "", "empty text ignores arguments"},
        {"plain }", {"x"}, "plain }", "no placeholder; '}' needs no escape"},
        {"a {{b}", {"x"}, "a {b}", "'{{' folds"},
        {"x{", {"y"}, "x{", "final '{' is literal"},
        {"{", {"y"}, "{", "lone '{'"},
        {"{1} and {1}", {"A"}, "A and A", "one argument, two places"},
        {"{2}, {1}", {"x", "y"}, "y, x", "numbers out of text order"},
        {"{} {} {5} {}",
         {"a", "b", "c", "d", "e", "f"},
         "a b e f",
         "unnumbered follow the previous"},
        {"{0}", {"A"}, "A", "0 is no number"},
        {"{x}", {"A"}, "A", "letters are no number"},
        {"{ 1}", {"A"}, "A", "blank is no number"},
        {"{2}{4294967296}", {"a", "b", "c"}, "bc", "2^32 overflows: previous plus one"},
        {"{2}{21474836481}", {"a", "b", "c"}, "bc", "overflow whose last digit matches"},
        {"{4294967295}{}", {"a"}, "{4294967295}{}", "largest number is kept, not wrapped"},
        {"{1", {"A"}, "{1", "unclosed stays literal"},
        {"{1 and {{2", {"A", "B"}, "{1 and {{2", "nothing after an unclosed one is folded"},
        {"{1 and {{2}", {"A"}, "A", "an escaped '{' does not end the placeholder"},
        {"{{{1}", {"A"}, "{A", "fold then placeholder"},
        {"{1} {2}", {7}, "7 {2}", "missing argument stays visible"},
        {"{1}", {"a", "b"}, "a", "extra argument ignored"},
        {"{1|one=x}", {"t"}, "t", "text fill ignores items"},
        {"<{1}|{2}>", {"long text", ""}, "<long text|>", "grow and shrink in place"},
    });
}

TEST(Fmt, pluralItems)
{
    // Fallback examples under the built-in rule, where 0 and 5 are many. {1|one=# file} with 5 has
    // no many item and falls down to one. {1|one=# day|other=# days} falls up to other. In
    // {one=#|many=#s} the first piece is already an item, so the place is unnumbered and takes
    // argument 1.
    runAllTypes({
        {"{1|one=# file|many=# files}", {1}, "1 file", ""},
        {"{1|one=# file|many=# files}", {0}, "0 files", "0 is many in the built-in rule"},
        {"{1|one=# file|many=# files}", {-1}, "-1 file", "signed magnitude"},
        {"{1|one=# file|many=# files}", {5}, "5 files", ""},
        {"{1|one=# file|many=# files} in {2}", {3, "Fonts"}, "3 files in Fonts", ""},
        {"{1|one=# file}", {5}, "5 file", "downward fallback"},
        {"{1|rest=# items|one=# item}", {3}, "3 items", "rest before other fallbacks"},
        {"{1|one=# day|other=# days}", {5}, "5 days", "upward fallback"},
        {"{1|foo=bar}", {3}, "3", "no plural key: the bare number"},
        {"{1|one=}", {1}, "", "empty value removes the placeholder"},
        {"{1| one =x}", {1}, "x", "key trimmed"},
        {"{1|one= x }", {1}, " x ", "value kept"},
        {"{1|one=a|b}", {1}, "a", "piece without '=' ignored"},
        {"{1|\tone=a|many=b}", {1}, "b", "key with a tab drops its item"},
        {"{one=#|many=#s}", {2}, "2s", "first piece with '=' is an item"},
        {"{1|one=x|one=y}", {1}, "x", "first exact match wins"},
        {"{1|other=x|other=y}", {1}, "y", "last item wins in the fallback"},
        {"{1|one={#=#}", {1}, "#=1", "escaped '#'"},
        {"{1|one=a{}b}", {1}, "a}b", "escaped '}'"},
        {"{1|one=a{|b}", {1}, "a|b", "escaped '|'"},
        {"{1|many=#-#}", {12}, "12-12", "every '#'"},
        {"{1|many=[#]} {2} {1}", {5, "b"}, "[5] b 5", "later placeholders after a grown one"},
        {"{1|one=# item|many=# items}", {Preform{"1 234", 1234}}, "1 234 items", "preformed"},
        {"{1}", {18446744073709551615ull}, "18446744073709551615", "u64 max"},
        {"{1}", {std::numeric_limits<long long>::min()}, "-9223372036854775808", "i64 min"},
    });
}

TEST(Fmt, languageRuleWithExtraOutcome)
{
    // Every number gives the extra outcome A, so an item named a is found by its exact name.
    const FixedLocale a(Plural::A);
    runAllTypes({{"{1|a=x|one=y}", {2}, "x", "exact name of an extra outcome"},
                 {"{1|one=y|many=z}", {2}, "z", "extra outcome falls back down from other"}},
                a);

    const FixedLocale few(Plural::FEW);
    loc::activeFmtLocale = &few;
    // FmtL takes activeFmtLocale when it is constructed, so restoring the default on the next line
    // does not change its rule.
    loc::FmtL<char8_t> bound(u8"{1|few=f|many=m}");
    loc::activeFmtLocale = &loc::DefaultLocale::INST;
    EXPECT_EQ(narrow(bound.n(3).str()), "f") << "the locale is taken when the object is made";
    // A plain Fmt uses the built-in rule, under which 3 is many.
    EXPECT_EQ(loc::Fmt<char>("{1|few=f|many=m}").n(3).str(), "m") << "plain Fmt: built-in rule";
}

TEST(Fmt, fillingStateAndResults)
{
    // allSubsts indexes the places in text order. Index 1 is {1}, whose key is 0, so keys count
    // from zero.
    loc::Fmt<char> f("{2}{1}");
    EXPECT_EQ(f.nAllSubsts(), 2u);
    EXPECT_EQ(f.allSubsts(1).key, 0u);
    EXPECT_THROW(f.allSubsts(2), std::out_of_range);
    // A null format pointer is rejected with std::logic_error.
    EXPECT_THROW(loc::Fmt<char>(static_cast<const char*>(nullptr)), std::logic_error);
    // Once both arguments are given, no place is pending and iFirstSubst is NO_LINK.
    f(1)(2);
    EXPECT_EQ(f.iFirstSubst(), f.NO_LINK);
    // With nothing pending, n does not advance nextKey, which stays 2. ss always advances it, here
    // to 3.
    f.n(3);
    EXPECT_EQ(f.nextKey(), 2u) << "a number with nothing pending uses no argument number";
    f.ss("x");
    EXPECT_EQ(f.nextKey(), 3u) << "a text always does";

    loc::Fmt<char> g("{1}{2}");
    // The character 'c' fills {1}, and {2} is left unfilled in the output.
    g.eat('c');
    // giveStr moves the text out; afterwards n replaces nothing and str is empty.
    std::string out = g.giveStr();
    EXPECT_EQ(out, "c{2}");
    g.n(5);
    EXPECT_EQ(g.str(), "") << "nothing replaced after giveStr";

    // q converts the result to a QString from both char8_t and wchar_t.
    EXPECT_EQ(loc::Fmt<char8_t>(u8"{1} ж").n(2).q(), QString::fromUtf8("2 ж"));
    EXPECT_EQ(loc::Fmt<wchar_t>(L"{1} ж").n(2).q(), QString::fromUtf8("2 ж"));
}

// Every short text over the syntax characters, filled with numbers and texts:
// the engine must give some output without reading out of bounds.
TEST(Fmt, malformedTextsStayInBounds)
{
    // Seven characters at depths 0 to 6 make 1+7+…+7^6 = 137257 formats. Each is filled with a
    // number, a text and a negative number.
    constexpr std::string_view ALPHABET = "{}|=#1 ";
    std::string s;
    auto rec = [&](auto& self, size_t depth) -> void {
        loc::Fmt<char> f(s);
        f(1)("ab")(-22);
        // Without '{' there is no placeholder, so the output must equal the text exactly.
        if (s.find('{') == std::string::npos) {
            ASSERT_EQ(f.str(), s);
        }
        if (depth == 6)
            return;
        for (char c : ALPHABET) {
            s.push_back(c);
            self(self, depth + 1);
            s.pop_back();
        }
    };
    rec(rec, 0);
}

namespace {

// Reads a rule element the way a language description holds it.
template <class Rule = loc::CustomRule> Rule ruleOf(const char* xml)
{
    // The rules are read from the document's first element; a parse failure is reported but the
    // rule is still returned.
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml)) << xml;
    Rule rule;
    loc::loadPluralRules(doc.first_child(), rule);
    return rule;
}

struct RuleCase
{
    uint64_t n;
    Plural expected;
};

void expectRule(const loc::CustomRule& rule, std::initializer_list<RuleCase> cases,
                std::string_view why)
{
    for (auto c : cases)
        EXPECT_EQ(rule.ofUint(c.n), c.expected) << why << ", n=" << c.n;
}

// Lines are tried in order. 112 has 12 mod 100, inside 11–13, so it gives other before the mod-10
// line for 2 is reached. 1001 has 1 mod 100, which is outside 11–13, and 1 mod 10, which gives
// one.
constexpr const char* ENGLISH_ORDINAL =
    R"(<channel name="en" one="#st" two="#nd" few="#rd" other="#th">
    <rule mod="100" min="11" max="13" outcome="other"/>
    <rule mod="10" min="1" max="1" outcome="one"/>
    <rule mod="10" min="2" max="2" outcome="two"/>
    <rule mod="10" min="3" max="3" outcome="few"/>
</channel>)";

// Each plural name is read as an attribute into forms; a missing attribute gives an empty form.
// The same element's rule lines fill the channel's rule.
loc::OrdChannel channelOf(const char* xml)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml)) << xml;
    auto x = doc.first_child();
    loc::OrdChannel ch;
    ch.name = x.attribute("name").as_string();
    for (size_t i = 0; i < loc::pluralNames.size(); ++i) {
        auto form = std::string_view(x.attribute(loc::pluralNames[i].data()).as_string());
        ch.forms[i].assign(form.begin(), form.end());
    }
    ch.rule.reset(new loc::CustomRule1);
    loc::loadPluralRules(x, *ch.rule);
    return ch;
}

} // namespace

TEST(CustomRule, rangeLines)
{
    expectRule(ruleOf("<cardinal-rules default-outcome='many'/>"),
               {{0, Plural::MANY}, {UINT64_MAX, Plural::MANY}}, "no lines: the default");
    expectRule(ruleOf("<cardinal-rules/>"), {{7, Plural::OTHER}}, "absent default is other");
    expectRule(ruleOf("<r><rule outcome='one'/></r>"),
               {{0, Plural::ONE}, {UINT64_MAX, Plural::ONE}}, "a bare line matches everything");
    expectRule(ruleOf(ENGLISH_ORDINAL),
               {{1, Plural::ONE},
                {2, Plural::TWO},
                {3, Plural::FEW},
                {4, Plural::OTHER},
                {11, Plural::OTHER},
                {12, Plural::OTHER},
                {13, Plural::OTHER},
                {21, Plural::ONE},
                {112, Plural::OTHER},
                {1001, Plural::ONE}},
               "first deciding line wins");
    // 1999/1000 = 1 is below min 2, so the default few applies; 2000/1000 = 2 matches and gives
    // many.
    expectRule(ruleOf("<r default-outcome='few'><rule div='1000' min='2' outcome='many'/></r>"),
               {{1999, Plural::FEW}, {2000, Plural::MANY}}, "division before the range");
    // rest, a and One are not accepted as outcome words here, so each gives other. 3 is past every
    // max, so the default applies.
    expectRule(ruleOf(R"(<r default-outcome="few">
                            <rule max="0" outcome="rest"/><rule max="1" outcome="a"/>
                            <rule max="2" outcome="One"/></r>)"),
               {{0, Plural::OTHER}, {1, Plural::OTHER}, {2, Plural::OTHER}, {3, Plural::FEW}},
               "unknown outcome words give other");

    auto kept = ruleOf("<r default-outcome='few'><rule max='1' outcome='one'/></r>");
    // A null node keeps the loaded lines, so 1 is still one, but the default returns to other, so
    // 2 reads other.
    loc::loadPluralRules(pugi::xml_node(), kept);
    expectRule(kept, {{1, Plural::ONE}, {2, Plural::OTHER}},
               "an absent element keeps the lines and resets the default");
}

TEST(CustomRule, digitLookups)
{
    const auto few = [](const char* lookup, const char* extra = "") {
        return ruleOf((std::string("<r default-outcome='few'><rule declookup='") + lookup + "' " +
                       extra + "/></r>")
                          .c_str());
    };
    // The last decimal digit picks a letter: o for 0, 1 for 1, 2 for 2, f for 3 and 4. So 21 gives
    // one and 14 gives few. The spaced spelling gives the same result as the plain one.
    for (const char* letters : {"o12ff", "o 1 2 f f"})
        expectRule(few(letters),
                   {{10, Plural::OTHER},
                    {21, Plural::ONE},
                    {2, Plural::TWO},
                    {3, Plural::FEW},
                    {14, Plural::FEW},
                    {5, Plural::FEW},
                    {9, Plural::FEW}},
                   letters);
    expectRule(few("oooooooooo1"), {{1, Plural::OTHER}}, "letters after the tenth are ignored");
    expectRule(ruleOf("<r><rule declookup='o12ff'/></r>"), {{5, Plural::OTHER}, {9, Plural::OTHER}},
               "digits 5 to 9 fall to the default");
    // Letter 0 gives ZERO, 1 and 2 give ONE and TWO; 3 falls back to the default few.
    expectRule(few("0123456789"), {{0, Plural::ZERO}, {2, Plural::TWO}, {3, Plural::FEW}},
               "digits 3 to 9 are no letters");
    // The letters a to d give the extra outcomes A to D.
    expectRule(few("?abcd"), {{0, Plural::FEW}, {1, Plural::A}, {4, Plural::D}, {5, Plural::FEW}},
               "'?' decides nothing; extra outcomes by letter");
    // 10 ends in 0, and the z in its slot gives ZERO although 10 mod 7 is 3.
    expectRule(few("zooooooooo", "mod='7'"), {{10, Plural::ZERO}}, "a lookup ignores mod");
    // 9/10 = 0 is outside 1–1, so it gives few. 10 and 19 divide to 1, whose digit letter 1 gives
    // one. 20 divides to 2, which is out of range.
    expectRule(few("z1", "div='10' min='1' max='1'"),
               {{9, Plural::FEW}, {10, Plural::ONE}, {19, Plural::ONE}, {20, Plural::FEW}},
               "range and digit of the divided number");
}

TEST(OrdChannel, formatting)
{
    const auto en = channelOf(ENGLISH_ORDINAL);
    // LLONG_MIN ends in 08, so it takes other and the th form.
    const std::pair<long long, std::string_view> numbers[] = {
        {21, "21st"},
        {-3, "-3rd"},
        {12, "12th"},
        {2, "2nd"},
        {LLONG_MIN, "-9223372036854775808th"}};
    for (auto [n, expected] : numbers)
        EXPECT_EQ(narrow(en.fmt(n)), expected);

    // The form follows the digits at the end of the ready text: "No. 0001" reads 1 and gets st. A
    // text with no trailing digits, or whose digits exceed the int64 maximum, is left unchanged.
    // 9223372036854775807 ends in 7 and so gets th.
    const std::pair<std::string_view, std::string_view> texts[] = {
        {"No. 42", "No. 42nd"},
        {"", ""},
        {"No. x", "No. x"},
        {"-3", "-3rd"},
        {"No. 0001", "No. 0001st"},
        {"99999999999999999999", "99999999999999999999"},
        // Too big, though the low 64 bits would read as 1553255926290448384
        {"20000000000000000000", "20000000000000000000"},
        {"9223372036854775808", "9223372036854775808"},
        {"9223372036854775807", "9223372036854775807th"},
        {"#1", "#1st"}};
    for (auto [text, expected] : texts)
        EXPECT_EQ(narrow(en.fmt(widen<char8_t>(text))), expected) << "ready text '" << text << "'";

    // A channel with no forms writes the bare number.
    EXPECT_EQ(narrow(channelOf("<channel name='bare'><rule outcome='one'/></channel>").fmt(5)), "5")
        << "no forms: the bare number";
    // With no rule lines the outcome is other, which has no form here, so the rest form (#) is
    // used.
    EXPECT_EQ(narrow(channelOf("<channel name='r' rest='(#)' many='#!'/>").fmt(5)), "(5)")
        << "the rest form when the outcome has none";
}
