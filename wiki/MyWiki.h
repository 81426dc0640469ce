#pragma once

// Descriptions: the engine that turns markup into Qt rich-text HTML, the numbers, speaker
// counts, font samples and dating texts that pages put into it.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <QString>

#include "core/u_TypedFlags.h"
#include "core/u_Vector.h"
#include "loc/LocList.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "wiki/Wiki.h"

namespace mywiki {

///// Rendering ////////////////////////////////////////////////////////////////////////////////

// What a markup text is rendered with.
struct Context
{
    // Samples of the text ("sm", "smtable", "fontface"); never null.
    const uc::Font* font = &uc::fontInfo[0];
    // The language the page is about (speaker counts without a parameter); may be null.
    const uc::LangSpeakers* lang = nullptr;
    // Dictionary-key prefix of that language's texts ("Script.Beng."); empty when none.
    std::string_view locPrefix{};
    // Link targets written as plain text, without an anchor.
    std::span<const std::string> noAnchorLinks{};
};

extern const Context DEFAULT_CONTEXT;

// Renders a text; true when a speaker count took the context's language.
bool append(QString& out, std::u8string_view text, const Context& ctx, wiki::Mode mode);
void appendNoFont(QString& out, std::u8string_view text, wiki::Mode mode);

// Renders a block's text in the block's description font.
template <class T>
void appendWiki(QString& out, const T& obj, std::u8string_view text, wiki::Mode mode,
                std::span<const std::string> noAnchorLinks = {});
template <>
void appendWiki<uc::Block>(QString& out, const uc::Block& block, std::u8string_view text,
                           wiki::Mode mode, std::span<const std::string> noAnchorLinks);

struct DescFont
{
    // The first record from this one on that descriptions may use (no DESC_SKIP).
    static const uc::Font& getDescFont(const uc::Font& font);
};

///// Font samples /////////////////////////////////////////////////////////////////////////////

enum class Affg : uint8_t
{
    FULL_SIZE = 1, // big fonts keep the size +3 even where the language enlarges text
};
DEFINE_ENUM_OPS(Affg)

// Size codes of the sample functions: 0 no size; -1 by the record (DESC_BIG the big size,
// DESC_SMALL +1, else +2); 3 the big size (+3, or +2 where the language enlarges text and
// FULL_SIZE is not given); anything else +1.

// A sample in a record; per-character runs when the record asks for them.
void appendFont(QString& out, const uc::Font& font, std::string_view text, int sizeCode,
                Flags<Affg> flags);
// The same for a record given by row, the text being params[1] of a template.
void appendFont(QString& out, uc::EcFont font, Buf1d<const std::string_view> params, int sizeCode,
                Flags<Affg> flags);
// Runs of code points by the record of the chain that covers each.
void appendExtendedFont(QString& out, const uc::Font& font, std::string_view text, int sizeCode,
                        Flags<Affg> flags);
// One font element for a run of code points.
void appendNormalFont(QString& out, const uc::Font& font, std::u32string_view run, int sizeCode,
                      Flags<Affg> flags);
// The template "smtable": a one-row table of samples and texts in the context's font.
void appendSmTable(QString& out, Buf1d<const std::string_view> params, const Context& ctx);

///// Templates ////////////////////////////////////////////////////////////////////////////////

// A key cap around a label: a shaded box with a thin no-break space on each side.
inline constexpr std::u8string_view KEY_START =
    u8"<span style='background-color:palette(midlight);'><span style='font-size:4pt'>\u00A0"
    u8"</span>";
inline constexpr std::u8string_view KEY_END = u8"<span style='font-size:4pt'>\u00A0</span></span>";

// The built-in templates that need nothing but the context (counts, key caps, generated
// tables, fixed years) and the shared snippets. params[0] is the name. False when the name
// is none of them, or when it wrote nothing: the caller then prints the name.
bool appendStockTemplate(QString& out, Buf1d<const std::string_view> params, const Context& ctx);

///// Numbers //////////////////////////////////////////////////////////////////////////////////

// Digit grouping: group size and the minimum length that gets grouped.
enum class Subf : uint8_t
{
    NORMAL, // groups of 3 from the language's thou-min-length
    DENSE,  // groups of 3 from its thou-min-length-dense
    GROUP4  // groups of 4 from 6 digits
};

// Where a number goes; decides the form of a space separator.
enum class NumPlace : uint8_t
{
    TEXT, // U+202F NARROW NO-BREAK SPACE
    HTML  // "<sub>&nbsp;</sub>"
};

// Groups a digit string by the current language; a leading sign stays out of the grouping.
template <class Ch>
std::basic_string<Ch> formatThousand(std::string_view digits, Subf subf, NumPlace place);
extern template std::basic_string<char> formatThousand<char>(std::string_view, Subf, NumPlace);
extern template std::basic_string<char8_t> formatThousand<char8_t>(std::string_view, Subf,
                                                                   NumPlace);

template <class T> std::u8string formatNum(T value, Subf subf, NumPlace place);
extern template std::u8string formatNum<unsigned>(unsigned, Subf, NumPlace);

template <class T> void appendNum(QString& out, T value, Subf subf, NumPlace place);
extern template void appendNum<unsigned>(QString&, unsigned, Subf, NumPlace);
extern template void appendNum<long long>(QString&, long long, Subf, NumPlace);

// The text of a character's numeric value.
QString toString(const uc::Numeric& numeric, NumPlace place);

// mantissa × 10^exponent in the unit of an imprecise format, without the format's text.
// Grouped for plain text: the caller escapes it with the rest of its phrase.
std::string formatNumOnly(unsigned mantissa, unsigned exponent, const loc::ImpreciseInfo& info,
                          bool allowBiggerUnit);

///// Speaker counts ///////////////////////////////////////////////////////////////////////////

enum class Nspkf : uint8_t
{
    IN_PARENS = 1,  // the whole text in parentheses (and italics where the language allows)
    LANG_NAMES = 2, // the places are named
};
DEFINE_ENUM_OPS(Nspkf)

struct TextLang
{
    std::string_view lang; // script or side language; empty: the context's language
    std::string_view text; // markup in place of the name part; empty: none
    static const TextLang DFLT;
};

// The imprecise format that writes a count (never empty: a plain "{1}" when the language
// has none).
const loc::ImpreciseInfo& chooseImprecise(const uc::LangSpeakers& lang);

// Wraps the text in the language's more/less pattern when its phase is the given one.
void applyMoreLessIf(std::string& text, loc::MoreLessPhase phase, Flags<uc::Langfg> flags);

// Appends a speaker text as the templates "nspk" and "nspk1" do; true when it took the
// context's language.
bool appendNSpeakers(QString& out, const Context& ctx, const TextLang& tl, Flags<Nspkf> flags);

///// Dating ///////////////////////////////////////////////////////////////////////////////////

// The dating patterns of the current language; views into the dictionary.
extern uc::DatingLoc myDatingLoc;
// Refills myDatingLoc; call after every language change, once the dictionary is loaded.
void translateDatingLoc();
// What a language change rebuilds below the forms: the database's translated names and sort
// keys, and myDatingLoc; nothing without a current language.
void translateDatabase();

} // namespace mywiki
