// The page of one encoded character and its property bullets.

#include "wiki/MyPages.h"

#include <cstdio>

#include "core/u_Qstrings.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/UcSutton.h"

namespace {

using loc::text;

// This attribute text is the first value given to each deprecation format, so the translated text
// can put it inside an anchor that links to the deprecated term.
constexpr std::u8string_view HTPROPS = u8"href='pt:deprecated' class='deprecated'";

// Cells of the SignWriting table: every fill against every rotation the sign has.
void appendSignWritingTable(QString& s, const uc::Cp& cp, const sw::Info& info)
{
    // The header row has one column for each fill the sign has, and each later row is one of its
    // rotations. hasFill0 and hasRot0 take zero-based indexes while the labels are one-based:
    // index 0 shows a dash, and index 1 shows "F2" or "R2".
    s += "<table class='swt'><tr><th>&nbsp;</th>";
    for (int f = 0; f <= 5; ++f) {
        if (!info.hasFill0(f))
            continue;
        s += "<th>";
        if (f == 0)
            s += u'–';
        else
            s += QString("F%1").arg(f + 1);
        s += "</th>";
    }
    const char32_t base = info.baseChar();
    for (int r = 0; r <= 15; ++r) {
        if (!info.hasRot0(r))
            continue;
        s += "<tr><th>";
        if (r == 0)
            s += u'–';
        else
            s += QString("R%1").arg(r + 1);
        s += "</th>";
        for (int f = 0; f <= 5; ++f) {
            if (!info.hasFill0(f))
                continue;
            // Each cell is the sign followed by the fill modifier 0x1DA9A + f and the rotation
            // modifier 0x1DAA0 + r; index 0 adds no modifier. For example, f = 1 and r = 2 append
            // U+1DA9B and U+1DAA2.
            std::u32string seq(1, char32_t(cp.code));
            if (f > 0)
                seq += char32_t(0x1DA9A + f);
            if (r > 0)
                seq += char32_t(0x1DAA0 + r);
            s += "<td><a href='c:";
            str::append(s, seq);
            s += "'>";
            // The base character goes only into the shown text and never into the copied href.
            if (base)
                str::append(s, base);
            str::append(s, seq);
            s += "</a>";
        }
    }
    s += "</table>";
}

void appendDeprecation(QString& s, const uc::Cp& cp)
{
    // A replacement text starting with a digit from 1 to 5 selects one of the fixed messages
    // "Prop.Deprec.1" to "Prop.Deprec.5". Any other text is a list of replacements turned into
    // links: "Ins" is used with one list and "Ins2" with a second one. With no text, "0" is used.
    const auto instead = cp.getText(uc::TextRole::DEP_INSTEAD);
    mywiki::DepBuf buf1, buf2;
    std::string_view suffix = "0";
    if (!instead.empty()) {
        if (instead[0] >= u8'1' && instead[0] <= u8'5') {
            suffix = str::asSv(instead.substr(0, 1));
        } else {
            buf1.build(instead);
            const auto instead2 = cp.getText(uc::TextRole::DEP_INSTEAD2);
            if (instead2.empty()) {
                suffix = "Ins";
            } else {
                buf2.build(instead2);
                suffix = "Ins2";
            }
        }
    }
    s += "<h3 class='deph'>";
    // Values are given in a fixed order: the attribute first, then the first and the second link
    // list. An unused list stays empty and gives an empty value.
    loc::FmtL<char8_t> f(text(str::cat("Prop.Deprec.", suffix)));
    f.ss(HTPROPS);
    f.ss(str::asU8sv(buf1.sv()));
    f.ss(str::asU8sv(buf2.sv()));
    str::append(s, f.giveStr());
    s += "</h3>";
}

void appendSurroundings(QString& s, const uc::Cp& cp)
{
    // Code points outside every block get no article.
    const uc::Block* block = uc::blockOf(cp.code);
    if (!block)
        return;
    auto appendScript = [&s](uc::EcScript ec) {
        mywiki::appendSubhead(s, "Prop.Head.Script");
        mywiki::appendHtml(s, uc::scriptInfo[static_cast<int>(ec)], false);
    };
    auto appendBlock = [&s, block] {
        mywiki::appendSubhead(s, "Prop.Head.Block");
        mywiki::appendWiki(s, *block, block->loc.text, wiki::Mode::ARTICLE);
    };
    // In the block that starts at 0, control characters show the text of category 0 under a
    // Control heading. Characters with a specific script show their script, and the rest show the
    // block article.
    if (block->startingCp == 0) {
        if (cp.ecCategory == uc::EcCategory::Cc) {
            mywiki::appendSubhead(s, "Prop.Head.Control");
            mywiki::appendWiki(s, *block, uc::categoryInfo[0].loc.text, wiki::Mode::ARTICLE);
        } else if (cp.ecScript != uc::EcScript::Zyyy) {
            appendScript(cp.ecScript);
        } else {
            appendBlock();
        }
    } else if (block->ecScript == uc::EcScript::Zyyy ||
               block->flags.have(uc::Bfg::HAS_DESCRIPTION)) {
        appendBlock();
    } else {
        // In other blocks without their own article, the script comes from ecScriptDescribed
        // rather than from the character's own script field.
        appendScript(cp.ecScriptDescribed());
    }
}

} // namespace

///// Deprecation links ////////////////////////////////////////////////////////////////////////

void mywiki::DepBuf::build(std::u8string_view text)
{
    // Zeroing the whole buffer lets sv() find the end with strnlen, and makes an earlier build
    // leave nothing behind.
    std::fill(std::begin(buf), std::end(buf), 0);
    char* p = buf;
    char* const end = buf + sizeof(buf);
    // Each link is "<a href='pc:%X' class='popup'>%04X</a>", which is 40 bytes for a four-digit
    // code point. Three such links with their separating spaces take 122 bytes, so a fourth one is
    // cut.
    for (char32_t c : skewtext::to(text)) {
        if (p + 1 >= end)
            break;
        if (p != buf)
            *p++ = ' ';
        // snprintf cuts a link that does not fit and keeps the last byte a terminating zero
        const int n = std::snprintf(p, end - p, "<a href='pc:%X' class='popup'>%04X</a>",
                                    unsigned(c), unsigned(c));
        if (n < 0 || n >= end - p) {
            // After a cut, p stays on the terminating zero, and the partial link remains in the
            // buffer.
            p = end - 1;
            break;
        }
        p += n;
    }
}

std::string_view mywiki::DepBuf::sv() const
{
    // strnlen is limited to the buffer size, so the view never reaches past the array.
    return {buf, strnlen(buf, sizeof(buf))};
}

///// Misrendering note ////////////////////////////////////////////////////////////////////////

std::string_view mywiki::MisrKey::build(std::u32string_view text, Flags<uc::Lfg> note)
{
    // Only the three named misrendering kinds have fixed keys; any other note gets a key built
    // from the sequence itself.
    switch (note.numeric() & static_cast<uint16_t>(uc::Lfg::MISRENDER_MASK)) {
    case static_cast<uint16_t>(uc::Lfg::MISRENDER_FAMILY):
        return "Lib.Misr.Family";
    case static_cast<uint16_t>(uc::Lfg::MISRENDER_IO):
        return "Lib.Misr.IO";
    case static_cast<uint16_t>(uc::Lfg::MISRENDER_NOSYM):
        return "Lib.Misr.NoSym";
    default:
        break;
    }
    // A fixed buffer, as translators count it: a long sequence loses its tail
    size_t len = std::snprintf(buf, sizeof(buf), "Lib.Misr.U");
    for (char32_t c : text) {
        if (len >= sizeof(buf) - 1)
            break;
        const int n = std::snprintf(buf + len, sizeof(buf) - len, "+%04X", unsigned(c));
        len = std::min(len + size_t(std::max(n, 0)), sizeof(buf) - 1);
    }
    return {buf, len};
}

void mywiki::appendMisrender(QString& s, std::u32string_view text, Flags<uc::Lfg> note)
{
    // Empty text writes nothing.
    if (text.empty())
        return;
    MisrKey key;
    // The specific note is inserted into the common head text.
    appendNoFont(s, loc::dic.get("Lib.Misr.Head").arg(loc::dic.get(key.build(text, note))),
                 wiki::Mode::ARTICLE);
}

///// Bullets //////////////////////////////////////////////////////////////////////////////////

void mywiki::appendSingleCpHtml(QString& s, const uc::Cp& cp)
{
    char buf[20];
    // The decimal character reference comes first, for example "&#233;" for U+00E9. Each HTML text
    // the character has, such as a named entity, follows as another copyable item.
    std::snprintf(buf, sizeof(buf), "&#%d;", int(cp.code));
    appendCopyable(s, QString::fromLatin1(buf));
    cp.traverseTexts(uc::AutoName::NO,
                     uc::TextSinkT([&s](uc::TextRole role, std::u8string_view text) {
                         if (role == uc::TextRole::HTML) {
                             s += ' ';
                             appendCopyable(s, str::toQ(text));
                         }
                         return false;
                     }));
}

void mywiki::appendUtf(QString& s, Want32 want32, str::QSep& sp, std::u32string_view text)
{
    // Surrogates and values above 0x10FFFF cannot be encoded in UTF-8 or UTF-16, so both lists
    // skip them; the UTF-32 list still shows them.
    auto isEncodable = [](char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); };

    // UTF-8: stop at the first code point that no longer fits
    {
        // A code point whose bytes would not fit in the remaining room of the 50-byte buffer ends
        // the list, so no partial sequence is shown.
        unsigned char bytes[50];
        size_t n = 0;
        for (char32_t c : text) {
            if (!isEncodable(c))
                continue;
            unsigned char u[4];
            size_t len;
            // One to four bytes, depending on the code point's range. For example, U+20AC becomes
            // E2 82 AC and is shown as "E2 82 AC".
            if (c < 0x80) {
                u[0] = c;
                len = 1;
            } else if (c < 0x800) {
                u[0] = 0xC0 | (c >> 6);
                u[1] = 0x80 | (c & 0x3F);
                len = 2;
            } else if (c < 0x10000) {
                u[0] = 0xE0 | (c >> 12);
                u[1] = 0x80 | ((c >> 6) & 0x3F);
                u[2] = 0x80 | (c & 0x3F);
                len = 3;
            } else {
                u[0] = 0xF0 | (c >> 18);
                u[1] = 0x80 | ((c >> 12) & 0x3F);
                u[2] = 0x80 | ((c >> 6) & 0x3F);
                u[3] = 0x80 | (c & 0x3F);
                len = 4;
            }
            if (n + len > sizeof(bytes))
                break;
            std::copy_n(u, len, bytes + n);
            n += len;
        }
        std::string t;
        char hex[4];
        for (size_t i = 0; i < n; ++i) {
            if (i)
                t += ' ';
            std::snprintf(hex, sizeof(hex), "%02X", unsigned(bytes[i]));
            t += hex;
        }
        sp.sep();
        appendBullet(s, "Prop.Bullet.Utf8", "<a href='pt:utf8' class='popup'>", "</a>");
        appendCopyable(s, QString::fromLatin1(t.data(), qsizetype(t.size())));
    }

    // UTF-16: a code point above U+FFFF needs two free units
    {
        char16_t units[30];
        size_t n = 0;
        for (char32_t c : text) {
            if (!isEncodable(c))
                continue;
            if (c < 0x10000) {
                if (n + 1 > std::size(units))
                    break;
                units[n++] = static_cast<char16_t>(c);
            } else {
                if (n + 2 > std::size(units))
                    break;
                // For example, U+1F600 gives 0xF600 after subtracting 0x10000; its top ten bits,
                // 0x3D, give D83D and its low ten bits, 0x200, give DE00.
                units[n++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                units[n++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
        }
        std::string t;
        char hex[8];
        for (size_t i = 0; i < n; ++i) {
            if (i)
                t += ' ';
            std::snprintf(hex, sizeof(hex), "%04X", unsigned(units[i]));
            t += hex;
        }
        sp.sep();
        appendBullet(s, "Prop.Bullet.Utf16", "<a href='pt:utf16' class='popup'>", "</a>");
        appendCopyable(s, QString::fromLatin1(t.data(), qsizetype(t.size())));
    }

    // UTF-32 lists every code point unfiltered, each with at least four hex digits.
    if (want32 != Want32::NO) {
        std::string t;
        char hex[12];
        for (char32_t c : text) {
            if (!t.empty())
                t += ' ';
            std::snprintf(hex, sizeof(hex), "%04X", unsigned(c));
            t += hex;
        }
        sp.sep();
        appendBullet(s, "Prop.Bullet.Utf32", "<a href='pt:utf32' class='popup'>", "</a>");
        appendCopyable(s, QString::fromLatin1(t.data(), qsizetype(t.size())));
    }
}

namespace {

// The sign's relevance level is used as an index here; larger values are clamped to the last
// entry.
constexpr std::string_view egypRelInfo[] = {"Prop.Egyp.Ext", "Prop.Egyp.Leg", "Prop.Egyp.Core",
                                            "Prop.Egyp.Spec"};

void appendHaniBullet(QString& s, const uc::Cp& cp)
{
    // The label links to the block starting at 2F00.
    mywiki::appendBullet(s, "Prop.Kx.Bullet", "<a href='pk:2F00' class='popup'>", "</a>");
    // The Kangxi radical sign in the program's Han font
    const QByteArray families = mywiki::familiesComma(uc::efont::HAN).toUtf8();
    std::u8string radical = u8"<font size='+2' face='";
    radical.append(str::asU8sv({families.data(), size_t(families.size())}));
    radical += u8"'><b>";
    // The radical number is one-based, so radical 1 gives 0x2EFF + 1 = U+2F00. The caller writes
    // this bullet only when special1 is not zero.
    const char32_t sign = 0x2EFF + cp.special1;
    radical.append(str::asU8sv(skewtext::toU8(std::u32string_view(&sign, 1))));
    radical += u8"</b></font>";
    loc::FmtL<char8_t> f(text("Prop.Kx.Data"));
    f.ss(radical);
    // The stroke count is shown as its sign, using U+2212 for the minus, followed by its absolute
    // value. For example, -1 is shown as "−1".
    f.ss(cp.special2 >= 0 ? u8"+" : u8"−");
    f.n(std::abs(int(cp.special2)));
    str::append(s, f.giveStr());
}

void appendEgypBullets(QString& s, str::QSep& sp, const uc::Cp& cp, const EgypChecker& checker)
{
    sp.sep();
    mywiki::appendBullet(s, "Prop.Egyp.Bullet", "<a href='pt:egyp' class='popup'>", "</a>");
    // The relevance bullet comes first. Then the callback adds one bullet for each Egyptian text
    // role the character has, in the order the character lists them.
    const unsigned rel = std::min<unsigned>(cp.special1, std::size(egypRelInfo) - 1);
    mywiki::append(s, text(egypRelInfo[rel]), mywiki::DEFAULT_CONTEXT, wiki::Mode::INLINE);
    cp.traverseTexts(uc::AutoName::NO, uc::TextSinkT([&](uc::TextRole role, std::u8string_view t) {
                         const char* key = nullptr;
                         switch (role) {
                         case uc::TextRole::EGYP_SHORT:
                             key = "Prop.Egyp2.Short";
                             break;
                         case uc::TextRole::EGYP_DESC:
                             key = "Prop.Egyp2.Uni";
                             break;
                         case uc::TextRole::EGYP_EQUIV:
                             key = "Prop.Egyp2.Equiv";
                             break;
                         case uc::TextRole::EGYP_FUNCTION:
                             key = "Prop.Egyp2.Mean";
                             break;
                         case uc::TextRole::EGYP_INDEX:
                             key = "Prop.Egyp2.Ind";
                             break;
                         case uc::TextRole::EGYP_TRANSLIT:
                             key = "Prop.Egyp2.Pron";
                             break;
                         // Other roles return before sp.sep(), so they leave no empty bullet.
                         default:
                             return false;
                         }
                         sp.sep();
                         mywiki::appendBullet(s, key);
                         switch (role) {
                         case uc::TextRole::EGYP_SHORT:
                             // The short description is parsed without a checker, while the
                             // Unicode description and the meaning use the page's checker.
                             mywiki::appendEgypParsed(s, t, tinynull);
                             break;
                         case uc::TextRole::EGYP_DESC:
                         case uc::TextRole::EGYP_FUNCTION:
                             mywiki::appendEgypParsed(s, t, checker);
                             break;
                         case uc::TextRole::EGYP_EQUIV:
                             mywiki::appendEgypEquiv(s, t);
                             break;
                         case uc::TextRole::EGYP_INDEX:
                             mywiki::appendCopyable(s, str::toQ(t), "altname");
                             break;
                         default:
                             // The only role that reaches this branch is the transliteration.
                             mywiki::appendEgypCopyable(s, t, checker);
                         }
                         return false;
                     }));
}

void appendInputBullet(QString& s, str::QSep& sp, const uc::Cp& cp)
{
    // Characters with no input method get no input bullet. Otherwise the parts are joined by
    // ";&nbsp; ": the keyboard sentence, the Alt codes joined by ", ", and the Velmar key caps.
    const auto im = uc::cpInputMethods(cp.code);
    if (im == uc::InputMethods::NONE)
        return;
    sp.sep();
    char open[48];
    // The label opens the input-method popup of this code point, given in uppercase hex.
    std::snprintf(open, sizeof(open), "<a href='pin:%X' class='popup'>", unsigned(cp.code));
    mywiki::appendBullet(s, "Prop.Input.Bullet", open, "</a>");
    str::QSep parts(s, ";&nbsp; ");
    if (!im.keys.empty()) {
        parts.sep();
        mywiki::appendNoFont(s, loc::dic.get("Prop.Input.Sometimes").arg(im.keys),
                             wiki::Mode::INLINE);
    }
    if (myalt::hasAltCodes(im)) {
        parts.sep();
        str::QSep alts(s, ", ");
        mywiki::appendAltCodesSmall(alts, im);
    }
    if (im.velmarKeys != 0) {
        parts.sep();
        s += "<a href='pt:velmar' class='popup'>";
        str::append(s, text("Prop.Input.Velmar"));
        s += "</a> ";
        mywiki::appendAltgrKey(s, im);
    }
}

} // namespace

void mywiki::appendCpBullets(QString& s, const uc::Cp& cp, CpSerializations ser, CpPlace place,
                             const EgypChecker& checker)
{
    s += "<p>";
    str::QSep sp(s, "<br>");
    // The bullet order is fixed: script, Han or Egyptian extras, version, category, number, bidi
    // class, line-break class, block, old computers, then the serialisations.
    const auto& script = uc::scriptInfo[static_cast<int>(cp.ecScript)];

    sp.sep();
    appendBullet(s, "Prop.Bullet.Script");
    appendValOnlyPopup(s, script);

    if (script.specialKind == uc::Script::SPECIAL_HANI && cp.special1 != 0) {
        sp.sep();
        appendHaniBullet(s, cp);
    }
    if (script.specialKind == uc::Script::SPECIAL_EGYP)
        appendEgypBullets(s, sp, cp, checker);

    sp.sep();
    appendBullet(s, "Prop.Bullet.Version");
    appendVersionValue(s, uc::versionInfo[static_cast<int>(cp.ecVersion)]);

    sp.sep();
    appendBullet(s, "Prop.Bullet.Type");
    appendValOnlyPopup(s, uc::categoryInfo[static_cast<int>(cp.ecCategory)]);

    // Index 0 of the numeric table and of its type table means no value; indexes past either table
    // are skipped as well.
    if (cp.ecNumeric != 0 && cp.ecNumeric < uc::nNumerics) {
        const auto& num = uc::allNumerics[cp.ecNumeric];
        if (num.ecNumType != 0 && num.ecNumType < uc::N_NUM_TYPES) {
            sp.sep();
            appendBullet(s, uc::numTypeInfo[num.ecNumType].propKey,
                         "<a href='pt:number' class='popup'>", "</a>");
            s += toString(num, NumPlace::HTML);
        }
    }

    sp.sep();
    appendBullet(s, "Prop.Bullet.Bidi");
    appendValOnlyPopup(s, uc::bidiClassInfo[static_cast<int>(cp.ecBidiClass)]);

    sp.sep();
    appendBullet(s, "Prop.Bullet.Brk");
    {
        const auto& brk = uc::breakInfo[static_cast<int>(cp.breakClass)];
        // The link name comes from the key "Brk.<id>.Name", and the link uses the "pl" scheme.
        appendPopupLink(s, "pl", brk.id, text(str::cat("Brk.", brk.id, ".Name")));
    }

    const uc::Block* block = uc::blockOf(cp.code);
    if (block) {
        sp.sep();
        appendBullet(s, "Prop.Bullet.Block");
        appendValOnlyPopup(s, *block);
    }

    if (const auto comps = uc::cpOldComps(cp.code)) {
        sp.sep();
        // The label is left plain only on the character page of a character in the block starting
        // at 1FB00; in every other case it links to that block.
        const bool plainLabel =
            block && block->startingCp == 0x1FB00 && place == CpPlace::CHAR_PAGE;
        if (plainLabel)
            appendBullet(s, "Prop.Bullet.Computers");
        else
            appendBullet(s, "Prop.Bullet.Computers", "<a href='pk:1FB00' class='popup'>", "</a>");
        str::QSep csp(s, QString::fromStdString(loc::active::punctuation.uniformComma));
        const auto bits = comps.numeric();
        // Each set bit i names old computer i; they are listed in index order, linked with "po:"
        // and the computer's key, and separated by the locale's uniform comma.
        for (size_t i = 0; i < uc::old::N_OLD_COMPS; ++i) {
            if (!(bits & (uint32_t(1) << i)))
                continue;
            csp.sep();
            const auto& info = uc::old::info[i];
            s += "<a class='popup' href='po:";
            str::append(s, info.key);
            s += "'>";
            str::append(s, info.locName());
            s += "</a>";
        }
    }

    // Library pages can leave out the serialisations; the character page shows input, HTML, UTF-8
    // and UTF-16, but not UTF-32.
    if (ser != CpSerializations::NO) {
        appendInputBullet(s, sp, cp);
        sp.sep();
        appendBullet(s, "Prop.Bullet.Html");
        appendSingleCpHtml(s, cp);
        const char32_t c = cp.code;
        appendUtf(s, Want32::NO, sp, std::u32string_view(&c, 1));
    }
    s += "</p>";
}

///// Page /////////////////////////////////////////////////////////////////////////////////////

QString mywiki::buildHtml(const uc::Cp& cp, const EgypChecker& checker, const HtmlVariant& variant)
{
    QString s;
    const sw::Info sw(cp);
    auto sameRow = [](const sw::Char& a, const sw::Char& b) {
        return a.rotations == b.rotations && a.fills == b.fills && a.kind == b.kind;
    };
    // The SignWriting part is on only for the full variant, and only when the sign's rotations,
    // fills and kind differ from the empty record.
    const bool swOn = variant.isFull && !sameRow(*sw.sign, sw::EMPTY_CHAR);
    // The table styles are added to the style block only when swOn is set, which happens before
    // any table is written.
    appendStylesheet(s, swOn ? Flags<Stylefg>(Stylefg::SIGNWRITING) : Flags<Stylefg>());

    s += variant.headOpen;
    appendCopyable(s, cp.viewableName(), variant.copyClass);
    s += variant.headClose;

    bool hasAlt = false;
    // Alternative names, abbreviations and emoji names go into one paragraph, joined by "; "; the
    // paragraph is opened by the first of them.
    cp.traverseTexts(uc::AutoName::NO, uc::TextSinkT([&](uc::TextRole role, std::u8string_view t) {
                         if (role == uc::TextRole::ALT_NAME || role == uc::TextRole::ABBREV ||
                             role == uc::TextRole::EMOJI_NAME) {
                             s += hasAlt ? "; " : "<p class='altname2'>";
                             hasAlt = true;
                             appendCopyable(s, str::toQ(t), "altname");
                         }
                         return false;
                     }));
    if (hasAlt)
        s += "</p>";

    // Headings follow the name in a fixed order: deprecation, default-ignorable, emoji
    // presentation, misrendering, then the SignWriting part.
    if (cp.flags.have(uc::Cfg::DEPRECATED))
        appendDeprecation(s, cp);
    if (cp.flags.have(uc::Cfg::NO_GLYPH)) {
        s += "<h4><a href='pt:ignorable' class='popup'>";
        str::append(s, text("Prop.Head.DefIgn"));
        s += "</a></h4>";
    }
    if (cp.flags.have(uc::Cfg::VS15_EMOJI)) {
        s += "<h4>";
        str::append(s,
                    loc::dic.get("Prop.Head.Emoji16")
                        .arg(u8"href='pt:emoji' class='popup'", u8"href='pc:FE0F' class='popup'"));
        s += "</h4>";
    }
    if (cp.flags.have(uc::Cfg::MISRENDER)) {
        const char32_t c = cp.code;
        // MISRENDER_OWN is none of the three named kinds, so the note key is built from the code
        // point, for example "Lib.Misr.U+00E9".
        appendMisrender(s, std::u32string_view(&c, 1), uc::Lfg::MISRENDER_OWN);
    }
    if (swOn) {
        // A sign with the simple record gets a heading saying it has no fills instead of a table.
        if (sameRow(*sw.sign, sw::SIMPLE_CHAR)) {
            s += "<h4>";
            str::append(s, text("Prop.Head.SuttonNoFill"));
            s += "</h4>";
        } else {
            appendSignWritingTable(s, cp, sw);
        }
    }

    appendCpBullets(s, cp, CpSerializations::YES, CpPlace::CHAR_PAGE, checker);

    // Only the full variant ends with the script or block article.
    if (variant.isFull)
        appendSurroundings(s, cp);
    return s;
}
