#include "request.h"

#include <cmath>
#include <numeric>

#include "u_Strings.h"

bool uc::isNameChar(char32_t c)
{
    switch (c) {
    case ' ':
    case '\'':
    case ',':
    case '-':
    case '.':
    case '/':
        return true;
    default:
        return isMnemoChar(c);
    }
}

bool uc::isNameChar(QStringView text)
{
    if (text.size() == 1)
        return isMnemoChar(text[0].unicode());
    for (auto c : text)
        if (!isNameChar(c.unicode()))
            return false;
    return true;
}

bool uc::isMnemoChar(char32_t c)
{
    return c < 128 && (lat::isLetter(static_cast<char>(c)) || lat::isDigit(static_cast<char>(c)));
}

bool uc::isMnemoChar(QStringView text)
{
    for (auto c : text)
        if (!isMnemoChar(c.unicode()))
            return false;
    return true;
}

std::string uc::toMnemo(const QString& text)
{
    if (text.size() <= 1 || text[0] != '&')
        return {};
    QStringView body = QStringView(text).mid(1);
    if (body.endsWith(';'))
        body.chop(1);
    if (body.isEmpty() || !isMnemoChar(body))
        return {};
    std::string r = "&";
    r += body.toLatin1().toStdString();
    r += ';';
    return r;
}

///// Numbers //////////////////////////////////////////////////////////////////////////////////

namespace {

// Doubles beyond this are no whole numbers of ours and are never converted to integers.
constexpr double INT64_LIMIT = 9.2e18;

int nDigits(int64_t x)
{
    uint64_t u = (x < 0) ? 0 - static_cast<uint64_t>(x) : static_cast<uint64_t>(x);
    int n = 1;
    while (u >= 10) {
        u /= 10;
        ++n;
    }
    return n;
}

uc::detail::NumQuery fromDouble(QStringView text)
{
    QString dotted = text.toString();
    dotted.replace(',', '.');
    bool ok = false;
    double d = dotted.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::abs(d) >= INT64_LIMIT)
        return {};
    bool isWhole = (std::trunc(d) == d);
    if (isWhole && (text.contains('e') || text.contains('E'))) {
        // "1e3" is far more likely a code than a thousand.
        auto whole = static_cast<int64_t>(d);
        if (std::abs(d) < 10000 || nDigits(whole) < text.size())
            return {};
    }
    double hundredths = d * 100;
    if (std::abs(hundredths) >= INT64_LIMIT)
        return {};
    auto u = std::llround(hundredths);
    if (std::abs(hundredths - static_cast<double>(u)) >= 0.00001 || u < 0)
        return {};
    if (u == 0)
        return {0, 1};
    auto g = std::gcd(u, int64_t{100});
    return {u / g, 100 / g};
}

} // namespace

uc::detail::NumQuery uc::detail::parseNumQuery(QStringView text, std::optional<long long> decimal)
{
    if (decimal)
        return {*decimal, 1};
    if (auto slash = text.indexOf('/'); slash >= 0) {
        auto numPart = text.left(slash).trimmed();
        auto denPart = text.mid(slash + 1).trimmed();
        if (!denPart.contains('/')) {
            bool okNum = false, okDen = false;
            int64_t num = numPart.toInt(&okNum);
            int64_t den = denPart.toInt(&okDen);
            if (!okNum || !okDen)
                return {};
            if (num == 0 && den == 3)
                return {.isZeroThirds = true};
            if (den < 1 || num == 0)
                return {};
            // 64-bit, so that the magnitude of INT_MIN is representable.
            auto g = std::gcd(num, den);
            return {num / g, den / g};
        }
    }
    return fromDouble(text);
}

///// Flags ////////////////////////////////////////////////////////////////////////////////////

std::optional<std::array<char, 2>> uc::detail::parseFlagWords(QStringView text)
{
    std::string folded;
    folded.reserve(text.size());
    for (auto c : text) {
        auto f = c.toCaseFolded().unicode();
        folded += (f >= 'a' && f <= 'z') ? static_cast<char>(f) : ' ';
    }
    auto words = str::splitSv(folded, ' ');
    if (words.empty() || words.size() > 3)
        return std::nullopt;
    std::string_view code;
    for (auto w : words) {
        if (w == "flag")
            continue;
        if (w.size() != 2)
            return std::nullopt;
        if (code.empty() || code == "of")
            code = w;
        else if (w != "of")
            return std::nullopt;
    }
    if (code.empty())
        return std::nullopt;
    return std::array{lat::toUpper(code[0]), lat::toUpper(code[1])};
}
