// How a character is typed: Alt codes, the Velmar layout and ordinary keys, as the
// input-method popup and as the compact part of the character page's input bullet.

#include "wiki/MyPages.h"

#include <algorithm>
#include <cstdio>

#include "core/u_Strings.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"

namespace {

// Appending to a QString goes through str::append to convert from UTF-8; a std::u8string takes the
// bytes directly.
template <class Str> void appendU8(Str& s, std::u8string_view x)
{
    if constexpr (std::is_same_v<Str, QString>)
        str::append(s, x);
    else
        s += x;
}

template <class Str> void appendKeyCap(Str& s, std::u8string_view label)
{
    appendU8(s, mywiki::KEY_START);
    appendU8(s, label);
    appendU8(s, mywiki::KEY_END);
}

// The prefix character (when any) and the decimal code, as one key cap.
void appendCodeCap(QString& s, int code, char prefix)
{
    char buf[16];
    if (prefix)
        std::snprintf(buf, sizeof(buf), "%c%d", prefix, code);
    else
        std::snprintf(buf, sizeof(buf), "%d", code);
    appendKeyCap(s, str::asU8sv(buf));
}

using loc::text;

// Writes the full popup paragraph. startCombo sets fScheme, which continueList then uses for each
// page's search link, so startCombo must come first; with prefix '0' the lists search with "srw",
// otherwise with "srd".
class BigPrinter final : public myalt::Printer
{
public:
    explicit BigPrinter(QString& html) : fS(html) {}

    void startCombo(int code, char prefix, myalt::ComboMode mode) override
    {
        fS += "<p><a href='pt:altcode' class='popup'>";
        str::append(fS, text("Input.Alt"));
        fS += "</a>";
        str::append(fS, loc::active::punctuation.keyValueColon);
        appendKeyCap(fS, u8"Alt");
        fS += '+';
        appendCodeCap(fS, code, prefix);
        fS += "<br>";
        // ALL mode adds the "Input.Most" line and no page list follows; the other modes pick their
        // heading by whether a prefix is present.
        if (mode == myalt::ComboMode::ALL) {
            str::append(fS, text("Input.Most"));
        } else {
            str::append(fS, text(prefix ? "Input.Lay" : "Input.Loc"));
            fScheme = prefix ? "srw" : "srd";
        }
    }

    void continueList(bool, const uc::OneByteInfo& page) override
    {
        fS += "<br>";
        str::append(fS, mywiki::BULLET_PREFIX);
        str::append(fS, text(page.locKey));
        mywiki::appendQuery(fS, fScheme, page.code, uc::efont::FUNKY, 0xE00A);
    }

    void endList() override {}

private:
    QString& fS;
    std::string_view fScheme = "srd";
};

// Writes the compact form into the separator's target string. Combos are separated by sp.sep(), a
// LIST combo opens " (" that endList closes, and the pages in it are joined by '/'.
class SmallPrinter final : public myalt::Printer
{
public:
    explicit SmallPrinter(str::QSep& sep) : fSp(sep) {}

    void startCombo(int code, char prefix, myalt::ComboMode mode) override
    {
        fSp.sep();
        QString& s = *fSp.target;
        appendKeyCap(s, u8"<a href='pt:altcode' class='popkey'>Alt</a>");
        s += '+';
        appendCodeCap(s, code, prefix);
        if (mode == myalt::ComboMode::LIST)
            s += " (";
    }

    void continueList(bool first, const uc::OneByteInfo& page) override
    {
        QString& s = *fSp.target;
        if (!first)
            s += '/';
        // When a current language is set, the page code is shown under that language's name for
        // it.
        str::append(s, loc::currLang ? loc::currLang->renameAltCodeSv(page.code) : page.code);
    }

    void endList() override { *fSp.target += ')'; }

private:
    str::QSep& fSp;
};

// Emits one LIST combo for the code, with every page i whose byte equals it, plus zero bytes when
// includeZero is set. Example: bytes {0,130,130} and code 130 give pages 0, 1, 2 with includeZero,
// and 1, 2 without.
void printList(myalt::Printer& printer, std::span<const uint8_t> bytes, int code,
               const uc::OneByteInfo& (*pageOf)(size_t), char prefix, bool includeZero)
{
    printer.startCombo(code, prefix, myalt::ComboMode::LIST);
    bool first = true;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == code || (includeZero && bytes[i] == 0)) {
            printer.continueList(first, pageOf(i));
            first = false;
        }
    }
    printer.endList();
}

// The byte position is cast to the enum, so the dos and win arrays must follow the DosLang and
// WinLang order.
const uc::OneByteInfo& dosPage(size_t i)
{
    return uc::oneByteInfo(static_cast<uc::DosLang>(i));
}

const uc::OneByteInfo& winPage(size_t i)
{
    return uc::oneByteInfo(static_cast<uc::WinLang>(i));
}

} // namespace

///// Alt codes ////////////////////////////////////////////////////////////////////////////////

bool myalt::hasAltCodes(const uc::InputMethods& im)
{
    auto zero = [](uint8_t b) { return b == 0; };
    return im.dosCommon != 0 || im.winCommon != 0 ||
           !std::all_of(std::begin(im.dos), std::end(im.dos), zero) ||
           !std::all_of(std::begin(im.win), std::end(im.win), zero);
}

void myalt::print(const uc::InputMethods& im, Printer& printer)
{
    if (!hasAltCodes(im))
        return;
    // d and w are the common DOS and Windows codes; 0 means the char has none.
    const int d = im.dosCommon;
    const int w = im.winCommon;
    const std::span<const uint8_t> dos(im.dos);
    const std::span<const uint8_t> win(im.win);
    // Bytes already shown as a combination of their own
    bool printed[256]{};
    if (d != 0) {
        // When every DOS byte is 0 or d, a single ALL combo covers DOS, the Windows one follows if
        // it exists, and nothing else is printed.
        const bool allAgree =
            std::all_of(dos.begin(), dos.end(), [d](uint8_t b) { return b == 0 || b == d; });
        if (allAgree) {
            printer.startCombo(d, 0, ComboMode::ALL);
            if (w != 0)
                printer.startCombo(w, '0', ComboMode::ALL);
            return;
        }
        printList(printer, dos, d, dosPage, 0, true);
        // With a common Windows code present, it is printed and the function returns before the
        // per-page loops.
        if (w != 0) {
            printer.startCombo(w, '0', ComboMode::ALL);
            return;
        }
        printed[d] = true;
    } else if (w != 0) {
        printer.startCombo(w, '0', ComboMode::ALL);
        return;
    }
    for (uint8_t b : dos) {
        // Byte values 0 and 1 are never listed as a combo of their own; each other value is listed
        // once with every page that uses it.
        if (b > 1 && !printed[b]) {
            printList(printer, dos, b, dosPage, 0, false);
            printed[b] = true;
        }
    }
    // Windows codes have their own table, because the same byte value may appear in both lists.
    bool printedWin[256]{};
    for (uint8_t b : win) {
        if (b > 1 && !printedWin[b]) {
            printList(printer, win, b, winPage, '0', false);
            printedWin[b] = true;
        }
    }
}

///// Keys /////////////////////////////////////////////////////////////////////////////////////

void mywiki::appendKey(std::u8string& s, std::u8string_view prefix, char key)
{
    // A non-empty prefix gets its own cap joined by '+'.
    if (!prefix.empty()) {
        appendKeyCap(s, prefix);
        s += u8'+';
    }
    switch (key) {
    case ' ':
        appendKeyCap(s, text("Prop.Input.Space"));
        break;
    case 'l':
        appendKeyCap(s, u8"ℓ");
        break;
    // A zero key gives an empty cap.
    case 0:
        appendKeyCap(s, {});
        break;
    default: {
        const char8_t c = static_cast<char8_t>(key);
        appendKeyCap(s, std::u8string_view(&c, 1));
    }
    }
}

void mywiki::appendAltgrKey(QString& html, const uc::InputMethods& im)
{
    // velmarKeys packs two keys: the first in the low byte and the second in the next byte, where
    // 0 means there is only one key.
    const char key1 = static_cast<char>(im.velmarKeys & 0xFF);
    const char key2 = static_cast<char>(im.velmarKeys >> 8);
    std::u8string s;
    appendKey(s, u8"AltGr", key1);
    if (key2 != 0) {
        s += u8"&nbsp; ";
        appendKey(s, {}, key2);
    }
    // A dead key wraps the key text in the "Prop.Input.Twice" string.
    if (im.velmarFlags & uc::VelmarKey::DEAD_KEY)
        str::append(html, loc::dic.get("Prop.Input.Twice").arg(s));
    else
        str::append(html, s);
}

///// Popup ////////////////////////////////////////////////////////////////////////////////////

QString mywiki::buildInputHtml(const uc::Cp& cp)
{
    const char32_t code = cp.code;
    QString s;
    appendStylesheet(s);
    s += "<p><b>";
    char hex[16];
    // "%0*X" with width 4 pads to at least four digits; for example, 0x41 gives "0041".
    std::snprintf(hex, sizeof(hex), "%0*X", 4, unsigned(code));
    str::append(s, loc::dic.get("Input.Head").arg(str::asU8sv(hex)));
    s += "</b>";

    // Sections follow in this order: ordinary keys, Alt codes, the Velmar layout, and the word
    // line, each written only when it has data.
    const auto im = uc::cpInputMethods(code);
    if (!im.keys.empty()) {
        s += "<p>";
        appendNoFont(s, loc::dic.get("Input.Somet").arg(im.keys), wiki::Mode::INLINE);
    }
    BigPrinter printer(s);
    myalt::print(im, printer);
    if (im.velmarKeys != 0) {
        s += "<p><a href='pt:velmar' class='popup'>";
        str::append(s, text("Input.Velmar"));
        s += "</a> ";
        str::append(s, loc::active::punctuation.keyValueColon);
        appendAltgrKey(s, im);
    }
    // Control characters (Cc) get no "Input.Word" line. Here the hex is written without padding.
    if (cp.ecCategory != uc::EcCategory::Cc) {
        s += "<p>";
        std::snprintf(hex, sizeof(hex), "%X", unsigned(code));
        appendNoFont(s, loc::dic.get("Input.Word").arg(str::asU8sv(hex)), wiki::Mode::INLINE);
    }
    return s;
}

// The compact Alt-code part of the input bullet.
void mywiki::appendAltCodesSmall(str::QSep& sp, const uc::InputMethods& im)
{
    // Shares myalt::print with the popup, but writes the compact form into the bullet's separator.
    SmallPrinter printer(sp);
    myalt::print(im, printer);
}
