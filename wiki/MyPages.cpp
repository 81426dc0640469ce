// The pieces every description page shares.

#include "wiki/MyPages.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "skin/Skin.h"

// The default variant heads the character page with an h1 and, through isFull, lets buildHtml end
// it with the script or block article and show the SignWriting table; POPUP uses a smaller h2
// heading and skips both.
const mywiki::HtmlVariant mywiki::HtmlVariant::DFLT{"<h1>", "</h1>", "bigcopy", true};
const mywiki::HtmlVariant mywiki::HtmlVariant::POPUP{"<h2>", "</h2>", "bigcopy", false};

// appendStylesheet writes the larger paragraph rule only when this flag and the active language's
// hieroBigger are both true, so clearing it turns bigger text off in every language.
bool mywiki::allowBigFont = true;

namespace {

// Points of the application font; a pixel-sized font is converted at the screen's DPI.
double appFontPoints()
{
    // A font set in points is used directly; for a font set in pixels the size is converted at the
    // primary screen's logical vertical DPI, or at 96 when there is no screen. For example, 16 px
    // at 96 DPI gives 16 × 72 / 96 = 12 pt.
    const QFont font = QApplication::font();
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    double dpi = 96;
    if (auto screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchY();
    return font.pixelSize() * 72.0 / dpi;
}

template <class Str> void appendRaw(Str& s, std::string_view x)
{
    // A QString goes through str::append; a std::u8string takes the same bytes viewed as char8_t,
    // so one template serves both string kinds.
    if constexpr (std::is_same_v<Str, QString>)
        str::append(s, x);
    else
        s.append(str::asU8sv(x));
}

} // namespace

///// Style block //////////////////////////////////////////////////////////////////////////////

double mywiki::bigTextSize(double pt)
{
    // Small fonts grow by at least one point, and larger ones by 12 %; the two meet near 8.33 pt.
    // For example, 8 pt gives max(9, 8.96) = 9, and 12 pt gives max(13, 13.44) = 13.44.
    return std::max(pt + 1, pt * 1.12);
}

void mywiki::appendStylesheet(QString& s, Flags<Stylefg> flags)
{
    // The wiki styles come first; the SignWriting rules and the big-paragraph rule are added after
    // them and only when asked for.
    s += "<style>";
    s += stylesWiki();
    if (flags.have(Stylefg::SIGNWRITING)) {
        // The grid colour is the palette's window-text colour at alpha 20 out of 255, so the table
        // lines stay faint and follow light or dark themes; HexArgb writes it as #AARRGGBB.
        QColor c = QGuiApplication::palette().color(QPalette::Current, QPalette::WindowText);
        c.setAlpha(20);
        s += ".swt { border-collapse:collapse; margin:0.8ex 0; } .swt td { border:1px solid ";
        s += c.name(QColor::HexArgb);
        s += "; padding:0 2px; font-family:";
        s += familiesComma(uc::efont::SUTTON);
        s += "; } .swt a { text-decoration:none; color:palette(window-text); font-size:26pt; } "
             ".swt th { vertical-align:middle; } ";
    }
    if (loc::active::design.hieroBigger && allowBigFont) {
        // %.1f rounds the size to one decimal, for example 13.44 to "13.4pt".
        char buf[70];
        std::snprintf(buf, sizeof(buf), "p { font-size:%.1fpt; } ", bigTextSize(appFontPoints()));
        s += buf;
    }
    s += "</style>";
}

///// Copy anchors /////////////////////////////////////////////////////////////////////////////

// The href is double-quoted and carries & and " as entities: the rich-text reader gives
// such a value back whole, while a single-quoted one ends early after a backslash-apostrophe.
void mywiki::appendCopyHref(QString& s, QStringView text)
{
    // The anchor is left open after the closing quote so that callers can add a class and the
    // shown content. Only & and " are rewritten; every other character, including < and ', goes in
    // unchanged.
    s += u"<a href=\"c:";
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            s += u"&amp;";
            break;
        case '"':
            s += u"&quot;";
            break;
        default:
            s += c;
        }
    }
    s += u'"';
}

void mywiki::appendCopyHref(QString& s, std::string_view text)
{
    // Converts to QString first, so the escaping matches the QStringView overload exactly.
    appendCopyHref(s, str::toQ(text));
}

namespace {

// Escapes byte by byte; bytes of multibyte UTF-8 characters are never equal to & or ", so they
// pass through unchanged.
void appendCopyHrefU8(std::u8string& s, std::string_view text)
{
    s += u8"<a href=\"c:";
    for (char c : text) {
        switch (c) {
        case '&':
            s += u8"&amp;";
            break;
        case '"':
            s += u8"&quot;";
            break;
        default:
            s += static_cast<char8_t>(c);
        }
    }
    s += u8'"';
}

} // namespace

void mywiki::appendCopyable(QString& s, const QString& text, std::string_view clazz)
{
    // The href carries the raw text for copying, while the visible part is the same text
    // HTML-escaped.
    appendCopyHref(s, text);
    s += " class='";
    str::append(s, clazz);
    s += "' >";
    s += text.toHtmlEscaped();
    s += "</a>";
}

void mywiki::appendCopyableHt(QString& s, std::string_view copied, std::u8string_view html,
                              std::string_view clazz)
{
    // Unlike appendCopyable, the shown part is inserted as ready HTML, so the caller must pass
    // valid markup.
    appendCopyHref(s, copied);
    s += " class='";
    str::append(s, clazz);
    s += "' >";
    str::append(s, html);
    s += "</a>";
}

void mywiki::appendCopyableHt(std::u8string& s, std::string_view copied, std::u8string_view html,
                              std::string_view clazz)
{
    // The extra 40 covers the fixed tags around the three parts; escaped & or " lengthen the href
    // beyond this estimate.
    s.reserve(s.size() + copied.size() + html.size() + clazz.size() + 40);
    appendCopyHrefU8(s, copied);
    s += u8" class='";
    appendRaw(s, clazz);
    s += u8"' >";
    s += html;
    s += u8"</a>";
}

template <class Str> void mywiki::appendCopyable(Str& s, unsigned n, std::string_view clazz)
{
    // Sixteen bytes are enough for any unsigned value of up to ten digits. The clipboard gets the
    // plain digits, for example "1234567" for n = 1234567, while the page shows formatNum's
    // grouped form.
    char digits[16];
    std::snprintf(digits, sizeof(digits), "%u", n);
    appendCopyableHt(s, digits, formatNum(n, Subf::NORMAL, NumPlace::HTML), clazz);
}

// These explicit instantiations match the extern template declarations in the header, so the
// template body has to stay in this file.
template void mywiki::appendCopyable<QString>(QString&, unsigned, std::string_view);
template void mywiki::appendCopyable<std::u8string>(std::u8string&, unsigned, std::string_view);

///// Headings and bullets /////////////////////////////////////////////////////////////////////

void mywiki::appendSubhead(QString& s, std::string_view key)
{
    s += "<h2>";
    // Writes the localised dictionary text for the key as the heading.
    str::append(s, loc::dic.get(key).text);
    s += "</h2>";
}

void mywiki::appendSomeBullet(QString& s, std::u8string_view prefix, std::string_view key,
                              std::string_view openTag, std::string_view closeTag)
{
    str::append(s, prefix);
    str::append(s, openTag);
    str::append(s, loc::dic.get(key).text);
    str::append(s, closeTag);
    // The bullet ends with the language's key-value colon, so the caller writes the value straight
    // after it.
    str::append(s, loc::active::punctuation.keyValueColon);
}

void mywiki::appendPopupLink(QString& s, std::string_view scheme, std::string_view id,
                             std::u8string_view name)
{
    // %.*s is needed because the string_views may not end in a zero; a scheme and id together
    // longer than the 80-byte buffer would be cut by snprintf.
    char buf[80];
    std::snprintf(buf, sizeof(buf), "<a href='%.*s:%.*s' class='popup' >", int(scheme.size()),
                  scheme.data(), int(id.size()), id.data());
    s += buf;
    str::append(s, name);
    s += "</a>";
}

void mywiki::appendValOnlyPopup(QString& s, const uc::Script& script)
{
    // The scheme tells a clicked link which table the id belongs to: ps for scripts, pca for
    // categories, pb for bidi classes, pk for blocks.
    appendPopupLink(s, "ps", script.id, script.loc.name);
}

void mywiki::appendValOnlyPopup(QString& s, const uc::Category& category)
{
    appendPopupLink(s, "pca", category.id, category.loc.name);
}

void mywiki::appendValOnlyPopup(QString& s, const uc::BidiClass& bidi)
{
    appendPopupLink(s, "pb", bidi.id, bidi.loc.name);
}

void mywiki::appendValOnlyPopup(QString& s, const uc::Block& block)
{
    char id[16];
    // A block is identified by its first code point in lowercase hex without padding, for example
    // 0x0400 gives "pk:400".
    std::snprintf(id, sizeof(id), "%x", unsigned(block.startingCp));
    appendPopupLink(s, "pk", id, block.loc.name);
}

void mywiki::appendQuery(QString& s, std::string_view scheme, std::string_view target,
                         uc::EcFont font, char32_t icon)
{
    // Two no-break spaces separate the query icon from the text before it. The icon is written as
    // a decimal character reference, for example 0x21AA gives "&#8618;", in the families of the
    // given font row.
    s += "&nbsp;&nbsp;<a href='";
    str::append(s, scheme);
    s += ':';
    str::append(s, target);
    s += "' class='query' style='font-family: ";
    s += familiesComma(font);
    s += ";'>&#";
    str::append(s, static_cast<uint32_t>(icon));
    s += ";</a>";
}

///// Template helpers /////////////////////////////////////////////////////////////////////////

void mywiki::appendPercent(QString& s, std::string_view number)
{
    // The active locale decides whether the percent sign comes before or after the number, and
    // whether a thin gap separates them.
    const auto& pc = loc::active::numfmt.percent;
    // A no-break space at 3 pt makes a gap much narrower than an ordinary space.
    constexpr std::u8string_view SPACER = u8"<span style='font-size:3pt'>\u00A0</span>";
    if (pc.inverse) {
        s += '%';
        if (pc.space)
            str::append(s, SPACER);
        str::append(s, number);
    } else {
        str::append(s, number);
        if (pc.space)
            str::append(s, SPACER);
        s += '%';
    }
}

void mywiki::appendOrdinalVersion(QString& s, Buf1d<const std::string_view> params,
                                  std::u8string_view text)
{
    // The channel name is the second template parameter; when it is missing, an empty name is
    // looked up. The text is written unchanged when there is no current language or that language
    // has no such channel.
    const std::string_view name = params.size() >= 2 ? params[1] : std::string_view{};
    const loc::OrdChannel* channel = loc::currLang ? loc::currLang->ordChannel(name) : nullptr;
    if (channel)
        str::append(s, channel->fmt(text));
    else
        str::append(s, text);
}
