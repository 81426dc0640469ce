#pragma once

// Format strings of the UI texts: numbered placeholders, plural forms chosen by the language's
// rules, ordinal forms.

#include <array>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/u_SharedPtr.h"

class QString;
namespace pugi {
class xml_node;
}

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

// A language's plural rule: lines tried in order, the first that decides gives
// the outcome, else the default one.
class CustomRule : public PluralRule
{
public:
    struct Line
    {
        // mod of a line that looks the outcome up by the last decimal digit
        static constexpr uint32_t LOOKUP = 0xFFFFFFFF;

        uint64_t max = UINT64_MAX;
        uint32_t div = 0; // 0: no division
        uint32_t mod = 0; // 0: no modulus
        uint32_t min = 0;
        // A plain line uses [0]; a lookup line [last digit], REST meaning "no decision".
        std::array<Plural, 10> outcome{Plural::OTHER};
    };

    std::vector<Line> lines;
    Plural defaultOutcome = Plural::OTHER;

    Plural ofUint(uint64_t n) const override;
};

// The rule of an ordinal channel, shared between copies of the channel.
class CustomRule1 final : public CustomRule, public dumb::SpTarget
{
};

// Reads "default-outcome" and appends a line per "rule" child of the element;
// unknown words give "other", unknown letters are ignored.
void loadPluralRules(pugi::xml_node element, CustomRule& rule);

// How ordinal numbers are written: a form per outcome, '#' standing for the number.
struct OrdChannel
{
    std::string name;
    std::array<std::u8string, pluralNames.size()> forms; // empty: no form of its own
    dumb::Sp<CustomRule1> rule;

    // The form for an outcome, else the "rest" form, else "#".
    std::u8string_view decide(Plural p) const;
    // The form chosen by the magnitude of n, every '#' replaced by numText.
    std::u8string fmt(long long n, std::u8string_view numText) const;
    std::u8string fmt(long long n) const;
    // The number is read from the digits at the end of the text ("No. 42");
    // the text comes back unchanged when they are missing or too big.
    std::u8string fmt(std::u8string_view numText) const;
};

// Orders channels by name; also compares with a bare name.
struct OrdLess
{
    using is_transparent = void;
    bool operator()(const OrdChannel& x, const OrdChannel& y) const { return x.name < y.name; }
    bool operator()(const OrdChannel& x, std::string_view y) const { return x.name < y; }
    bool operator()(std::string_view x, const OrdChannel& y) const { return x < y.name; }
};

// One placeholder of a format string.
struct Zsubst
{
    uint64_t key;    // 0-based argument number
    uint64_t pos;    // offset of '{' from the end of the previous pending placeholder
    uint64_t length; // code units, braces included
    int64_t next;    // next pending placeholder, or NO_LINK
};

template <class I>
concept FmtInteger = std::same_as<I, signed char> || std::same_as<I, unsigned char> ||
    std::same_as<I, short> || std::same_as<I, unsigned short> || std::same_as<I, int> ||
    std::same_as<I, unsigned> || std::same_as<I, long> || std::same_as<I, unsigned long> ||
    std::same_as<I, long long> || std::same_as<I, unsigned long long>;

// A format string with numbered placeholders "{1}" and plural forms
// "{1|one=# file|many=# files}". The text is parsed once; every argument call
// then fills, in place, the placeholders of the next argument number.
template <class T> class Fmt
{
public:
    using Str = std::basic_string<T>;
    using Sv = std::basic_string_view<T>;
    // Keys are ASCII; narrow views for the byte-sized code units.
    using KeyView = std::conditional_t<sizeof(T) == 1, std::string_view, Sv>;

    static constexpr int64_t NO_LINK = -1;

    // One "key=value" item of the placeholder being filled; points into the text
    // and is valid only during that fill.
    struct Kv
    {
        KeyView key;
        const T* valBegin;
        const T* valEnd;

        bool isKey(std::string_view x) const;
        bool isValEmpty() const { return valBegin == valEnd; }
    };

    explicit Fmt(Str aText) : Fmt(DefaultLocale::INST, std::move(aText)) {}
    explicit Fmt(const T* aText) : Fmt(DefaultLocale::INST, Str(aText)) {}
    explicit Fmt(Sv aText) : Fmt(DefaultLocale::INST, Str(aText)) {}
    Fmt(const Locale& aLocale, Str aText);
    Fmt(const Locale& aLocale, const T* aText) : Fmt(aLocale, Str(aText)) {}
    Fmt(const Locale& aLocale, Sv aText) : Fmt(aLocale, Str(aText)) {}

    // Text arguments
    void ss(Sv x);
    Fmt& s(Sv x)
    {
        ss(x);
        return *this;
    }
    Fmt& operator()(Sv x)
    {
        ss(x);
        return *this;
    }
    void eat(Sv x) { ss(x); }
    void eat(T c) { ss(Sv(&c, 1)); }
    Fmt& emptyStr()
    {
        ss({});
        return *this;
    }

    // Number arguments: decimal text, plural form by the locale's cardinal rule
    template <FmtInteger I> Fmt& n(I x)
    {
        if constexpr (std::is_signed_v<I>)
            signedFill(x);
        else
            unsignedFill(x);
        return *this;
    }
    Fmt& operator()(short x) { return n(x); }
    Fmt& operator()(unsigned short x) { return n(x); }
    Fmt& operator()(int x) { return n(x); }
    Fmt& operator()(unsigned x) { return n(x); }
    Fmt& operator()(long x) { return n(x); }
    Fmt& operator()(unsigned long x) { return n(x); }
    Fmt& operator()(long long x) { return n(x); }
    Fmt& operator()(unsigned long long x) { return n(x); }
    void eat(short x) { n(x); }
    void eat(unsigned short x) { n(x); }
    void eat(int x) { n(x); }
    void eat(unsigned x) { n(x); }
    void eat(long x) { n(x); }
    void eat(unsigned long x) { n(x); }
    void eat(long long x) { n(x); }
    void eat(unsigned long long x) { n(x); }

    // A number already written out by the caller; x only chooses the plural form.
    template <FmtInteger I> void preformN(Sv digits, I x)
    {
        if constexpr (std::is_signed_v<I>)
            nnnSv(digits, ZsgnChecker(x));
        else
            nnnSv(digits, ZunsChecker(x));
    }

    // No argument: uses no argument number.
    void eat() {}
    Fmt& operator()() { return *this; }

    // The worker behind every number fill; numText is narrow digits or a text of T.
    template <class C>
    requires std::same_as<C, char> || std::same_as<C, T>
    void nnnSv(std::basic_string_view<C> numText, const Zchecker& checker)
    {
        fillNumber(numText.data(), numText.size(), checker);
    }

    // Results
    const Str& str() const& { return fText; }
    Str&& str() && { return std::move(fText); }
    // Ends the filling: later argument calls change nothing.
    Str&& giveStr();
    const T* c_str() const { return fText.c_str(); }
    QString q() const;

    // Inspection
    size_t nAllSubsts() const { return fSubsts.size(); }
    const Zsubst& allSubsts(size_t i) const { return fSubsts.at(i); }
    int64_t iFirstSubst() const { return fFirstPending; }
    uint64_t nextKey() const { return fCurrKey; }
    const Kv* findVal(std::string_view key) const;
    const Kv* findExactPluralVal(Plural p) const;
    const Kv* findPluralVal(Plural p) const;
    static Plural parsePluralKey(KeyView key);

protected:
    const Locale* fLocale;
    Str fText;

private:
    std::vector<Zsubst> fSubsts;
    std::vector<Kv> fKvs;
    std::vector<size_t> fHashPos;
    int64_t fFirstPending = NO_LINK;
    uint64_t fCurrKey = 0;

    void init();
    template <class Repl> void fill(Repl&& replace);
    void signedFill(int64_t x);
    void unsignedFill(uint64_t x);
    template <class C> void fillNumber(const C* numText, size_t numLength, const Zchecker& checker);
    void parseSubst(size_t start, size_t length);
    size_t replaceHash(size_t start, size_t length, const Kv& item, const T* numText,
                       size_t numLength);
};

// A format string under the current language's plural rules.
template <class T> class FmtL : public Fmt<T>
{
public:
    explicit FmtL(typename Fmt<T>::Str aText) : Fmt<T>(*activeFmtLocale, std::move(aText)) {}
    explicit FmtL(const T* aText) : Fmt<T>(*activeFmtLocale, aText) {}
    explicit FmtL(typename Fmt<T>::Sv aText) : Fmt<T>(*activeFmtLocale, aText) {}
};

extern template class Fmt<char>;
extern template class Fmt<char8_t>;
extern template class Fmt<wchar_t>;

} // namespace loc
