#pragma once

// Search: what the user types into the search line becomes a ranked list of hits.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace uc {

bool isNameChar(char32_t c);
/// One unit: an ASCII letter or digit; longer: name characters only; empty: true.
bool isNameChar(QStringView text);
bool isMnemoChar(char32_t c);
bool isMnemoChar(QStringView text);

/// "&amp" and "&amp;" give "&amp;"; anything that is no entity name gives "".
std::string toMnemo(const QString& text);

namespace detail {

/// A numeric value asked for by a query; den 0 means none.
struct NumQuery
{
    int64_t num = 0;
    int64_t den = 0;
    bool isZeroThirds = false; ///< "0/3": answered by VULGAR FRACTION ZERO THIRDS alone

    bool isEmpty() const { return den == 0 && !isZeroThirds; }
    bool operator==(const NumQuery&) const = default;
};

/// The value a trimmed query stands for; `decimal` is its decimal conversion when that
/// succeeded. Out-of-range and non-finite numbers give no value.
NumQuery parseNumQuery(QStringView text, std::optional<long long> decimal);

/// The upper-case region code of a query such as "ru", "flag ru" or "flag of ru".
std::optional<std::array<char, 2>> parseFlagWords(QStringView text);

} // namespace detail

} // namespace uc
