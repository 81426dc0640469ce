#pragma once

// Description pages: the pieces every page shares (style block, copy anchors, bullets, popup
// links of table objects), the character page with its property bullets, the input-method
// popup, the Egyptian dictionary, and the pages of versions, scripts, library nodes, blocks,
// glyph-style channels, categories, bidirectional and line-break classes, terms and legacy
// computers.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QString>

#include "core/u_Qstrings.h"
#include "core/u_SharedPtr.h"
#include "core/u_TinyOpt.h"
#include "core/u_TypedFlags.h"
#include "core/u_Vector.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"
#include "uc/UcOldInput.h"
#include "wiki/MyWiki.h"
#include "wiki/WikiLink.h"

class QColor;

namespace uc {
struct Font;
struct GlyphStyleChannel;
} // namespace uc

namespace mywiki {

///// Fonts ////////////////////////////////////////////////////////////////////////////////////

// Comma-joined families of a font row, as a style sheet names them; empty when unknown.
QString familiesComma(uc::EcFont row);

///// Scaffolding //////////////////////////////////////////////////////////////////////////////

// Options of the character page.
struct HtmlVariant
{
    const char* headOpen;
    const char* headClose;
    const char* copyClass;
    bool isFull; // ends with the script or block description; may show the SignWriting table

    static const HtmlVariant DFLT;
    static const HtmlVariant POPUP;
};

enum class Stylefg : uint8_t
{
    SIGNWRITING = 1
};
DEFINE_ENUM_OPS(Stylefg)

// Whether languages that ask for bigger text get it; a hidden action flips it.
extern bool allowBigFont;

void appendStylesheet(QString& s, Flags<Stylefg> flags = {});
// The point size of the paragraph rule for languages with bigger text.
double bigTextSize(double appFontPoints);

// A click-to-copy anchor; the shown text is escaped.
void appendCopyable(QString& s, const QString& text, std::string_view clazz = "copy");
// The same with ready HTML shown.
void appendCopyableHt(QString& s, std::string_view copied, std::u8string_view html,
                      std::string_view clazz = "copy");
void appendCopyableHt(std::u8string& s, std::string_view copied, std::u8string_view html,
                      std::string_view clazz = "copy");
// A number: copies its digits, shows it grouped.
template <class Str> void appendCopyable(Str& s, unsigned n, std::string_view clazz = "copy");
extern template void appendCopyable<QString>(QString&, unsigned, std::string_view);
extern template void appendCopyable<std::u8string>(std::u8string&, unsigned, std::string_view);

// The href of a copy anchor holding exactly this text: "c:" with & and " written as entities.
void appendCopyHref(QString& s, QStringView text);
void appendCopyHref(QString& s, std::string_view text);

void appendSubhead(QString& s, std::string_view key);
void appendSomeBullet(QString& s, std::u8string_view prefix, std::string_view key,
                      std::string_view openTag = {}, std::string_view closeTag = {});
inline void appendBullet(QString& s, std::string_view key, std::string_view openTag = {},
                         std::string_view closeTag = {})
{
    appendSomeBullet(s, {}, key, openTag, closeTag);
}
// "•" and a no-break space: the bullets of block, script and bidi-class property lists.
inline constexpr std::u8string_view BULLET_PREFIX = u8"•\u00A0";

// Popup link of a table object: "<a href='scheme:id' class='popup' >" + name + "</a>".
void appendPopupLink(QString& s, std::string_view scheme, std::string_view id,
                     std::u8string_view name);
void appendValOnlyPopup(QString& s, const uc::Script& script);
void appendValOnlyPopup(QString& s, const uc::Category& category);
void appendValOnlyPopup(QString& s, const uc::BidiClass& bidi);
void appendValOnlyPopup(QString& s, const uc::Block& block);

void appendQuery(QString& s, std::string_view scheme, std::string_view target, uc::EcFont font,
                 char32_t icon);
void appendPercent(QString& s, std::string_view number);
void appendOrdinalVersion(QString& s, Buf1d<const std::string_view> params,
                          std::u8string_view text);

///// Versions and scripts /////////////////////////////////////////////////////////////////////

QString buildHtml(const uc::Version& version);
void appendVersionValue(QString& s, const uc::Version& version);
void appendEmojiValue(QString& s, const uc::Version& version, const uc::Version& previous);

QString buildHtml(const uc::Script& script);
void appendHtml(QString& s, const uc::Script& script, bool isPage);

///// Input methods ////////////////////////////////////////////////////////////////////////////

QString buildInputHtml(const uc::Cp& cp);
// A key of the Velmar layout as key caps.
void appendAltgrKey(QString& html, const uc::InputMethods& im);
void appendKey(std::u8string& s, std::u8string_view prefix, char key);
// The Alt combinations in one line, each after the joiner's separator.
void appendAltCodesSmall(str::QSep& sp, const uc::InputMethods& im);

///// Egyptian /////////////////////////////////////////////////////////////////////////////////

// Sign-list index → hieroglyph; built once, immutable.
struct MEgyp : public dumb::SpTarget
{
    std::unordered_map<std::u8string_view, char32_t> map;
    // The sign of an index as written or in its zero-padded form ("W54" as "W054"); 0 when
    // neither is known.
    char32_t find(std::string_view index) const;
};

// Built on the first call.
dumb::Sp<const MEgyp> getEgypDictionary();
// A new dictionary each time; what the first call builds.
dumb::Sp<const MEgyp> buildEgypDictionary();
void appendEgypParsed(QString& html, std::u8string_view text, TinyOpt<EgypChecker> checker);
void appendEgypEquiv(QString& html, std::u32string_view signs);
void appendEgypEquiv(QString& html, std::u8string_view signs);
void appendEgypCopyable(QString& html, std::u8string_view text, const EgypChecker& checker);
void fixEgypI(QString& text, const EgypChecker& checker);

///// Library, favourites and places without a character ///////////////////////////////////////

// The page of a sequence of the library tree; folder is its parent.
QString buildHtml(const uc::LibNode& node, const uc::LibNode& folder, const EgypChecker& checker);
QString buildLibFolderHtml(const uc::LibNode& folder, const QColor& colour);
QString buildEmptyFavsHtml();
// A code point of a block that has no record.
QString buildVacantCpHtml(char32_t code, const QColor& colour);
QString buildNonCharHtml(char32_t code);
// The block, UTF-8 and UTF-16 bullets of a code point without record; the paragraph stays
// open.
void appendMissingCharInfo(QString& s, char32_t code);

///// Blocks and glyph-style channels //////////////////////////////////////////////////////////

QString buildHtml(const uc::Block& block);
QString buildHtml(const uc::GlyphStyleChannel& channel);

///// Categories, classes, terms and legacy computers //////////////////////////////////////////

// The headline of a page of characters: the bold name, the number of characters and a query
// link to them.
void appendNCharsHead(QString& s, std::u8string_view name, unsigned nChars, std::string_view scheme,
                      std::string_view target, uc::EcFont font, char32_t icon);

QString buildHtml(const uc::Category& category);
QString buildHtml(const uc::BidiClass& bidi);
QString buildHtml(const uc::BreakInfo& brk);
QString buildHtml(const uc::Term& term);
QString buildHtml(const uc::old::Info& comp);
// Whether a term shows its English name beside the localised one.
bool isEngTermShown(const uc::Term& term);

///// Characters ///////////////////////////////////////////////////////////////////////////////

QString buildHtml(const uc::Cp& cp, const EgypChecker& checker, const HtmlVariant& variant);
void appendMisrender(QString& s, std::u32string_view text, Flags<uc::Lfg> note);

// The dictionary key of a misrendering note; a sequence's own key is cut to the buffer.
struct MisrKey
{
    char buf[40];
    std::string_view build(std::u32string_view text, Flags<uc::Lfg> note);
};

enum class CpSerializations : uint8_t
{
    NO,
    YES
};
enum class CpPlace : uint8_t
{
    CHAR_PAGE = 0,
    LIBRARY = 1
};
enum class Want32 : uint8_t
{
    NO,
    YES
};

void appendCpBullets(QString& s, const uc::Cp& cp, CpSerializations ser, CpPlace place,
                     const EgypChecker& checker);
void appendSingleCpHtml(QString& s, const uc::Cp& cp);
void appendUtf(QString& s, Want32 want32, str::QSep& sp, std::u32string_view text);

// Replacement links of a deprecated character, in a fixed buffer that is never overrun.
struct DepBuf
{
    char buf[150]{};
    void build(std::u8string_view text);
    std::string_view sv() const;
};

} // namespace mywiki

namespace myalt {

enum class ComboMode : uint8_t
{
    ALL,
    LIST
};

class Printer
{
public:
    virtual void startCombo(int code, char prefix, ComboMode mode) = 0;
    virtual void continueList(bool first, const uc::OneByteInfo& page) = 0;
    virtual void endList() = 0;
    virtual ~Printer() = default;
};

// Whether the Alt-code part of the record has any code.
bool hasAltCodes(const uc::InputMethods& im);
// Reports the Alt combinations of a character.
void print(const uc::InputMethods& im, Printer& printer);

} // namespace myalt
