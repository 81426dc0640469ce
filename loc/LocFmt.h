#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace loc {

// One plural outcome; also the index into pluralNames.
enum class Plural : unsigned char
{
    ZERO = 0,
    ONE = 1,
    TWO = 2,
    FEW = 3,
    MANY = 4,
    OTHER = 5,
    A = 6, // extra outcomes of language rules, matched by exact name only
    B = 7,
    C = 8,
    D = 9,
    REST = 10, // catch-all key of a format string; no rule returns it
    BAD = 13,  // a key that names no standard form
};

inline constexpr std::array<std::string_view, 11> pluralNames{
    "zero", "one", "two", "few", "many", "other", "a", "b", "c", "d", "rest"};

// Maps a number to its plural outcome; the result depends on the number alone.
class PluralRule
{
public:
    virtual Plural ofUint(uint64_t n) const = 0;
    // By default the outcome of the magnitude.
    virtual Plural ofInt(int64_t n) const;

protected:
    // Rules are owned by their makers and never deleted through this interface.
    ~PluralRule() = default;
};

// The built-in rule: 1 is "one", everything else (0 included) "many".
class DefaultQtyRule final : public PluralRule
{
public:
    static const DefaultQtyRule INST;
    Plural ofUint(uint64_t n) const override;
};

// What format strings need to know of a language.
class Locale
{
public:
    virtual const PluralRule& cardinalRule() const = 0;
    virtual char32_t unitSpaceC() const { return U' '; }
    virtual char32_t unitSpaceL() const { return U' '; }
    virtual ~Locale() = default;
};

class DefaultLocale final : public Locale
{
public:
    static const DefaultLocale INST;
    const PluralRule& cardinalRule() const override { return DefaultQtyRule::INST; }
};

// The locale of format strings bound to the current language; never null.
extern const Locale* activeFmtLocale;

// A number to classify, remembering whether it was signed.
class Zchecker
{
public:
    virtual Plural check(const PluralRule& rule) const = 0;
    virtual ~Zchecker() = default;
};

class ZunsChecker final : public Zchecker
{
public:
    uint64_t value;
    explicit ZunsChecker(uint64_t v) : value(v) {}
    Plural check(const PluralRule& rule) const override { return rule.ofUint(value); }
};

class ZsgnChecker final : public Zchecker
{
public:
    int64_t value;
    explicit ZsgnChecker(int64_t v) : value(v) {}
    Plural check(const PluralRule& rule) const override { return rule.ofInt(value); }
};

// Magnitude of a signed number; that of INT64_MIN is 2^63.
constexpr uint64_t magnitude(int64_t n)
{
    return n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
}

} // namespace loc
