/*
 * Turns href strings of the form scheme:target into link objects and runs them. The one-argument
 * parseLink trims and splits at the first colon; the two-argument one handles the copy and web
 * schemes itself and sends every other scheme through a name table to a per-scheme parser, which
 * reads its target with the small number and piece readers below and returns null when it rejects
 * it. go parses an href and calls the link's go with the link itself as self, so a popup link can
 * hand itself to Gui. Each link's go forwards to Gui or its InternalLinkWalker, and Gui's relative
 * helpers map widget rectangles to global ones first. Popup headers are built from the row or code
 * point each link holds.
 */
#include "wiki/WikiLink.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>

#include <QWidget>
#include <QtGlobal>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "wiki/MyPages.h"
#include "wiki/WikiLinkImpl.h"

///// Gui //////////////////////////////////////////////////////////////////////////////////////

QRect mywiki::Gui::globalRect(QWidget* widget, TinyOpt<QRect> rect)
{
    // With no rect the whole widget is taken: a 200 by 30 widget gives (0, 0, 200, 30) before
    // mapping. Only the top-left corner is mapped to global coordinates; the size is carried over
    // unchanged.
    const QRect r = rect ? *rect : QRect(0, 0, widget->width(), widget->height());
    return QRect(widget->mapToGlobal(r.topLeft()), r.size());
}

// The Rel, Widget and RelMaybe helpers differ only in how the rectangle arrives; each converts it
// with globalRect and calls the matching virtual Abs operation of the main window.
void mywiki::Gui::popupAtRel(QWidget* widget, const QRect& rect, const SelfLink& self,
                             const QString& html)
{
    popupAtAbs(widget, globalRect(widget, rect), self, html);
}

void mywiki::Gui::popupCharRel(QWidget* widget, const QRect& rect, const SelfLink& self,
                               const uc::Cp& cp)
{
    popupCharAbs(widget, globalRect(widget, rect), self, cp);
}

// tinynull makes globalRect use the whole widget, so the popup is placed against the widget
// itself.
void mywiki::Gui::popupAtWidget(QWidget* widget, const SelfLink& self, const QString& html)
{
    popupAtAbs(widget, globalRect(widget, tinynull), self, html);
}

void mywiki::Gui::popupCharWidget(QWidget* widget, const SelfLink& self, const uc::Cp& cp)
{
    popupCharAbs(widget, globalRect(widget, tinynull), self, cp);
}

// A null rect falls back to the whole widget, so a link followed without a known anchor still gets
// a place for its popup.
void mywiki::Gui::popupAtRelMaybe(QWidget* widget, TinyOpt<QRect> rect, const SelfLink& self,
                                  const QString& html)
{
    popupAtAbs(widget, globalRect(widget, rect), self, html);
}

void mywiki::Gui::popupCharRelMaybe(QWidget* widget, TinyOpt<QRect> rect, const SelfLink& self,
                                    const uc::Cp& cp)
{
    popupCharAbs(widget, globalRect(widget, rect), self, cp);
}

void mywiki::Gui::copyTextRel(QWidget* widget, TinyOpt<QRect> rect, const QString& text, LocKey key)
{
    copyTextAbs(widget, globalRect(widget, rect), text, key);
}

///// Actions //////////////////////////////////////////////////////////////////////////////////

void mywiki::CopyLink::go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>&,
                          Gui& gui) const
{
    // Passes the dictionary key "Common.Copied" for the receiver to look up; the self link plays
    // no part in a copy.
    gui.copyTextRel(widget, rect, text, "Common.Copied");
}

void mywiki::InetLink::go(QWidget*, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                          Gui& gui) const
{
    // The address already holds its http or https scheme, joined back on by parseLink.
    gui.followUrl(address);
}

template <int Tag>
void mywiki::GotoLinkT<Tag>::go(QWidget* widget, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                                Gui& gui) const
{
    // The tag is resolved at compile time, so each of the three instantiations below compiles only
    // its own walker call.
    auto& walker = gui.linkWalker();
    if constexpr (Tag == 0)
        walker.gotoCp(widget, cp);
    else if constexpr (Tag == 1)
        walker.gotoBlockCp(widget, cp);
    else
        walker.gotoLibCp(widget, cp);
}

// Explicit instantiations: WikiLinkImpl.h declares these extern, so other files use these
// definitions instead of instantiating the members themselves.
template class mywiki::GotoLinkT<0>;
template class mywiki::GotoLinkT<1>;
template class mywiki::GotoLinkT<2>;

void mywiki::BlinkAddCpToFavsLink::go(QWidget*, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                                      Gui& gui) const
{
    gui.linkWalker().blinkAddCpToFavs();
}

void mywiki::BlinkRespectLink::go(QWidget* widget, TinyOpt<QRect> rect,
                                  const std::shared_ptr<Link const>&, Gui& gui) const
{
    gui.linkWalker().blinkRespect(widget, rect);
}

template <class Field, class Request>
void mywiki::RequestLink<Field, Request>::go(QWidget*, TinyOpt<QRect>,
                                             const std::shared_ptr<Link const>&, Gui& gui) const
{
    // The request is built on the stack from the stored field and lives only through this call, as
    // InternalLinkWalker requires.
    const Request request(field);
    gui.linkWalker().searchForRequest(request);
}

// Only these two field and request pairs exist; the header declares them extern.
template class mywiki::RequestLink<uc::CharField, uc::CharFieldRequest>;
template class mywiki::RequestLink<uc::EmojiFields, uc::EmojiFieldRequest>;

void mywiki::SearchDosLink::go(QWidget*, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                               Gui& gui) const
{
    gui.linkWalker().searchForDosAlt(lang);
}

void mywiki::SearchWinLink::go(QWidget*, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                               Gui& gui) const
{
    gui.linkWalker().searchForWinAlt(lang);
}

void mywiki::PopFontsLink::go(QWidget*, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                              Gui& gui) const
{
    gui.linkWalker().popupCpFonts(cp);
}

void mywiki::GoHistoryLink::go(QWidget* widget, TinyOpt<QRect>, const std::shared_ptr<Link const>&,
                               Gui& gui) const
{
    // The index goes to the main window as parsed from the href: any decimal that fits 32 bits.
    gui.goToHistory(widget, index);
}

void mywiki::PopCpLink::go(QWidget* widget, TinyOpt<QRect> rect,
                           const std::shared_ptr<Link const>& self, Gui& gui) const
{
    // Passes self, the shared pointer go was called with, so the popup can be tied to this link
    // object.
    gui.popupCharRelMaybe(widget, rect, self, cp);
}

// Pages are built at each click, in the language active then.
void mywiki::PopInputLink::go(QWidget* widget, TinyOpt<QRect> rect,
                              const std::shared_ptr<Link const>& self, Gui& gui) const
{
    gui.popupAtRelMaybe(widget, rect, self, buildInputHtml(cp));
}

template <class T>
void mywiki::PopLink<T>::go(QWidget* widget, TinyOpt<QRect> rect,
                            const std::shared_ptr<Link const>& self, Gui& gui) const
{
    gui.popupAtRelMaybe(widget, rect, self, buildHtml(row));
}

void mywiki::go(QWidget* widget, TinyOpt<QRect> rect, Gui& gui, std::string_view href)
{
    // The link is made shared before it runs because go hands it on as self, and history entries
    // are shared pointers; the unique_ptr result converts here.
    std::shared_ptr<Link const> link = parseLink(href);
    if (!link)
        return;
    // A click handler: nothing may reach Qt's event loop.
    try {
        // self is link itself, so a history link reaches Gui as the same object that is running.
        link->go(widget, rect, link, gui);
    } catch (const std::exception& e) {
        // Only std::exception and its subclasses are caught; the href and the message go to Qt's
        // warning log.
        qWarning("[mywiki::go] %s: %s", std::string(href).c_str(), e.what());
    }
}

std::unique_ptr<mywiki::Link> mywiki::makeCpLink(const uc::Cp& cp)
{
    // Same type as the pc and pu schemes produce, so a card opened here and one opened from an
    // href have the same obj() for the same record.
    return std::make_unique<PopCpLink>(cp);
}

///// Headers //////////////////////////////////////////////////////////////////////////////////

namespace {

std::u8string u8Of(std::string_view s)
{
    // Byte-for-byte copy into char8_t; callers pass ASCII built by snprintf.
    return std::u8string(s.begin(), s.end());
}

std::u8string dicText(const char* format, std::string_view id)
{
    char key[40];
    // %.*s takes length and pointer separately because a string_view need not end in a null.
    // Format "Brk.%.*s.Name" with id "CR" gives the key "Brk.CR.Name".
    std::snprintf(key, sizeof(key), format, static_cast<int>(id.size()), id.data());
    return loc::dic.get(key).text;
}

} // namespace

std::u8string mywiki::PopCpLink::header() const
{
    char buf[16];
    // %04X pads to four digits but allows more: 0x41 gives "U+0041", 0x1F600 gives "U+1F600"; 16
    // bytes hold the longest, "U+10FFFF".
    std::snprintf(buf, sizeof(buf), "U+%04X", static_cast<unsigned>(cp.code.value()));
    return u8Of(buf);
}

std::u8string mywiki::PopInputLink::header() const
{
    char buf[16];
    // Same digits as "%04X" with the width passed as an argument: 0x41 gives "0041", which arg
    // places into the Input.Head dictionary text.
    std::snprintf(buf, sizeof(buf), "%0*X", 4, static_cast<unsigned>(cp.code.value()));
    return loc::dic.get("Input.Head").arg(u8Of(buf));
}

template <class T> std::u8string mywiki::PopLink<T>::header() const
{
    // Chosen at compile time by row type: a block shows its first code point and its name, such as
    // "0400 " followed by the name; break classes and glyph style channels look their names up by
    // id; uc::Version and uc::old::Info rows give their own locName; every other row uses
    // loc.name.
    if constexpr (std::is_same_v<T, uc::Block>) {
        char buf[16];
        std::snprintf(buf, sizeof(buf), "%04X ", static_cast<unsigned>(row.startingCp));
        return u8Of(buf) + std::u8string(row.loc.name);
    } else if constexpr (std::is_same_v<T, uc::BreakInfo>) {
        return dicText("Brk.%.*s.Name", row.id);
    } else if constexpr (std::is_same_v<T, uc::GlyphStyleChannel>) {
        return dicText("GlyphVar.%.*s.Name", row.id);
    } else if constexpr (std::is_same_v<T, uc::Version> || std::is_same_v<T, uc::old::Info>) {
        return row.locName();
    } else {
        return std::u8string(row.loc.name);
    }
}

// One instantiation per table whose rows a pop link can show, matching the extern list in
// WikiLinkImpl.h.
template class mywiki::PopLink<uc::BidiClass>;
template class mywiki::PopLink<uc::Category>;
template class mywiki::PopLink<uc::Script>;
template class mywiki::PopLink<uc::Term>;
template class mywiki::PopLink<uc::BreakInfo>;
template class mywiki::PopLink<uc::Version>;
template class mywiki::PopLink<uc::old::Info>;
template class mywiki::PopLink<uc::Block>;
template class mywiki::PopLink<uc::GlyphStyleChannel>;

///// Reading numbers //////////////////////////////////////////////////////////////////////////

namespace {

// Highest Unicode code point; values above it are rejected before uc::cpsByCode is indexed.
constexpr char32_t CP_MAX = 0x10FFFF;

int hexDigit(char c)
{
    // Accepts both cases; readLeading still refuses a digit too large for its base, such as 'a' in
    // base 10.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Leading digits of a base; the rest of the text is ignored. Empty without a digit or when
// the number does not fit into 32 bits.
std::optional<uint32_t> readLeading(std::string_view s, unsigned base)
{
    // A 64-bit accumulator: one step from at most UINT32_MAX still fits, so the check after each
    // digit sees the true value. In base 16, "FFFFFFFF" gives 0xFFFFFFFF, while "100000000"
    // returns empty at its ninth digit.
    uint64_t r = 0;
    size_t n = 0;
    for (; n < s.size(); ++n) {
        const int d = hexDigit(s[n]);
        // A non-digit ends the number: "41xyz" reads as 0x41 in base 16, "12a" as 12 in base 10.
        if (d < 0 || static_cast<unsigned>(d) >= base)
            break;
        r = r * base + d;
        if (r > std::numeric_limits<uint32_t>::max())
            return std::nullopt;
    }
    // No digit at all, as for "" or "x1", gives empty rather than 0.
    if (n == 0)
        return std::nullopt;
    return static_cast<uint32_t>(r);
}

std::optional<uint32_t> readDecimal(std::string_view s)
{
    return readLeading(s, 10);
}

// Hexadecimal code point of "gc", "gcb", "glc", "pin", "pk": U+0000 when nothing reads.
std::optional<char32_t> readCpH(std::string_view s)
{
    // Overflow also turns into 0 here; a value that fits 32 bits but passes CP_MAX, such as
    // "110000", is rejected instead.
    const char32_t c = readLeading(s, 16).value_or(0);
    if (c > CP_MAX)
        return std::nullopt;
    return c;
}

const uc::Cp* recordOf(char32_t c)
{
    // Bounds the index into uc::cpsByCode; larger values give null without touching the table.
    return (c <= CP_MAX) ? uc::cpsByCode[c] : nullptr;
}

const uc::Cp* readRecordH(std::string_view s)
{
    auto c = readCpH(s);
    return c ? recordOf(*c) : nullptr;
}

template <class T, size_t N> const T* findId(T (&table)[N], std::string_view id)
{
    // Linear scan comparing ids exactly; the first matching row wins, null when none does.
    for (const T& row : table)
        if (row.id == id)
            return &row;
    return nullptr;
}

template <class T> size_t rowOf(const T* row, const T* table)
{
    // Index of a row in its table by pointer difference; row must point into table.
    return static_cast<size_t>(row - table);
}

// Calls fn for each trimmed, non-empty piece between separators, as str::splitSv cuts
// them, without building a list; stops and returns false when fn does.
template <class Fn> bool forEachPiece(std::string_view text, char separator, Fn&& fn)
{
    // With '|', the text " a | |b" calls fn("a") then fn("b"); the empty middle piece is skipped.
    while (!text.empty()) {
        const auto pos = text.find(separator);
        const auto piece = str::trim(text.substr(0, pos));
        if (!piece.empty() && !fn(piece))
            return false;
        // No separator remains, so this was the last piece; stop instead of removing past the end.
        if (pos == text.npos)
            break;
        text.remove_prefix(pos + 1);
    }
    return true;
}

// Pieces of key "=" value; the key is one character and the value not empty.
struct KeyValue
{
    char key;
    std::string_view value;
};

std::optional<KeyValue> splitKeyValue(std::string_view piece)
{
    const auto eq = piece.find('=');
    // The '=' must be the second character and something must follow: "b=L" splits into 'b' and
    // "L", while "bb=L", "=L" and "b=" are rejected.
    if (eq != 1 || eq + 1 >= piece.size())
        return std::nullopt;
    return KeyValue{piece[0], piece.substr(eq + 1)};
}

struct Abbreviation
{
    std::string_view name;
    char32_t cp;
};

// Sorted by name for bisection.
constexpr std::array<Abbreviation, 11> abbreviations{{
    {"ALM", 0x061C},
    {"LRE", 0x202A},
    {"LRM", 0x200E},
    {"LRO", 0x202D},
    {"PDF", 0x202C},
    {"RLE", 0x202B},
    {"RLM", 0x200F},
    {"RLO", 0x202E},
    {"VS15", 0xFE0E},
    {"VS16", 0xFE0F},
    {"ZWSP", 0x200B},
}};
// Checked at compile time because parsePopCpLink looks names up with std::lower_bound, which needs
// this order.
static_assert(std::is_sorted(abbreviations.begin(), abbreviations.end(),
                             [](auto& a, auto& b) { return a.name < b.name; }));

// A name's position is cast to uc::DosLang or uc::WinLang, so the lists must follow the order of
// those enums.
constexpr std::array<std::string_view, 6> dosNames{"us", "we", "ru", "el", "tr", "sr"};
constexpr std::array<std::string_view, 7> winNames{"en", "ce", "ru", "el", "tr", "lt", "he"};
// Keeps the lists as long as the language counts, so no index from indexIn passes the count.
static_assert(dosNames.size() == uc::N_DOS_LANGS && winNames.size() == uc::N_WIN_LANGS);

template <size_t N>
std::optional<size_t> indexIn(const std::array<std::string_view, N>& names, std::string_view x)
{
    for (size_t i = 0; i < N; ++i)
        if (names[i] == x)
            return i;
    return std::nullopt;
}

template <class T> std::unique_ptr<mywiki::Link> popOf(const T* row)
{
    // A failed table search passes through as no link, so each pop parser can return popOf of a
    // lookup directly.
    if (!row)
        return {};
    return std::make_unique<mywiki::PopLink<T>>(*row);
}

} // namespace

///// Per-scheme parsers ///////////////////////////////////////////////////////////////////////

std::unique_ptr<mywiki::Link> mywiki::parseGotoCpLink(std::string_view target)
{
    // Only a code point that has a record makes a link; the link keeps the plain value, not the
    // record.
    if (auto cp = readRecordH(target))
        return std::make_unique<GotoCpLink>(cp->code.value());
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parseGotoBlockLink(std::string_view target)
{
    if (auto cp = readRecordH(target))
        return std::make_unique<GotoBlockLink>(cp->code.value());
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parseGotoLibCpLink(std::string_view target)
{
    if (auto cp = readRecordH(target))
        return std::make_unique<GotoLibCpLink>(cp->code.value());
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parseGotoInterfaceLink(std::string_view target)
{
    // Exact names only; any other target, a different case included, gives no link.
    if (target == "blinkaddcp")
        return std::make_unique<BlinkAddCpToFavsLink>();
    if (target == "respect")
        return std::make_unique<BlinkRespectLink>();
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parsePopBidiLink(std::string_view target)
{
    return popOf(findId(uc::bidiClassInfo, target));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopCpLink(std::string_view target)
{
    std::optional<char32_t> c;
    // Abbreviations are tried first: "ZWSP" opens U+200B. lower_bound finds the first name not
    // less than the target, and the equality test turns down a near miss such as "LR".
    auto it =
        std::lower_bound(abbreviations.begin(), abbreviations.end(), target,
                         [](const Abbreviation& a, std::string_view x) { return a.name < x; });
    if (it != abbreviations.end() && it->name == target) {
        c = it->cp;
    } else {
        // The whole target must be hexadecimal: a mistyped abbreviation such as "ALMX"
        // would otherwise open whatever its first letters spell (U+000A).
        const bool allHex =
            std::all_of(target.begin(), target.end(), [](char x) { return hexDigit(x) >= 0; });
        // An empty target passes all_of, but readLeading then returns empty, so it is rejected
        // too; "1F600" gives 0x1F600.
        c = allHex ? readLeading(target, 16) : std::nullopt;
        if (!c || *c > CP_MAX)
            return {};
    }
    // A code point in range without a record also gives no link.
    if (auto cp = recordOf(*c))
        return std::make_unique<PopCpLink>(*cp);
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parsePopScriptLink(std::string_view target)
{
    return popOf(uc::findScript(target));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopIBlockLink(std::string_view target)
{
    // Unreadable text reaches blockOf as U+0000 through readCpH; popOf turns a null block into no
    // link.
    auto c = readCpH(target);
    return c ? popOf(uc::blockOf(*c)) : nullptr;
}

std::unique_ptr<mywiki::Link> mywiki::parsePopFontsLink(std::string_view target)
{
    // Target "cp/ws", both decimal: "65/3" gives U+0041 with writing system 3.
    std::string_view pieces[2];
    size_t n = 0;
    forEachPiece(target, '/', [&](std::string_view piece) {
        pieces[n++] = piece;
        // Stops after the second piece, keeping n at most 2, the size of pieces; extra pieces such
        // as in "65/3/9" are ignored rather than rejected.
        return n < 2;
    });
    if (n < 2)
        return {};
    // Unreadable numbers become 0 rather than rejections; a writing system above 33 rejects the
    // link.
    const uint32_t cp = readDecimal(pieces[0]).value_or(0);
    const uint32_t ws = readDecimal(pieces[1]).value_or(0);
    if (cp > CP_MAX || ws > 33)
        return {};
    return std::make_unique<PopFontsLink>(cp, static_cast<int>(ws));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopTermLink(std::string_view target)
{
    return popOf(uc::findTerm(target));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopVersionLink(std::string_view target)
{
    return popOf(uc::findVersion(target));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopOldCompLink(std::string_view target)
{
    return popOf(uc::old::findComp(target));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopBreakLink(std::string_view target)
{
    return popOf(uc::findBreakInfo(target));
}

std::unique_ptr<mywiki::Link> mywiki::parseHistoryLink(std::string_view target)
{
    // Any decimal that fits 32 bits is accepted, and trailing text is ignored: "12abc" reads as
    // 12.
    if (auto n = readDecimal(target))
        return std::make_unique<GoHistoryLink>(*n);
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parsePopCatLink(std::string_view target)
{
    return popOf(uc::findCategory(target));
}

std::unique_ptr<mywiki::Link> mywiki::parsePopInputLink(std::string_view target)
{
    if (auto cp = readRecordH(target))
        return std::make_unique<PopInputLink>(*cp);
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parsePopGlyphStyleLink(std::string_view target)
{
    if (!target.empty() && target[0] == '-')
        return {}; // a negative channel, or "-" alone
    auto n = readDecimal(target);
    // Only channels 1 to N_GLYPH_STYLE_CHANNELS − 1 pass; "0" and a target without leading digits
    // give no link.
    if (!n || *n == 0 || *n >= uc::N_GLYPH_STYLE_CHANNELS)
        return {};
    return popOf(&uc::glyphStyleChannelInfo[*n]);
}

std::unique_ptr<mywiki::Link> mywiki::parseCharRequestLink(std::string_view target)
{
    std::string_view piece;
    size_t n = 0;
    // Counts pieces and stops at the second: exactly one is allowed, so "b=L|c=Lu" is rejected.
    forEachPiece(target, '|', [&](std::string_view x) {
        piece = x;
        return ++n < 2;
    });
    if (n != 1)
        return {};
    auto kv = splitKeyValue(piece);
    if (!kv)
        return {};
    // Stays when C, E or N carry a value that does not read, so the request still goes ahead with
    // uc::Everything; the other keys reject such a value.
    uc::CharField field = uc::Everything{};
    const auto v = kv->value;
    switch (kv->key) {
    case 'C':
        // The row's index in uc::old::info becomes a single bit: row 3 gives 1 << 3 = 8.
        if (auto comp = uc::old::findComp(v))
            field = Flags<uc::OldComp>(
                static_cast<uint32_t>(uint32_t{1} << rowOf(comp, uc::old::info)));
        break;
    case 'E':
        // Only the low byte is kept: "300" gives 300 & 0xFF = 44.
        if (auto value = readDecimal(v))
            field = static_cast<uc::EgypReliability>(*value & 0xFF);
        break;
    case 'N':
        if (v == "1")
            field = uc::NumbersOnly{};
        break;
    case 'b':
        if (auto row = findId(uc::bidiClassInfo, v))
            field = static_cast<uc::EcBidiClass>(rowOf(row, uc::bidiClassInfo));
        else
            return {};
        break;
    case 'c':
        if (auto row = uc::findCategory(v))
            field = static_cast<uc::EcCategory>(rowOf(row, uc::categoryInfo));
        else
            return {};
        break;
    case 'f':
        // Only the low 16 bits are kept: "65537" gives 1.
        if (auto value = readDecimal(v))
            field = Flags<uc::Cfg>(static_cast<uint16_t>(*value & 0xFFFF));
        else
            return {};
        break;
    case 'l':
        if (auto row = uc::findBreakInfo(v))
            field = static_cast<uc::BreakClass>(rowOf(row, uc::breakInfo));
        else
            return {};
        break;
    case 's':
        if (auto row = uc::findScript(v))
            field = static_cast<uc::EcScript>(rowOf(row, uc::scriptInfo));
        else
            return {};
        break;
    case 'u': {
        // The letter's position is the enum value: "L" gives 2, "Z" gives 7; anything but one of
        // these single letters is rejected.
        static constexpr std::string_view upLetters = "CFLMNPSZ";
        const auto pos = (v.size() == 1) ? upLetters.find(v[0]) : upLetters.npos;
        if (pos == upLetters.npos)
            return {};
        field = static_cast<uc::EcUpCategory>(pos);
        break;
    }
    case 'v':
        if (auto row = uc::findVersion(v))
            field = static_cast<uc::EcVersion>(rowOf(row, uc::versionInfo));
        else
            return {};
        break;
    default:
        return {};
    }
    return std::make_unique<CharRequestLink>(field);
}

std::unique_ptr<mywiki::Link> mywiki::parseEmojiRequestLink(std::string_view target)
{
    uc::EmojiFields fields;
    size_t n = 0;
    // Every piece must be key=value, and a 'v' key must name a known version; other keys pass and
    // are ignored, and a later 'v' overwrites an earlier one.
    const bool isOk = forEachPiece(target, '|', [&](std::string_view piece) {
        ++n;
        auto kv = splitKeyValue(piece);
        if (!kv)
            return false;
        if (kv->key == 'v') {
            auto row = uc::findVersion(kv->value);
            if (!row)
                return false;
            fields.ecVersion = static_cast<uc::EcVersion>(rowOf(row, uc::versionInfo));
        }
        return true;
    });
    // A target of separators only, such as "||", has no pieces and gives no link.
    if (!isOk || n == 0)
        return {};
    return std::make_unique<EmojiRequestLink>(fields);
}

std::unique_ptr<mywiki::Link> mywiki::parseAltDosRequestLink(std::string_view target)
{
    // The matched position is cast straight to the language: "ru" gives DOS index 2.
    if (auto i = indexIn(dosNames, target))
        return std::make_unique<SearchDosLink>(static_cast<uc::DosLang>(*i));
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parseAltWinRequestLink(std::string_view target)
{
    if (auto i = indexIn(winNames, target))
        return std::make_unique<SearchWinLink>(static_cast<uc::WinLang>(*i));
    return {};
}

///// Dispatch /////////////////////////////////////////////////////////////////////////////////

namespace {

using Parser = std::unique_ptr<mywiki::Link> (*)(std::string_view);

struct Scheme
{
    std::string_view name;
    Parser parser;
};

// Searched linearly by exact name; "pc" and "pu" share a parser, and the copy and web schemes are
// handled before this table.
const std::array<Scheme, 22> schemes{{
    {"gc", mywiki::parseGotoCpLink},         {"gcb", mywiki::parseGotoBlockLink},
    {"glc", mywiki::parseGotoLibCpLink},     {"gi", mywiki::parseGotoInterfaceLink},
    {"pb", mywiki::parsePopBidiLink},        {"pc", mywiki::parsePopCpLink},
    {"pu", mywiki::parsePopCpLink},          {"ps", mywiki::parsePopScriptLink},
    {"pk", mywiki::parsePopIBlockLink},      {"pf", mywiki::parsePopFontsLink},
    {"pt", mywiki::parsePopTermLink},        {"pv", mywiki::parsePopVersionLink},
    {"po", mywiki::parsePopOldCompLink},     {"pl", mywiki::parsePopBreakLink},
    {"phi", mywiki::parseHistoryLink},       {"pca", mywiki::parsePopCatLink},
    {"pin", mywiki::parsePopInputLink},      {"pgs", mywiki::parsePopGlyphStyleLink},
    {"srq", mywiki::parseCharRequestLink},   {"sre", mywiki::parseEmojiRequestLink},
    {"srd", mywiki::parseAltDosRequestLink}, {"srw", mywiki::parseAltWinRequestLink},
}};

} // namespace

std::unique_ptr<mywiki::Link> mywiki::parseLink(std::string_view scheme, std::string_view target)
{
    // The copy target is converted to a QString as it arrives.
    if (scheme == "c")
        return std::make_unique<CopyLink>(str::toQ(target));
    // Only web addresses leave the program.
    if (scheme == "http" || scheme == "https") {
        // Joins scheme, ':' and target back into the full address, since the split at the colon
        // took them apart.
        QString address = QString::fromLatin1(scheme.data(), static_cast<qsizetype>(scheme.size()));
        address += QLatin1Char(':');
        address += str::toQ(target);
        return std::make_unique<InetLink>(std::move(address));
    }
    // An unknown scheme gives null, so the href is rejected.
    for (const auto& s : schemes)
        if (s.name == scheme)
            return s.parser(target);
    return {};
}

std::unique_ptr<mywiki::Link> mywiki::parseLink(std::string_view href)
{
    // The split is at the first colon, so a target may hold colons: "c:a:b" copies "a:b".
    const auto colon = href.find(':');
    if (colon == href.npos)
        return {};
    const auto scheme = str::trim(href.substr(0, colon));
    const auto target = str::trim(href.substr(colon + 1));
    // Parts blank after trimming, as in " :x" or "pc: ", reject the href before any scheme is
    // tried.
    if (scheme.empty() || target.empty())
        return {};
    return parseLink(scheme, target);
}
