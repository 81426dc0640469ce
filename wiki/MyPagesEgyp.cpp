// Egyptian hieroglyphs: sign-list indexes in descriptions become links, equivalent sequences
// rows of links, and transliterations get a letter the description font can show.

#include "wiki/MyPages.h"

#include <cstdio>

#include "core/u_Qstrings.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"
#include "uc/u_EgypIndex.h"

namespace {

// Replaces every occurrence of one code point with another, in place; callers use this only when
// the checker reports that the first is unavailable.
void replaceEgypI(QString& text)
{
    text.replace(QChar(0xA7BD), QChar(0x012D));
}

// The short label of a sign: its abbreviation in brackets (cut to the buffer) or its
// sign-list index; empty when it has neither.
std::string_view getEgypAbbrev(char32_t cp, std::span<char> buf)
{
    // Codes at or above 0x110000 are not looked up, which keeps the index inside cpsByCode.
    const uc::Cp* rec = cp < 0x110000 ? uc::cpsByCode[cp] : nullptr;
    if (!rec || buf.empty())
        return {};
    std::string_view r;
    // r takes the value of whichever of the two roles the callback sees last. Abbreviation text is
    // copied into buf inside brackets, while the index text is viewed where it lies.
    rec->traverseTexts(
        uc::AutoName::NO, uc::TextSinkT([&](uc::TextRole role, std::u8string_view text) {
            switch (role) {
            case uc::TextRole::ABBREV: {
                const int n = std::snprintf(buf.data(), buf.size(), "[%.*s]", int(text.size()),
                                            str::asSv(text).data());
                // snprintf returns the length it wanted, not the length it wrote, so the view is
                // clamped to buf.size()-1. Example: a 20-byte buffer and a 25-char abbreviation
                // give n=27 and a view of 19.
                r = {buf.data(), std::min<size_t>(n, buf.size() - 1)};
                return true;
            }
            case uc::TextRole::EGYP_INDEX:
                r = str::asSv(text);
                return true;
            default:
                return false;
            }
        }));
    return r;
}

// Returns a fixed bracketed label for a short set of code points; any other code returns empty so
// the caller falls back to the abbreviation.
std::string_view formatControlLabel(char32_t c)
{
    switch (c) {
    case 0x13431:
        return "[*]";
    case 0x13432:
        return "[TopSt]";
    case 0x13433:
        return "[BotSt]";
    case 0x13437:
        return "[(";
    case 0x13438:
        return ")]";
    case 0x13439:
        return "[Mid]";
    case 0x1343A:
        return "[Top]";
    case 0x1343B:
        return "[Bot]";
    default:
        return {};
    }
}

} // namespace

dumb::Sp<const mywiki::MEgyp> mywiki::buildEgypDictionary()
{
    // The raw pointer is handed to the smart pointer at once, and is then used only to fill the
    // map before the const result is returned.
    auto dic = new MEgyp;
    dumb::Sp<const MEgyp> result(dic);
    // Only blocks of the Egyp script are scanned. Each code point with a non-empty EGYP_INDEX maps
    // that index to its code; if two code points share an index, the later one wins.
    for (const auto& block : uc::blocks) {
        if (block.ecScript != uc::EcScript::Egyp)
            continue;
        for (char32_t c = block.startingCp; c <= block.endingCp; ++c) {
            if (auto cp = uc::cpsByCode[c]) {
                auto index = cp->getText(uc::TextRole::EGYP_INDEX);
                if (!index.empty())
                    dic->map[index] = c;
            }
        }
    }
    return result;
}

// Tries the index exactly as written first, then its padded form. It returns 0 when neither is
// found or padding fails, and callers test that 0 as false.
char32_t mywiki::MEgyp::find(std::string_view index) const
{
    if (auto it = map.find(str::asU8sv(index)); it != map.end())
        return it->second;
    char buf[16];
    const auto padded = egyp::padIndex(index, buf);
    if (padded.empty())
        return 0;
    auto it = map.find(str::asU8sv(padded));
    return it != map.end() ? it->second : 0;
}

dumb::Sp<const mywiki::MEgyp> mywiki::getEgypDictionary()
{
    // A function-local static is built once on the first call; C++ makes that initialisation
    // thread-safe, and every caller then shares the same dictionary.
    static const dumb::Sp<const MEgyp> cache = buildEgypDictionary();
    return cache;
}

// Builds two strings at once: copied holds the plain text for the copy link, and shown holds the
// escaped HTML with links. The dictionary is fetched only when an index first needs a lookup.
void mywiki::appendEgypParsed(QString& html, std::u8string_view text, TinyOpt<EgypChecker> checker)
{
    QString copied, shown;
    const bool fixI = checker && !checker->hasEgypI();
    dumb::Sp<const MEgyp> dic;
    egyp::extractIndexes(str::asSv(text), [&](std::string_view before, std::string_view index) {
        QString part = str::toQ(before);
        if (fixI)
            replaceEgypI(part);
        copied += part;
        shown += part.toHtmlEscaped();
        if (index.empty())
            return;
        const QString qIndex = str::toQ(index);
        copied += qIndex;
        // An index that follows "HG " or "HGx " is shown as plain text without a link.
        if (before.ends_with("HG ") || before.ends_with("HGx ")) {
            shown += qIndex;
            return;
        }
        if (!dic)
            dic = getEgypDictionary();
        if (const char32_t sign = dic->find(index)) {
            char buf[48];
            // "%04X" pads to at least four hex digits, so the sign code 0x13000 prints as "13000".
            std::snprintf(buf, sizeof(buf), "<a href='pc:%04X' class='popup'>", unsigned(sign));
            shown += buf;
            shown += qIndex;
            shown += "</a>";
        } else {
            shown += qIndex;
        }
    });
    // appendCopyHref writes the opening of the anchor; the class attribute and the closing ">"
    // must follow directly after it.
    appendCopyHref(html, copied);
    html += " class='altname' >";
    html += shown;
    html += "</a>";
}

void mywiki::appendEgypEquiv(QString& html, std::u32string_view signs)
{
    str::QSep sp(html, " ");
    for (char32_t c : signs) {
        sp.sep();
        char abbrBuf[20];
        char hexBuf[16];
        // Labels are tried in this order: the fixed control label, then the abbreviation or index,
        // then the hex code in brackets.
        std::string_view label = formatControlLabel(c);
        if (label.empty())
            label = getEgypAbbrev(c, abbrBuf);
        if (label.empty()) {
            std::snprintf(hexBuf, sizeof(hexBuf), "[%04X]", unsigned(c));
            label = hexBuf;
        }
        char buf[128];
        std::snprintf(buf, sizeof(buf), "<a href='pc:%X' class='popup'>%.*s</a>", unsigned(c),
                      int(label.size()), label.data());
        str::append(html, std::string_view(buf));
    }
}

void mywiki::appendEgypEquiv(QString& html, std::u8string_view signs)
{
    // Converts the UTF-8 text to UTF-32 with skewtext and renders it through the overload above.
    appendEgypEquiv(html, skewtext::to(signs));
}

void mywiki::fixEgypI(QString& text, const EgypChecker& checker)
{
    if (!checker.hasEgypI())
        replaceEgypI(text);
}

void mywiki::appendEgypCopyable(QString& html, std::u8string_view text, const EgypChecker& checker)
{
    // The "I" fix applies to the text itself before it becomes both the shown and the copied form.
    QString q = str::toQ(text);
    fixEgypI(q, checker);
    appendCopyable(html, q, "altname");
}
