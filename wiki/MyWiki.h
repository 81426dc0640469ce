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
#include "wiki/Wiki.h"

namespace uc {
struct Font;
} // namespace uc

namespace mywiki {

///// Rendering ////////////////////////////////////////////////////////////////////////////////

/// What a markup text is rendered with.
struct Context
{
    /// Samples of the text ("sm", "smtable", "fontface"); null only before the font table
    /// exists.
    const uc::Font* font = nullptr;
    /// The language the page is about (speaker counts without a parameter); may be null.
    const uc::LangSpeakers* lang = nullptr;
    /// Dictionary-key prefix of that language's texts ("Script.Beng."); empty when none.
    std::string_view locPrefix{};
    /// Link targets written as plain text, without an anchor.
    std::span<const std::string> noAnchorLinks{};
};

extern const Context DEFAULT_CONTEXT;

/// Renders a text; true when a speaker count took the context's language.
bool append(QString& out, std::u8string_view text, const Context& ctx, wiki::Mode mode);
void appendNoFont(QString& out, std::u8string_view text, wiki::Mode mode);

///// Numbers //////////////////////////////////////////////////////////////////////////////////

/// Digit grouping: group size and the minimum length that gets grouped.
enum class Subf : uint8_t
{
    NORMAL, ///< groups of 3 from the language's thou-min-length
    DENSE,  ///< groups of 3 from its thou-min-length-dense
    GROUP4  ///< groups of 4 from 6 digits
};

/// Where a number goes; decides the form of a space separator.
enum class NumPlace : uint8_t
{
    TEXT, ///< U+202F NARROW NO-BREAK SPACE
    HTML  ///< "<sub>&nbsp;</sub>"
};

/// Groups a digit string by the current language; a leading sign stays out of the grouping.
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

/// The text of a character's numeric value.
QString toString(const uc::Numeric& numeric, NumPlace place);

/// mantissa × 10^exponent in the unit of an imprecise format, without the format's text.
/// Grouped for plain text: the caller escapes it with the rest of its phrase.
std::string formatNumOnly(unsigned mantissa, unsigned exponent, const loc::ImpreciseInfo& info,
                          bool allowBiggerUnit);

///// Speaker counts ///////////////////////////////////////////////////////////////////////////

enum class Nspkf : uint8_t
{
    IN_PARENS = 1,  ///< the whole text in parentheses (and italics where the language allows)
    LANG_NAMES = 2, ///< the places are named
};
DEFINE_ENUM_OPS(Nspkf)

struct TextLang
{
    std::string_view lang; ///< script or side language; empty: the context's language
    std::string_view text; ///< markup in place of the name part; empty: none
    static const TextLang DFLT;
};

/// The imprecise format that writes a count (never empty: a plain "{1}" when the language
/// has none).
const loc::ImpreciseInfo& chooseImprecise(const uc::LangSpeakers& lang);

/// Wraps the text in the language's more/less pattern when its phase is the given one.
void applyMoreLessIf(std::string& text, loc::MoreLessPhase phase, Flags<uc::Langfg> flags);

/// Appends a speaker text as the templates "nspk" and "nspk1" do; true when it took the
/// context's language.
bool appendNSpeakers(QString& out, const Context& ctx, const TextLang& tl, Flags<Nspkf> flags);

///// Dating ///////////////////////////////////////////////////////////////////////////////////

/// The dating patterns of the current language; views into the dictionary.
extern uc::DatingLoc myDatingLoc;
/// Refills myDatingLoc; call after every language change, once the dictionary is loaded.
void translateDatingLoc();

} // namespace mywiki
