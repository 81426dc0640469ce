// A plural rule element of arbitrary XML, read as the rule of an ordinal channel, then
// asked for numbers around every boundary the lines can name.

#include "loc/LocFmt.h"

#include <pugixml.hpp>

#include <cstdint>
#include <initializer_list>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

bool isValid(loc::Plural p)
{
    return static_cast<size_t>(p) < static_cast<size_t>(loc::Plural::REST);
}

// Digits at the end of the text, or nothing when they are missing or above INT64_MAX.
std::optional<long long> trailingNumber(std::u8string_view text)
{
    size_t start = text.size();
    while (start > 0 && text[start - 1] >= u8'0' && text[start - 1] <= u8'9')
        --start;
    if (start == text.size())
        return std::nullopt;
    unsigned long long value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const unsigned digit = text[i] - u8'0';
        if (value > (std::numeric_limits<long long>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return static_cast<long long>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size))
        return 0;
    const pugi::xml_node x = doc.document_element();

    // The forms are fixed: what is fuzzed is the rule that picks among them.
    loc::OrdChannel ch;
    for (auto [p, form] : {std::pair{loc::Plural::ONE, u8"#st"},
                           {loc::Plural::TWO, u8"#nd"},
                           {loc::Plural::FEW, u8"#rd"},
                           {loc::Plural::A, u8"#a#"},
                           {loc::Plural::REST, u8"#th"}})
        ch.forms[static_cast<size_t>(p)] = form;
    ch.rule.reset(new loc::CustomRule1);
    loc::loadPluralRules(x, *ch.rule);
    const loc::CustomRule& rule = *ch.rule;
    if (!isValid(rule.defaultOutcome))
        std::abort();

    auto ask = [&](uint64_t n) {
        if (!isValid(rule.ofUint(n)) || !isValid(rule.ofInt(static_cast<int64_t>(n))))
            std::abort();
    };
    for (uint64_t n : std::initializer_list<uint64_t>{0, 1, 2, 9, 10, 11, 99, 100, 101, INT64_MAX,
                                                      uint64_t{INT64_MAX} + 1, UINT64_MAX})
        ask(n);
    for (const auto& line : rule.lines) {
        for (uint64_t edge : {uint64_t{line.min}, line.max}) {
            ask(edge - 1);
            ask(edge);
            ask(edge + 1);
            if (line.div != 0 && edge <= UINT64_MAX / line.div)
                ask(edge * line.div);
        }
    }

    (void)ch.fmt(-1);
    (void)ch.fmt(std::numeric_limits<long long>::min());
    const std::string_view sample = x.child_value();
    const std::u8string text(sample.begin(), sample.end());
    const std::u8string got = ch.fmt(text);
    if (auto n = trailingNumber(text)) {
        if (got != ch.fmt(*n, text))
            std::abort();
    } else if (got != text) {
        std::abort();
    }
    return 0;
}
