/*
 * Tests the str helpers between QString and UTF-8, appending code points, strings and numbers, and
 * the QSep separator joiner.
 */
#include "core/u_Qstrings.h"

#include <gtest/gtest.h>

using namespace std::string_view_literals;

TEST(Qstrings, Utf8Boundary)
{
    const QString q = QString::fromUtf16(u"a\u00E9\U0001F600");
    std::string buffer = "old content";
    auto sv = str::toU8sv(q, buffer);
    EXPECT_EQ(sv, "a\xC3\xA9\xF0\x9F\x98\x80");
    // toU8sv writes into the given buffer, replacing its old content, and returns a view of it.
    EXPECT_EQ(sv.data(), buffer.data());
    EXPECT_EQ(str::toU8(q), buffer);
    EXPECT_EQ(str::toU8(QString()), "");
}

TEST(Qstrings, Append)
{
    QString s;
    str::append(s, U'\U0001F600');
    // A code point above U+FFFF takes two UTF-16 units, one below it takes one.
    EXPECT_EQ(s.size(), 2);
    str::append(s, U'\u00E9');
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s, QString::fromUtf16(u"\U0001F600\u00E9"));

    s.clear();
    str::append(s, U"x\U00010000"sv);
    str::append(s, u8"é"sv);
    str::append(s, "ü"sv);
    EXPECT_EQ(s, QString::fromUtf16(u"x\U00010000éü"));

    struct Case
    {
        uint32_t n;
        const char* digits;
    };
    for (auto c :
         {Case{0, "0"}, Case{7, "7"}, Case{1000, "1000"}, Case{4294967295u, "4294967295"}}) {
        QString q = "#";
        str::append(q, c.n);
        EXPECT_EQ(q, QString("#") + c.digits);
    }
}

TEST(Qstrings, SeparatorJoiner)
{
    for (auto start : {"", "List: "}) {
        QString s = start;
        str::QSep sp(s, ", ");
        sp.sep();
        s += "x";
        sp.sep();
        s += "y";
        EXPECT_EQ(s, QString(start) + "x, y");
    }
    QString s;
    str::QSep sp(s);
    sp.separator = "<br>";
    // sep adds the separator only once text has been added after the starting content, so both
    // calls before "a" add nothing and the one after it adds one.
    sp.sep(); // an empty first item: no leading separator
    sp.sep();
    s += "a";
    sp.sep();
    EXPECT_EQ(s, "a<br>");
}
