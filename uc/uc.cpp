/*
 * Fills the localized fields of the script, block, bidi-class, category and term tables from
 * loc::dic and builds the keys blocks and terms sort by. finishTranslation keeps a fixed order:
 * scripts, then block names, then block sort keys, which read both script and block names, then
 * bidi classes, categories and terms. Each row type formats its own dictionary key, and
 * isTranslationCurrent later checks whether the stored texts came from the dictionary as it is
 * now.
 */
#include "uc/uc.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "core/u_SkewText.h"
#include "core/u_Strings.h"

namespace uc {

// Texts made by formatting rather than found in the dictionary; a deque keeps each string at its
// address while later ones are appended, and the store is emptied at the start of each
// translation.
std::deque<std::u8string> synthLocStrings;
const Term* sortedTerms[N_TERMS];

namespace {

// A formatted key longer than 39 bytes is cut short by snprintf and would look up a different
// entry.
constexpr size_t KEY_BUF = 40;

// Looks up the entry named by the row's prefix plus suffix, such as "Block.0370.Name", and returns
// its text.
template <class Row> std::u8string_view locText(const Row& row, const char* suffix)
{
    char buf[KEY_BUF];
    row.printfLocKeyN(buf, sizeof(buf), suffix);
    return loc::dic.get(buf).text;
}

void clearKey(SortKey& key)
{
    // -1 marks unused places, so with non-negative ranks a key that is a prefix of another sorts
    // first.
    std::fill(std::begin(key), std::end(key), -1);
}

// The part of a term's name that sorts: before the first "(" or em dash
std::u32string_view termSortPart(std::u32string_view name)
{
    // With neither character present pos is npos and the whole name sorts; "Ligature (typography)"
    // sorts as "Ligature ".
    auto pos = name.find_first_of(U"(\u2014");
    return name.substr(0, pos);
}

} // namespace

///// Keys /////////////////////////////////////////////////////////////////////////////////////

int Script::printfLocKeyN(char* buf, size_t size, const char* suffix) const
{
    return snprintf(buf, size, "Script.%.*s.%s", int(id.size()), id.data(), suffix);
}

int Script::printfLocKeyStockN(char* buf, size_t size) const
{
    return snprintf(buf, size, "Block.Stock.%.*s", int(id.size()), id.data());
}

int Block::printfLocKeyN(char* buf, size_t size, const char* suffix) const
{
    // 0x370 gives "Block.0370.Name"; the code point takes at least four hex digits.
    return snprintf(buf, size, "Block.%04X.%s", unsigned(startingCp), suffix);
}

int Category::printfLocKeyN(char* buf, size_t size, const char* suffix) const
{
    return snprintf(buf, size, "CharCat.%.*s.%s", int(id.size()), id.data(), suffix);
}

int BidiClass::printfLocKeyN(char* buf, size_t size, const char* suffix) const
{
    return snprintf(buf, size, "Prop.Bidi.%.*s.%s", int(id.size()), id.data(), suffix);
}

int Term::printfLocKeyN(char* buf, size_t size, const char* suffix) const
{
    return snprintf(buf, size, "Term.%.*s.%s", int(key.size()), key.data(), suffix);
}

///// Versions /////////////////////////////////////////////////////////////////////////////////

std::string Version::techName() const
{
    // Emoji-only versions become "e" plus the emoji version, others "v" plus the Unicode version.
    std::string r = isEmojiOnly() ? "e" : "v";
    r.append(str::asSv(isEmojiOnly() ? emojiName : name));
    return r;
}

std::u8string Version::link(std::u8string_view prefix) const
{
    std::u8string r(prefix);
    if (isEmojiOnly()) {
        r.push_back(u8'e');
        r.append(emojiName);
    } else {
        r.append(name);
    }
    return r;
}

std::u8string_view Version::flexedName() const
{
    // "15.0" becomes "15", while "15.1" stays as it is.
    if (name.size() >= 2 && name.ends_with(u8".0"))
        return name.substr(0, name.size() - 2);
    return name;
}

std::u8string Version::locName() const
{
    if (isEmojiOnly())
        return loc::dic.get("Prop.Bullet.EmojiV").arg(emojiName);
    return std::u8string(name);
}

std::u8string Version::termName() const
{
    if (isEmojiOnly())
        return loc::dic.get("TermCat.Ev").arg(emojiName);
    return std::u8string(name);
}

std::u8string Version::locLongName() const
{
    if (isEmojiOnly())
        return loc::dic.get("Prop.Head.Em").arg(emojiName);
    return loc::dic.get("Prop.Head.Uc").arg(name);
}

///// Translation //////////////////////////////////////////////////////////////////////////////

void buildSortKey(std::u32string_view text, const std::unordered_map<char32_t, int>& alphaSort,
                  SortKey& key, uint8_t& telltale)
{
    clearKey(key);
    size_t n = 0;
    for (auto c : text) {
        auto it = alphaSort.find(c);
        // Unranked code points are skipped; telltale becomes 1 only when one precedes the first
        // ranked one and is never cleared here. With 'A'→1 and 'B'→2, "-AB" gives key {1, 2, -1,
        // …} and telltale 1.
        if (it == alphaSort.end()) {
            if (n == 0)
                telltale = 1;
            continue;
        }
        key[n++] = static_cast<int16_t>(it->second);
        // Only the first SORT_KEY_LEN ranked code points count.
        if (n >= SORT_KEY_LEN)
            break;
    }
}

bool isTermLess(const Term* a, const Term* b)
{
    return std::lexicographical_compare(std::begin(a->loc.sortKey), std::end(a->loc.sortKey),
                                        std::begin(b->loc.sortKey), std::end(b->loc.sortKey));
}

void buildTermSortKey(Term& term, const std::unordered_map<char32_t, int>& alphaSort,
                      loc::EngTerms engTerms)
{
    // With EngTerms::ALL the English name decides the order, otherwise the localized one, which
    // must be set before this call.
    auto text = skewtext::to(engTerms == loc::EngTerms::ALL ? term.engName : term.loc.name);
    uint8_t unused = 0;
    buildSortKey(termSortPart(text), alphaSort, term.loc.sortKey, unused);
}

void sortTermRuns(std::span<const Term*> list)
{
    // Terms come grouped by category; sort each run whose category asks for it
    auto begin = list.begin(), end = list.end();
    while (begin != end) {
        auto cat = (*begin)->ecCat;
        auto runEnd = std::find_if(begin, end, [cat](const Term* t) { return t->ecCat != cat; });
        // Categories from HIDDEN on keep their given order, and stable_sort keeps that order among
        // equal keys.
        if (cat < EcTermCat::HIDDEN && termCats[static_cast<int>(cat)].sortByName)
            std::stable_sort(begin, runEnd, isTermLess);
        begin = runEnd;
    }
}

namespace {

void translateScripts()
{
    const Script* prev = nullptr;
    for (auto& script : scriptInfo) {
        if (!script.flags.have(Sfg::KEY_ONLY))
            script.loc.name = locText(script, "Name");
        if (!script.flags.have(Sfg::NO_LANGS))
            script.loc.langs = locText(script, "Lang");
        if (script.dating.needsCustomNote())
            script.loc.note = locText(script, "Note");
        if (!script.flags.have(Sfg::DESC_FROM_PREV)) {
            script.loc.description = locText(script, "Text");
        } else {
            // prev is set after every script, so a run of DESC_FROM_PREV scripts shares the
            // description of the script before the run; the first script in the table cannot carry
            // the flag.
            if (!prev)
                throw std::logic_error("DESC_FROM_PREV must actually have prev");
            script.loc.description = prev->loc.description;
        }
        prev = &script;
    }
}

void translateBlocks(std::u32string_view ellipsisBlocks)
{
    for (auto& block : blocks) {
        if (block.flags.have(Bfg::STOCK_NAME)) {
            char buf[KEY_BUF];
            scriptInfo[static_cast<int>(block.alphaKey.ecScript)].printfLocKeyStockN(buf,
                                                                                     sizeof(buf));
            // The sub-key goes in as one byte, giving the stock pattern a one-character argument.
            const char8_t subKey[]{static_cast<char8_t>(block.alphaKey.subKey)};
            block.loc.name =
                synthLocStrings.emplace_back(loc::dic.get(buf).arg(std::u8string_view(subKey, 1)));
        } else {
            block.loc.name = locText(block, "Name");
        }
        // binary_search needs ellipsisBlocks in ascending order.
        block.loc.hasEllipsis =
            std::binary_search(ellipsisBlocks.begin(), ellipsisBlocks.end(), block.startingCp);
        if (block.ecScript == EcScript::Zyyy || block.flags.have(Bfg::HAS_DESCRIPTION)) {
            block.loc.text = locText(block, "Text");
        } else {
            // Cleared so a block without a description keeps no text from an earlier run.
            block.loc.text = {};
        }
    }
}

void sortBlocks(const std::unordered_map<char32_t, int>& alphaSort,
                const std::unordered_map<char32_t, std::u32string>& alphaFixup)
{
    // Fixed-up sort text of a block, or its localized name
    auto textOf = [&](const Block& b) {
        if (auto it = alphaFixup.find(b.startingCp); it != alphaFixup.end())
            return it->second;
        return skewtext::to(b.loc.name);
    };
    for (auto& block : blocks) {
        // Reset here because buildSortKey only ever sets the telltale.
        block.loc.telltales = 0;
        std::u32string text;
        if (block.alphaKey.ecScript == EcScript::Zyyy || alphaFixup.contains(block.startingCp)) {
            text = textOf(block);
        } else {
            // Blocks of a script sort under its main block
            auto& script = scriptInfo[static_cast<int>(block.alphaKey.ecScript)];
            // Every block of a script thus gets the main block's fix-up text or name, or the
            // script name when there is no main block, and they sort together.
            text = script.mainBlock ? textOf(*script.mainBlock) : skewtext::to(script.loc.name);
        }
        buildSortKey(text, alphaSort, block.loc.sortKey, block.loc.telltales);
    }
}

void translateTerms(const std::unordered_map<char32_t, int>& alphaSort, loc::EngTerms engTerms)
{
    size_t i = 0;
    for (auto& term : terms) {
        // Set before buildTermSortKey, which reads it unless English terms are in use.
        term.loc.name = locText(term, "Name");
        buildTermSortKey(term, alphaSort, engTerms);
        if (term.borrowedTextKey.empty()) {
            term.loc.text = locText(term, "Text");
        } else {
            // A borrowed key names a whole dictionary entry, used as is without the Term prefix.
            term.loc.text = loc::dic.get(term.borrowedTextKey).text;
        }
        sortedTerms[i++] = &term;
    }
    sortTermRuns(sortedTerms);
}

} // namespace

void finishTranslation(const std::unordered_map<char32_t, int>& alphaSort, loc::EngTerms engTerms,
                       std::u32string_view ellipsisBlocks,
                       const std::unordered_map<char32_t, std::u32string>& alphaFixup)
{
    synthLocStrings.clear();
    translateScripts();
    translateBlocks(ellipsisBlocks);
    sortBlocks(alphaSort, alphaFixup);
    for (auto& bidi : bidiClassInfo) {
        bidi.loc.name = locText(bidi, "Name");
        bidi.loc.shortName = locText(bidi, "Short");
        bidi.loc.text = locText(bidi, "Text");
    }
    for (auto& cat : categoryInfo) {
        cat.loc.name = locText(cat, "Name");
        cat.loc.text = locText(cat, "Text");
    }
    translateTerms(alphaSort, engTerms);
}

bool isTranslationCurrent()
{
    const auto& category = categoryInfo[0];
    char buf[KEY_BUF];
    category.printfLocKeyN(buf, sizeof(buf), "Name");
    const auto* text = loc::dic.getIf(buf);
    // Compares addresses, not contents: true only when the stored name points at the entry the
    // dictionary holds now, and false when that key is missing.
    return text && text->text.data() == category.loc.name.data();
}

} // namespace uc
