#pragma once

// QString at the Qt boundary: UTF-16 inside QString, UTF-8 outside.

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

namespace str {

// From UTF-8; malformed pieces become U+FFFD, as QString::fromUtf8 makes them.
QString toQ(std::u8string_view s);
QString toQ(std::string_view s);

// Converts into `buffer` (old content replaced) and returns a view of it.
std::string_view toU8sv(const QString& s, std::string& buffer);
std::string toU8(const QString& s);

// A code point above U+FFFF goes as a surrogate pair.
void append(QString& s, char32_t cp);
void append(QString& s, std::u32string_view text);
void append(QString& s, std::u8string_view text);
void append(QString& s, std::string_view text);
// Decimal digits, no sign, no grouping.
void append(QString& s, uint32_t number);

// Joins list items: call sep() before each item; nothing goes before the first one,
// nor after an item that turned out empty.
struct QSep
{
    QString* target;
    int32_t sizeAtStart;
    QString separator;

    QSep(QString& aTarget, QString aSeparator = {})
        : target(&aTarget), sizeAtStart(static_cast<int32_t>(aTarget.size())),
          separator(std::move(aSeparator))
    {
    }

    void sep() const;
};

} // namespace str
