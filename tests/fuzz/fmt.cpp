// Random format strings filled with random arguments, the same steps run on byte,
// UTF-8 and wide strings: the code-unit width must change nothing but the width.

#include "loc/LocFmt.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QString>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace {

// Outcomes picked by the input, extra language outcomes included.
class TableRule final : public loc::PluralRule
{
public:
    // The outcomes for n come from 16 slots by n mod 16, so n = 17 gives table[1]; the fuzz input
    // fills every slot with a value from 0 to 9 cast to loc::Plural.
    std::array<loc::Plural, 16> table{};
    loc::Plural ofUint(uint64_t n) const override { return table[n % table.size()]; }
};

// A locale whose cardinal rule is the table rule above, letting the input decide which plural form
// each number selects.
class TableLocale final : public loc::Locale
{
public:
    TableRule rule;
    const loc::PluralRule& cardinalRule() const override { return rule; }
};

struct Text
{
    std::string s;
};
struct Signed
{
    int64_t x;
};
struct Unsigned
{
    uint64_t x;
};
struct Preformed
{
    std::string text;
    int64_t x;
};
struct Nothing
{
};
using Step = std::variant<Text, Signed, Unsigned, Preformed, Nothing>;

// Used both to build each width's inputs and to lift the byte result for comparison, so all three
// runs see the same unit values.
template <class T> std::basic_string<T> widen(const std::string& s)
{
    return std::basic_string<T>(s.begin(), s.end()); // byte by byte: unit values stay
}

template <class T>
std::basic_string<T> run(const loc::Locale& locale, const std::string& text,
                         const std::vector<Step>& steps)
{
    using Sv = std::basic_string_view<T>;
    loc::Fmt<T> f(locale, widen<T>(text));
    // The largest argument number among all substitutions, used below to tell when every argument
    // has been supplied.
    uint64_t maxKey = 0;
    for (size_t i = 0; i < f.nAllSubsts(); ++i)
        maxKey = std::max(maxKey, f.allSubsts(i).key);
    // Each step supplies one argument in order: text, a signed or unsigned number, a text paired
    // with a number, or an empty call.
    for (const Step& step : steps) {
        if (auto* t = std::get_if<Text>(&step)) {
            const auto w = widen<T>(t->s);
            f(Sv(w));
        } else if (auto* n = std::get_if<Signed>(&step)) {
            f.n(static_cast<long long>(n->x));
        } else if (auto* u = std::get_if<Unsigned>(&step)) {
            f.n(static_cast<unsigned long long>(u->x));
        } else if (auto* p = std::get_if<Preformed>(&step)) {
            const auto w = widen<T>(p->text);
            f.preformN(Sv(w), static_cast<long long>(p->x));
        } else {
            f();
        }
    }
    // Once every argument number is used, nothing may stay pending.
    if (f.nAllSubsts() != 0 && f.nextKey() > maxKey && f.iFirstSubst() != loc::Fmt<T>::NO_LINK)
        std::abort();
    (void)f.q();
    // Reading q() first makes sure the quoted form can also be built from the same finished state.
    return std::move(f).str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    TableLocale custom;
    // The table is consumed even when the default locale is used, so the bytes after it are read
    // the same way in both cases.
    const bool useCustom = in.ConsumeBool();
    for (auto& p : custom.rule.table)
        p = static_cast<loc::Plural>(in.ConsumeIntegralInRange<int>(0, 9));
    const loc::Locale& locale =
        useCustom ? static_cast<const loc::Locale&>(custom) : loc::DefaultLocale::INST;

    const std::string text = in.ConsumeRandomLengthString(512);
    std::vector<Step> steps;
    // Steps stop at 64 or when the input runs out, whichever comes first.
    while (in.remaining_bytes() > 0 && steps.size() < 64) {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            steps.push_back(Text{in.ConsumeRandomLengthString(64)});
            break;
        case 1:
            steps.push_back(Signed{in.ConsumeIntegral<int64_t>()});
            break;
        case 2:
            steps.push_back(Unsigned{in.ConsumeIntegral<uint64_t>()});
            break;
        case 3: {
            // The text is taken from the input before the number, and that order fixes which bytes
            // each one receives.
            auto t = in.ConsumeRandomLengthString(32);
            steps.push_back(Preformed{std::move(t), in.ConsumeIntegral<int64_t>()});
            break;
        }
        case 4:
            steps.push_back(Nothing{});
            break;
        default: // small numbers meet the plural forms more often
            steps.push_back(Signed{in.ConsumeIntegralInRange<int64_t>(-3, 12)});
        }
    }

    // The same format text and steps are run at each code-unit width; only the unit type may
    // differ in the results.
    const auto bytes = run<char>(locale, text, steps);
    const auto utf8 = run<char8_t>(locale, text, steps);
    const auto wide = run<wchar_t>(locale, text, steps);
    if (utf8 != widen<char8_t>(bytes) || wide != widen<wchar_t>(bytes))
        std::abort();
    return 0;
}
