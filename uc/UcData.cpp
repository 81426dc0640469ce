/*
 * Defines the property tables that code-point records index into and the arrays that start-up
 * fills, decodes each record's texts from the packed pool, builds automatic names, prints code
 * sequences as hex, and finds table rows by key. Cp methods start reading the pool at textOffset;
 * readEntry decodes one entry for both findText and traverseTexts. blockOf and the methods built
 * on it read blocksByCode16, so they give real answers only after start-up has filled it.
 */
#include "uc/UcData.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <QString>

#include "core/u_Qstrings.h"
#include "core/u_Strings.h"

namespace uc {

using namespace std::string_view_literals;

// Rows follow EcCategory order, because Cp::category indexes this array by ecCategory; nChars and
// loc keep their defaults here and are filled later.
constinit Category categoryInfo[static_cast<int>(EcCategory::NN)] = {
    {EcUpCategory::CONTROL, "Cc", false, true},    {EcUpCategory::FORMAT, "Cf", false, true},
    {EcUpCategory::LETTER, "Ll", true, true},      {EcUpCategory::LETTER, "Lm", true, true},
    {EcUpCategory::LETTER, "Lo", true, true},      {EcUpCategory::LETTER, "Lt", true, true},
    {EcUpCategory::LETTER, "Lu", true, true},      {EcUpCategory::MARK, "Mc", true, false},
    {EcUpCategory::MARK, "Me", true, false},       {EcUpCategory::MARK, "Mn", true, false},
    {EcUpCategory::NUMBER, "Nd", true, true},      {EcUpCategory::NUMBER, "Nl", true, true},
    {EcUpCategory::NUMBER, "No", true, true},      {EcUpCategory::PUNCTUATION, "Pc", true, true},
    {EcUpCategory::PUNCTUATION, "Pd", true, true}, {EcUpCategory::PUNCTUATION, "Pe", true, true},
    {EcUpCategory::PUNCTUATION, "Pf", true, true}, {EcUpCategory::PUNCTUATION, "Pi", true, true},
    {EcUpCategory::PUNCTUATION, "Po", true, true}, {EcUpCategory::PUNCTUATION, "Ps", true, true},
    {EcUpCategory::SYMBOL, "Sc", true, false},     {EcUpCategory::SYMBOL, "Sk", true, true},
    {EcUpCategory::SYMBOL, "Sm", true, true},      {EcUpCategory::SYMBOL, "So", true, true},
    {EcUpCategory::SEPARATOR, "Zl", false, true},  {EcUpCategory::SEPARATOR, "Zp", false, true},
    {EcUpCategory::SEPARATOR, "Zs", true, true},
};

// U+00A0 joins the parts of the technical texts, U+00AC negates
constinit BidiClass bidiClassInfo[static_cast<int>(EcBidiClass::NN)] = {
    {"DIR", u8"FSI, LRE, LRI…", 3},
    {"AL", u8"AL", 2},
    {"AN", u8"AN", 1},
    {"B", u8"B", 0},
    {"BN", u8"BN", 0},
    {"CS", u8"CS", 1},
    {"EN", u8"EN", 1},
    {"ES", u8"ES", 1},
    {"ET", u8"ET", 1},
    {"L", u8"L", 2},
    {"NSM", u8"NSM", 1},
    {"ON", u8"ON\u00A0+\u00A0\u00ACBidi_M", 0},
    {"NM", u8"ON\u00A0+\u00A0Bidi_M", 0},
    {"R", u8"R", 2},
    {"S", u8"S", 0},
    {"WS", u8"WS", 0},
};

// Rows follow BreakClass order; an aliasId names the row whose id the class is grouped with, as
// H3, JL, JV and JT are with H2.
constinit BreakInfo breakInfo[static_cast<int>(BreakClass::NN)] = {
    {"BK", "", 0, 0},   {"CM", "", 0, 0},   {"WJ", "", 0, 0},   {"ZW", "", 0, 0},
    {"GL", "", 1, 0},   {"SP", "", 0, 0},   {"ZWJ", "", 0, 0},  {"B2", "", 3, 0},
    {"BA", "", 3, 0},   {"BB", "", 3, 0},   {"HY", "", 3, 0},   {"HH", "", 3, 0},
    {"CB", "", 3, 0},   {"CL", "", 3, 0},   {"CP", "", 3, 0},   {"EX", "", 3, 0},
    {"IN", "", 3, 0},   {"NS", "", 3, 0},   {"OP", "", 3, 0},   {"QU", "", 3, 0},
    {"IS", "", 3, 0},   {"NU", "", 3, 0},   {"PO", "", 3, 0},   {"PR", "", 3, 0},
    {"SY", "", 3, 0},   {"AK", "", 2, 1},   {"AP", "", 2, 1},   {"AS", "", 2, 1},
    {"SA", "", 2, 1},   {"VF", "", 2, 1},   {"VI", "", 2, 1},   {"AI", "", 3, 1},
    {"CJ", "", 3, 1},   {"ID", "", 3, 1},   {"H2", "", 3, 0},   {"H3", "H2", 3, 0},
    {"JL", "H2", 3, 0}, {"JV", "H2", 3, 0}, {"JT", "H2", 3, 0}, {"EB", "", 3, 0},
    {"EM", "EB", 3, 0}, {"RI", "", 3, 0},   {"AL", "", 3, 0},   {"HL", "", 3, 0},
    {"UNK", "", 1, 0},
};

// Row 0, with empty keys, stands for "no numeric type", the same value for which Numeric::fracType
// returns 0.
const NumType numTypeInfo[N_NUM_TYPES] = {
    {{}, {}},
    {"Prop.Num.Digit", "Search.Num.Digit"},
    {"Prop.Num.SpecDigit", "Search.Num.SpecDigit"},
    {"Prop.Num.Number", "Search.Num.Number"},
    {"Prop.Num.CjkRare", "Search.Num.CjkRare"},
    {"Prop.Num.CjkAccount", "Search.Num.CjkAccount"},
    {"Prop.Num.CjkZhuang", "Search.Num.CjkZhuang"},
    {"Prop.Num.CjkVietnamese", "Search.Num.CjkVietnamese"},
    {"Prop.Num.CjkTay", "Search.Num.CjkTay"},
    {"Prop.Num.CjkZhuangTay", "Search.Num.CjkZhuangTay"},
};

// One row per EcTermCat below HIDDEN, so terms of the HIDDEN category have no row here.
const TermCat termCats[static_cast<int>(EcTermCat::HIDDEN)] = {
    {"TermCat.Encoding", true}, {"TermCat.Serialization", false}, {"TermCat.Scripts", true},
    {"TermCat.Chars", true},    {"TermCat.Algos", true},          {"TermCat.General", true},
    {"TermCat.Styles", true},   {"TermCat.Input", false},         {"TermCat.Misc", true},
};

// Rows follow EcScriptType order; isHieroglyphic is set only for the three hieroglyph types.
const ScriptType scriptTypeInfo[static_cast<int>(EcScriptType::NN)] = {
    {{}, false},
    {"Prop.Type.Alph", false},
    {"Prop.Type.Argu", false},
    {"Prop.Type.Cons", false},
    {"Prop.Type.Syll", false},
    {"Prop.Type.Asyl", false},
    {"Prop.Type.Abug", false},
    {"Prop.Type.Brah", false},
    {"Prop.Type.Hier", true},
    {"Prop.Type.Syhi", true},
    {"Prop.Type.Cohi", true},
    {"Prop.Type.Code", false},
    {"Prop.Type.Nota", false},
};

// Rows follow EcWritingDir order; NOMATTER has an empty key.
const std::string_view writingDirInfo[static_cast<int>(EcWritingDir::NN)] = {
    {},
    "Prop.Dir.L",
    "Prop.Dir.R",
    "Prop.Dir.L_cjk",
    "Prop.Dir.L_cunei",
    "Prop.Dir.L_ogam",
    "Prop.Dir.L_col",
    "Prop.Dir.L_most",
    "Prop.Dir.TD",
    "Prop.Dir.Both",
    "Prop.Dir.R_col",
    "Prop.Dir.R_most",
    "Prop.Dir.Sogd",
};

// Rows follow EcLangLife order; NOMATTER has an empty key.
const std::string_view langLifeInfo[static_cast<int>(EcLangLife::NN)] = {
    {},
    "Prop.Life.Alive",
    "Prop.Life.Danger",
    "Prop.Life.Competing",
    "Prop.Life.Dead",
    "Prop.Life.Conserved",
    "Prop.Life.Undeciphered",
    "Prop.Life.Partly",
    "Prop.Life.Deciphered",
    "Prop.Life.Sacred",
    "Prop.Life.New",
    "Prop.Life.Reborn",
    "Prop.Life.ForRev",
    "Prop.Life.Exp",
};

const std::string_view langstrInfo[6] = {
    "Prop.Lang.Qty",      "Prop.Lang.QtyNative", "Prop.Lang.QtyIndia",
    "Prop.Lang.QtyTotal", "Prop.Lang.QtyDecade", "Prop.Lang.QtyDecadeNative",
};

// Static storage starts all zeros, so until start-up fills it every run maps to block row 0, not
// -1.
int16_t blocksByCode16[0x11000];
PlaneInfo planeInfo[17];
int egypByReliability[static_cast<int>(EgypReliability::NN)];

///// Text pool ////////////////////////////////////////////////////////////////////////////////

namespace {

// A broken pool shows this text instead of failing; one buffer for the whole program.
char8_t wrongCommandBuf[80];

// Each call overwrites the shared buffer, so a view it returned changes on the next call; a role
// byte 200 gives "[Wrong command 200]", well within 80 bytes.
std::u8string_view wrongCommand(unsigned role)
{
    auto n = snprintf(reinterpret_cast<char*>(wrongCommandBuf), std::size(wrongCommandBuf),
                      "[Wrong command %u]", role);
    return {wrongCommandBuf, static_cast<size_t>(n)};
}

struct Entry
{
    // The role byte as read, which may be 0 or above LAST.
    unsigned role;
    // Views into allStrings, so it needs no owner.
    std::u8string_view text;
};

// Reads one entry at p and moves past it; role 0 ends the list, a role above LAST is broken
// and leaves p where it is.
Entry readEntry(const char8_t*& p)
{
    // The role is read before p moves, so on a broken role p stays put and both callers stop
    // instead of rereading it.
    unsigned role = *p;
    if (role == 0 || role > static_cast<unsigned>(TextRole::LAST))
        return {role, {}};
    ++p;
    size_t len = *p++;
    // Two-byte length: bytes 161 and 0x2C give ((161 − 160) << 8) | 0x2C = 300; byte 255 gives the
    // largest, MAX_TEXT_LENGTH = 24575.
    if (len >= LEN2_FIRST)
        len = ((len - LEN2_FIRST) << 8) | *p++;
    std::u8string_view text{p, len};
    p += len;
    return {role, text};
}

// Returns the first entry with the wanted role; a broken entry ends the search with the error text
// whatever role was wanted. autoName throws for scripts that have no automatic name.
std::u8string_view findText(const Cp& cp, TextRole wanted, bool useAutoName)
{
    const char8_t* p = allStrings + cp.textOffset.value();
    while (true) {
        auto e = readEntry(p);
        if (e.role == 0)
            break;
        if (e.role > static_cast<unsigned>(TextRole::LAST))
            return wrongCommand(e.role);
        if (e.role == static_cast<unsigned>(wanted))
            return e.text;
    }
    if (useAutoName && wanted == TextRole::MAIN_NAME)
        return cp.autoName();
    return {};
}

} // namespace

std::u8string_view Cp::traverseTexts(AutoName autoName, const TextSink& sink) const
{
    const char8_t* p = allStrings + textOffset.value();
    // The automatic name goes where a main name would be: before the first entry of another role,
    // or at the end of the list.
    bool autoPending = (autoName == AutoName::YES);
    auto tryAutoName = [&]() -> std::u8string_view {
        autoPending = false;
        auto name = this->autoName();
        // An empty name never stops the walk, even if the sink asks to stop.
        if (sink.onText(TextRole::MAIN_NAME, name) && !name.empty())
            return name;
        return {};
    };
    while (true) {
        auto e = readEntry(p);
        if (e.role == 0) {
            if (autoPending)
                return tryAutoName();
            return {};
        }
        if (e.role > static_cast<unsigned>(TextRole::LAST)) {
            auto text = wrongCommand(e.role);
            // A broken entry is shown as the main name and ends the walk whatever the sink
            // returns.
            sink.onText(TextRole::MAIN_NAME, text);
            return text;
        }
        // With pool entries [ALT_NAME "x"] and AutoName::YES, the sink sees the automatic
        // MAIN_NAME first and then "x"; an explicit MAIN_NAME entry instead clears autoPending
        // below and replaces the automatic one.
        if (autoPending && e.role != static_cast<unsigned>(TextRole::MAIN_NAME)) {
            if (auto name = tryAutoName(); !name.empty())
                return name;
        }
        autoPending = false;
        if (sink.onText(static_cast<TextRole>(e.role), e.text))
            return e.text;
    }
}

std::u8string_view Cp::getText(TextRole role) const
{
    return findText(*this, role, true);
}

std::u8string_view Cp::explicitMainName() const
{
    return findText(*this, TextRole::MAIN_NAME, false);
}

std::u8string_view Cp::abbrev() const
{
    // Only records drawn as abbreviations look for one in the pool; all others get an empty view.
    if (drawField() != static_cast<unsigned>(Cfg::DRAW_ABBREVIATION))
        return {};
    return findText(*this, TextRole::ABBREV, false);
}

// Each name ends in '#', which viewableName replaces with the hex code; records of any other
// script make this throw.
std::u8string_view Cp::autoName() const
{
    char32_t c = code;
    switch (ecScript) {
    case EcScript::Egyp:
        return u8"Egyptian hieroglyph-#";
    case EcScript::Hani:
        // The two compatibility-ideograph ranges get their own name; every other Hani code is a
        // unified ideograph.
        if ((c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F))
            return u8"CJK compatibility ideograph-#";
        return u8"CJK unified ideograph-#";
    case EcScript::Jurc:
        return u8"Jurchen character-#";
    case EcScript::Kits:
        return u8"Khitan small script character-#";
    case EcScript::Nshu:
        return u8"Nushu character-#";
    case EcScript::Seal:
        return u8"small seal character-#";
    case EcScript::Tang:
        return u8"Tangut ideograph-#";
    default:
        throw std::logic_error("No auto name!");
    }
}

QString Cp::viewableName() const
{
    auto name = getText(TextRole::MAIN_NAME);
    auto s = str::toQ(name);
    // Only the first '#' is replaced, by at least four upper-case hex digits: U+4E00 gives "CJK
    // unified ideograph-4E00", and six digits fit in buf.
    if (auto pos = s.indexOf(QChar('#')); pos >= 0) {
        char buf[16];
        snprintf(buf, sizeof(buf), "%04X", static_cast<unsigned>(code.value()));
        s.replace(pos, 1, QString::fromLatin1(buf));
    }
    return s;
}

const Category& Cp::category() const
{
    return categoryInfo[static_cast<int>(ecCategory)];
}

bool Cp::isMark() const
{
    return category().upCategory == EcUpCategory::MARK;
}

bool Cp::isVs15Emoji() const
{
    // The draw field and the VS15_EMOJI bit are masked together, so the result is true only when
    // the draw field is DRAW_SVG_EMOJI, VS15_EMOJI is clear and the category is So.
    auto drawAndVs15 = flags.numeric() & (Flags<Cfg>(Cfg::DRAW_MASK) | Cfg::VS15_EMOJI).numeric();
    return drawAndVs15 == static_cast<uint16_t>(Cfg::DRAW_SVG_EMOJI) &&
           ecCategory == EcCategory::So;
}

EcScript Cp::ecScriptSubstituted() const
{
    // Common and inherited records take the script of the block they lie in.
    if (ecScript == EcScript::Zyyy || ecScript == EcScript::Zinh)
        return blockOf(code)->ecScript;
    return ecScript;
}

EcScript Cp::ecScriptDescribed() const
{
    auto block = blockOf(code);
    // A block flagged DESCRIBE_SCRIPT overrides whatever script the record has.
    if (block->flags.have(Bfg::DESCRIBE_SCRIPT))
        return block->ecScript;
    return ecScriptSubstituted();
}

EcGlyphStyleChannel Cp::ecStyleChannel() const
{
    // The block's channel counts only when the record has a bit of STYLE_MASK set.
    if (!flags.have(Cfg::STYLE_MASK))
        return EcGlyphStyleChannel::NONE;
    return blockOf(code)->ecStyleChannel;
}

///// Code printing ////////////////////////////////////////////////////////////////////////////

namespace {

// Code 0 of a sequence is written with the given format from the start of buf, and each later code
// is appended as "+XXXX"; a negative snprintf result counts as 0. No more is appended once fewer
// than two bytes remain.
size_t appendCode(char* buf, size_t size, size_t pos, char32_t c, const char* first)
{
    if (pos == 0)
        return std::max(0, snprintf(buf, size, first, static_cast<unsigned>(c)));
    if (pos + 1 >= size)
        return pos;
    return pos + std::max(0, snprintf(buf + pos, size - pos, "+%04X", static_cast<unsigned>(c)));
}

} // namespace

size_t appendUPLUS(char* buf, size_t size, size_t pos, char32_t c)
{
    return appendCode(buf, size, pos, c, "U+%04X");
}

size_t appendPlus(char* buf, size_t size, size_t pos, char32_t c)
{
    return appendCode(buf, size, pos, c, "%04X");
}

// For U+1F1FA U+1F1F8 this writes "1F1FA+1F1F8" and returns 11; an empty sequence leaves an empty
// string when size > 0.
size_t sprintPlus(char* buf, size_t size, std::u32string_view seq)
{
    if (size > 0)
        *buf = 0;
    size_t pos = 0;
    for (auto c : seq)
        pos = appendPlus(buf, size, pos, c);
    return pos;
}

///// Tables ///////////////////////////////////////////////////////////////////////////////////

int Numeric::fracType() const
{
    if (ecNumType == 0)
        return 0;
    if (denom == 1)
        return 1;
    // 3/2 gives 3, while 1/2 (num not above denom) and 5/4 give 2.
    if (denom == 2 && num > denom)
        return 3;
    return 2;
}

// Covers every row, the NONE row at index 0 included.
std::span<const Version> allVersions()
{
    return {versionInfo, N_VERSIONS};
}

namespace {

// Linear search returning the first matching row, or null.
template <class Row, size_t N, class GetKey>
Row* findRow(Row (&table)[N], std::string_view key, GetKey getKey)
{
    for (auto& row : table)
        if (getKey(row) == key)
            return &row;
    return nullptr;
}

} // namespace

const Version* findVersion(std::string_view key)
{
    // Keys shorter than two characters are rejected, so the emoji branch always searches with at
    // least one character and never matches a row's empty emojiName; likewise the name search
    // never matches the empty name of an emoji-only row.
    if (key.size() < 2)
        return nullptr;
    // "e13.1" looks for emojiName "13.1"; "15.1" looks for name "15.1".
    if (key.front() == 'e') {
        key.remove_prefix(1);
        return findRow(versionInfo, key, [](const Version& v) { return str::asSv(v.emojiName); });
    }
    return findRow(versionInfo, key, [](const Version& v) { return str::asSv(v.name); });
}

const Script* findScript(std::string_view id)
{
    return findRow(scriptInfo, id, [](const Script& s) { return s.id; });
}

const Category* findCategory(std::string_view id)
{
    return findRow(categoryInfo, id, [](const Category& c) { return c.id; });
}

const Term* findTerm(std::string_view key)
{
    return findRow(terms, key, [](const Term& t) { return t.key; });
}

const BreakInfo* findBreakInfo(std::string_view id)
{
    return findRow(breakInfo, id, [](const BreakInfo& b) { return b.id; });
}

const Block* blockOf(char32_t c)
{
    if (c > 0x10FFFF)
        return nullptr;
    // One entry per 16 code points: U+0041 uses entry 4 and U+10FFFF entry 0x10FFF, the last of
    // the array.
    auto i = blocksByCode16[c >> 4];
    return i < 0 ? nullptr : &blocks[i];
}

size_t Block::permanentIndex() const
{
    // Pointer arithmetic, so it is meaningful only for rows of the blocks array.
    return static_cast<size_t>(this - blocks);
}

int Block::nNonChars() const
{
    // A block ending at a code whose low 16 bits are FFFF, such as U+10FFFF, counts 2;
    // HAS_32_NONCHARS adds 32 more.
    int n = ((endingCp & 0xFFFF) == 0xFFFF) ? 2 : 0;
    if (flags.have(Bfg::HAS_32_NONCHARS))
        n += 32;
    return n;
}

void Block::resizeHistory(const BlockResizeSink& sink) const
{
    // Blocks that were never resized leave the sink uncalled.
    if (ecResizeVersion != EcVersion::NONE)
        sink.act(ecResizeVersion, oldEndingCp, endingCp);
}

} // namespace uc
