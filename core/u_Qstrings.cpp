/*
 * Converts between QString and UTF-8 text, and appends code points, text and numbers to a QString.
 * QSep watches how much its target has grown to decide where separators go.
 */
#include "core/u_Qstrings.h"

QString str::toQ(std::u8string_view s)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(s.data()),
                             static_cast<qsizetype>(s.size()));
}

QString str::toQ(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string_view str::toU8sv(const QString& s, std::string& buffer)
{
    auto utf8 = s.toUtf8();
    buffer.assign(utf8.constData(), static_cast<size_t>(utf8.size()));
    // The view points into buffer and stays valid only until buffer changes.
    return buffer;
}

std::string str::toU8(const QString& s)
{
    std::string r;
    toU8sv(s, r);
    return r;
}

void str::append(QString& s, char32_t cp)
{
    // Any value up to U+FFFF, lone surrogates included, goes in as one UTF-16 unit.
    if (cp <= 0xFFFF)
        s.append(QChar(static_cast<char16_t>(cp)));
    else { // the pair directly: no temporary string
        const QChar pair[2]{QChar(QChar::highSurrogate(cp)), QChar(QChar::lowSurrogate(cp))};
        s.append(pair, 2);
    }
}

void str::append(QString& s, std::u32string_view text)
{
    s.append(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
}

void str::append(QString& s, std::u8string_view text)
{
    s.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void str::append(QString& s, std::string_view text)
{
    s.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void str::append(QString& s, uint32_t number)
{
    // Twelve bytes hold the ten digits of the largest uint32_t. Digits fill from the end, so 305
    // is written 5, 0, 3 and p ends at "305"; the do-while makes zero give "0".
    char buf[12];
    char* p = std::end(buf);
    do {
        *--p = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    s.append(QLatin1String(p, std::end(buf) - p));
}

void str::QSep::sep() const
{
    // Compares with the size at construction, so the separator goes in only once something has
    // been appended.
    if (target->size() != sizeAtStart)
        target->append(separator);
}
