#pragma once

// The user-interface languages: one folder each under Languages/, its "locale.xml" read into
// a Lang (number formats, sorting, plural rules, punctuation), the list and the current one.

#include "loc/LocFmt.h"

#include <array>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTranslator;

namespace pugi {
class xml_node;
}

namespace loc {

struct Design
{
    std::string sortAz; // drawn on the icon of alphabetical block order
    bool hieroBigger = false;
    bool allowItalic = true;
};

enum class FracPolicy : unsigned char
{
    NEVER,
    AVOID,
    ONEDIG,
    PREFER,
    EXCEPT1
};
inline constexpr std::array<std::string_view, 5> fracPolicyNames{"never", "avoid", "onedig",
                                                                 "prefer", "except1"};

// One format of a rounded large number, such as "{1} million"
struct ImpreciseInfo
{
    std::string text = "{1}";
    std::string biggerUnit;
    signed char shift = 0; // decimal exponent
    signed char biggerSubshift = 0;
    FracPolicy frac = FracPolicy::AVOID;
};

enum class MoreLessPhase : unsigned char
{
    RAW,
    UNIT
};
inline constexpr std::array<std::string_view, 2> moreLessPhaseNames{"raw", "unit"};

struct MoreLess
{
    std::string less, more;
    MoreLessPhase phase = MoreLessPhase::RAW;
};

struct Percent
{
    bool inverse = false; // sign before the number
    bool space = true;
};

struct NumFmt
{
    std::vector<ImpreciseInfo> imprecise;
    char16_t decPoint = u'.';
    char16_t thouPoint = u' ';
    // Thousands separators need at least this many integer digits (and more than three)
    uint32_t thouMinLength = 1;
    uint32_t thouMinLengthDense = 1; // the same in tables and other dense places
    MoreLess moreless;
    Percent percent;
};

// The separators of NumFmt as UTF-8
struct NumFmtHelp
{
    std::string decPoint, thouPoint;
};

struct Punctuation
{
    std::string keyValueColon, uniformComma, semicolon, leftParen, rightParen, indentEllip, range,
        yearRange, to;
};

// Whether English names of terms are shown beside the translated ones
enum class EngTerms : unsigned char
{
    NONE,
    SOME,
    ALL
};

struct Ellipsis
{
    std::u8string text;
    std::u32string blocks; // first code points of blocks whose names get the text, ascending
};

// One language folder: its description "locale.xml", dictionary path and Qt translation
class Lang : public Locale
{
public:
    std::u8string code; // folder name, upper-cased
    std::u8string native, international;
    std::u32string internationalFolded; // sort key of the list
    std::filesystem::path debugIniPath; // read instead of lang.ini when it opens
    Design design;
    NumFmt numfmt;
    Ellipsis ellipsis;
    bool stillUsesBurmese = false;
    Punctuation punctuation;
    int triggerStamp = 0;
    // Lower-case ISO codes as the system reports them; the first is the main one
    std::vector<std::string> triggerLangs;
    std::filesystem::path iniPath;
    EngTerms engTerms = EngTerms::SOME;
    std::map<std::string, std::string, std::less<>> wikiTemplates;
    std::unordered_map<char32_t, int> alphaSort;
    CustomRule cardinal;
    std::set<OrdChannel, OrdLess> ordChannels;
    std::unordered_map<char32_t, std::u32string> alphaFixup;
    std::unordered_map<std::string, std::string> renameAltCode;
    std::unique_ptr<QTranslator> translator;

    Lang();
    ~Lang() override;

    const PluralRule& cardinalRule() const override { return cardinal; }
    const OrdChannel* ordChannel(std::string_view name) const;

    // Makes this language current, even when it already is
    void forceLoad() const;
    // forceLoad unless already current
    void load() const;
    // Drops the current mark and the translator; settings and dictionary stay as they are
    void unload() const;

    std::string_view renameAltCodeSv(std::string_view name) const;
    bool hasMainLang(std::string_view iso) const;
    bool hasTriggerLang(std::string_view iso) const;
};

// Reads one folder; false when it is no language (no lang.ini, no parsable locale.xml)
bool parseLang(Lang& lang, const std::filesystem::path& folder);
// Whether Qt can look up texts in a translation file of these bytes without reading past
// them: Qt checks the sections of a file it loads, but not the records they point to. The
// files it depends on are looked for in the folder as Qt looks for them and must be sound
// too; a dependency outside the folder, or one that leads back to itself, is refused.
bool isSoundQm(std::string_view bytes, const std::filesystem::path& folder);
// A translator of the file when it and the files it depends on are sound, else null. Qt gets
// the very bytes checked, kept for the translator's life, and maps no file: a file emptied or
// rewritten while the program runs changes nothing.
std::unique_ptr<QTranslator> loadQm(const std::filesystem::path& file);
// Reads the description below the root element "locale"; relative paths are the folder's
void readLocale(Lang& lang, const pugi::xml_node& root, const std::filesystem::path& folder);

class LangList : public std::vector<std::unique_ptr<Lang>>
{
public:
    // Reads every language folder under "Languages" of the folder given, then sorts
    void collect(const std::filesystem::path& programDir);

    const Lang* byIso(std::string_view iso, int stamp) const;
    // The system language wins over the saved choice once, when its stamp is newer
    const Lang* findStarting(std::string_view wanted, int savedStamp) const;
    const Lang* findStarting(std::string_view systemLang, std::string_view wanted,
                             int savedStamp) const;
    void loadStarting(std::string_view wanted, int savedStamp);
    int byPtr(const Lang* lang) const;
    int lastStamp() const;
    // Uninstalls and deletes the Qt translators; for the program's list this runs
    // automatically while the application object is being destroyed
    void releaseTranslators();

    // The system locale's language, such as "pt" for pt_BR
    static std::string systemLanguage();
};

extern LangList allLangs;
extern const Lang* currLang;

namespace active {
extern Design design;
extern NumFmt numfmt;
extern NumFmtHelp numfmtHelp;
extern Punctuation punctuation;
extern EngTerms engTerms;
} // namespace active

} // namespace loc
