/*
 * Derives lookup tables and statistics from the static character data. It maps each 16-code-point
 * group to its block, fills cpsByCode, and counts characters per class, script, block and plane.
 * It also checks each block's icon, classifies every emoji sequence in the library tree by walking
 * it, and turns per-version figures into running totals. Steps run in a fixed order because later
 * ones read what earlier ones wrote. Any inconsistency in the data throws std::logic_error, except
 * a continent mismatch, which is only printed.
 */
#include "uc/UcComplete.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "uc/EmojiCodes.h"
#include "uc/UcTables.h"
#include "core/u_Strings.h"

namespace {

using uc::emoji::isRegionalIndicator, uc::emoji::isSkinTone, uc::emoji::KEYCAP, uc::emoji::VS16,
    uc::emoji::ZWJ;

constexpr char32_t MAX_CP = 0x10FFFF;
constexpr char32_t BLACK_FLAG = 0x1F3F4;
constexpr char32_t CANCEL_TAG = 0xE007F;
constexpr char32_t FEMALE_SIGN = 0x2640;
constexpr char32_t MALE_SIGN = 0x2642;

constexpr int REMOVED_IN_1_1 = 0x1A00; // Korean syllables of 1.1, moved away in 2.0
constexpr auto COPTIC_FIRST_VERSION = uc::EcVersion::V_4_1;

constexpr bool isPerson(char32_t c)
{
    return (c >= 0x1F466 && c <= 0x1F469) || c == 0x1F9D1 || c == 0x1F9D2;
}
constexpr bool isHair(char32_t c)
{
    return c == 0x1F471 || (c >= 0x1F9B0 && c <= 0x1F9B3);
}
constexpr bool isColour(char32_t c)
{
    return (c >= 0x1F7E5 && c <= 0x1F7EB) || c == 0x2B1B || c == 0x2B1C;
}

template <class Enum> constexpr size_t ix(Enum x)
{
    return static_cast<size_t>(x);
}

// Formats error-message text such as "U+0041" from 0x41.
std::string hex(char32_t c)
{
    char buf[20];
    snprintf(buf, sizeof(buf), "U+%04X", unsigned(c));
    return buf;
}

std::string toStd(std::u8string_view s)
{
    return std::string(str::asSv(s));
}

// Throws unless subj lies inside the block and has a record. The range test comes first, and
// completeData has already kept every block end at or below 0x10FFFF, so the cpsByCode index stays
// in range.
void checkIcon(const uc::Block& block, char32_t subj, std::span<const uc::Cp* const> cpsByCode)
{
    if (subj < block.startingCp || subj > block.endingCp)
        throw std::logic_error("Synthesized icon is not within block " + toStd(block.name));
    if (!cpsByCode[subj])
        throw std::logic_error("Synthesized icon points to bad char!");
}

// Walks the library tree depth first. A node's children are the nChildren consecutive rows
// starting at iFirstChild.
class EmojiWalker
{
public:
    EmojiWalker(const uc::detail::DataTables& t) : fTables(t) {}
    void count(size_t row);

private:
    const uc::detail::DataTables& fTables;
};

void EmojiWalker::count(size_t row)
{
    const auto& node = fTables.libNodes[row];
    // Returning before the child loop excludes the node's whole subtree from the counts.
    if (node.flags.have(uc::Lfg::NO_COUNTER))
        return;
    auto [ecClass, hasSkin] = uc::detail::classifyEmoji(node.value);
    if (ecClass != uc::EmojiClass::NONE) {
        // The version index is checked before it is used to index versions.
        if (node.ecEmojiVersion >= fTables.versions.size())
            throw std::logic_error("[completeData] Library node " + std::to_string(row) +
                                   " has a bad emoji version");
        auto& version = fTables.versions[node.ecEmojiVersion];
        auto& c = version.stats.emoji;
        // Used as index 0 (no skin tone) or 1 (with skin tone) into the paired counters.
        const int skin = hasSkin ? 1 : 0;
        switch (ecClass) {
        case uc::EmojiClass::SINGLE:
        case uc::EmojiClass::VS16:
            if (hasSkin) {
                ++c.nSingleSkin;
            } else {
                auto first = node.value[0];
                // A single emoji counts as new when its character first appeared in the same
                // version as the emoji, otherwise as old. A first value above 0x10FFFF has no
                // record, so it counts as old.
                auto cp = (first <= MAX_CP) ? fTables.cpsByCode[first] : nullptr;
                if (cp && ix(cp->ecVersion) == node.ecEmojiVersion)
                    ++c.nNewChar;
                else
                    ++c.nOldChar;
            }
            if (ecClass == uc::EmojiClass::VS16)
                c.hasVs16 = 1;
            break;
        case uc::EmojiClass::RIGHTWARD:
            ++c.nRightward[skin];
            break;
        case uc::EmojiClass::COLOURED:
            ++c.nColoured[skin];
            break;
        case uc::EmojiClass::GENDERED:
            ++c.nGendered[skin];
            break;
        case uc::EmojiClass::PERSON:
            ++c.nPerson[skin];
            break;
        case uc::EmojiClass::HAIR:
            ++c.nHair[skin];
            break;
        case uc::EmojiClass::OTHER_ZWJ:
            ++c.nOtherZwj[skin];
            break;
        case uc::EmojiClass::FAMILY:
            ++c.nFamily;
            break;
        case uc::EmojiClass::MULTIRACIAL:
            ++c.nMultiracial;
            break;
        case uc::EmojiClass::FLAG:
            ++c.nFlag;
            break;
        case uc::EmojiClass::TAG_FLAG:
            ++c.nTagFlag;
            break;
        case uc::EmojiClass::KEYCAP:
            ++c.nKeycap;
            break;
        case uc::EmojiClass::NONE:
            break;
        }
    }
    for (int i = 0; i < node.nChildren; ++i)
        count(size_t(node.iFirstChild) + i);
}

// Adds every counter except hair sequences. hasVs16 is a flag, not a count.
int emojiTotal(const uc::EmojiCounter& c)
{
    // Hair sequences are shown apart and are not part of the total.
    return c.nNewChar + c.nOldChar + c.nMultiracial + c.nFamily + c.nRightward[0] +
           c.nRightward[1] + c.nColoured[0] + c.nColoured[1] + c.nGendered[0] + c.nGendered[1] +
           c.nPerson[0] + c.nPerson[1] + c.nOtherZwj[0] + c.nOtherZwj[1] + c.nSingleSkin + c.nFlag +
           c.nTagFlag + c.nKeycap;
}

} // namespace

// Static and therefore zero-initialised. Entries are set only by completeData.
const uc::Cp* uc::cpsByCode[0x110000];

// Short sequences are classified by length first. Otherwise it counts persons, hair, colours, skin
// tones, gender signs and ZWJs over the whole sequence and decides from those counts. Shapes it
// does not expect throw instead of returning NONE.
uc::EmojiClassified uc::detail::classifyEmoji(std::u32string_view seq)
{
    const size_t n = seq.size();
    switch (n) {
    case 0:
        return {EmojiClass::NONE, false};
    case 1:
        return {EmojiClass::SINGLE, false};
    case 2:
        // For example, X U+FE0F is VS16, X plus a skin tone is a single emoji with skin, and a
        // regional indicator first makes a flag. Anything else falls through to counting.
        if (seq[1] == VS16)
            return {EmojiClass::VS16, false};
        if (isSkinTone(seq[1]))
            return {EmojiClass::SINGLE, true};
        if (isRegionalIndicator(seq[0]))
            return {EmojiClass::FLAG, false};
        break;
    case 3:
        // For example, "#" U+FE0F U+20E3 is a keycap.
        if (seq[1] >= VS16 && seq[2] == KEYCAP)
            return {EmojiClass::KEYCAP, false};
        break;
    default:;
    }

    int nPersons = 0, nHair = 0, nColours = 0, nSkins = 0, nGenders = 0, nZwj = 0;
    for (auto c : seq) {
        nPersons += isPerson(c);
        nHair += isHair(c);
        nColours += isColour(c);
        nSkins += isSkinTone(c);
        nGenders += (c == FEMALE_SIGN || c == MALE_SIGN);
        nZwj += (c == ZWJ);
    }
    // Two or more skin tones are accepted only when joined by ZWJ.
    if (nSkins >= 2) {
        if (nZwj > 0)
            return {EmojiClass::MULTIRACIAL, false};
        throw std::logic_error("Multiracial w/o ZWJ?");
    }
    if (nZwj > 0) {
        if (nPersons < 2) {
            // Here nSkins is 0 or 1, so skin is true exactly when one skin tone is present.
            const bool skin = nSkins % 2 != 0;
            // n > 3 requires at least one character before the ZWJ, U+27A1, U+FE0F tail.
            if (n > 3 && seq.ends_with(U"\u200D\u27A1\uFE0F"))
                return {EmojiClass::RIGHTWARD, skin};
            if (nHair > 0)
                return {EmojiClass::HAIR, skin};
            // A gender sign with one person counts as OTHER_ZWJ. With no person it counts as
            // GENDERED.
            if (nGenders > 0)
                return {nPersons == 1 ? EmojiClass::OTHER_ZWJ : EmojiClass::GENDERED, skin};
            if (nPersons == 1)
                return {EmojiClass::PERSON, skin};
            if (nColours > 0)
                return {EmojiClass::COLOURED, skin};
            return {EmojiClass::OTHER_ZWJ, skin};
        }
        // N persons need at least N-1 ZWJs between them.
        if (nZwj + 1 < nPersons)
            throw std::logic_error("Multi-person emoji should have emough ZWJs");
        if (nSkins > 0)
            throw std::logic_error("Couples/families are either mutiracial or neutral");
        return {EmojiClass::FAMILY, false};
    }
    // Without a ZWJ, the only longer shape accepted is a black flag ended by the cancel tag.
    if (nSkins > 0)
        throw std::logic_error("Strange non-ZWJ sequence with skintone?");
    if (seq.front() == BLACK_FLAG && seq.back() == CANCEL_TAG)
        return {EmojiClass::TAG_FLAG, false};
    throw std::logic_error("Unknown non-ZWJ sequence");
}

// The order matters: blocksByCode16 must be filled before characters look up their block, and
// script versions must be final before the per-version split. cpsByCode must be complete before
// the icons are checked, and per-version counts must exist before the running totals.
void uc::detail::completeData(const DataTables& t)
{
    // Lookup arrays; a row's range is checked before anything is written for it.
    std::fill(t.blocksByCode16.begin(), t.blocksByCode16.end(), int16_t(-1));
    for (size_t i = 0; i < t.blocks.size(); ++i) {
        const auto& b = t.blocks[i];
        if (b.startingCp > MAX_CP || b.endingCp > MAX_CP || b.endingCp < b.startingCp)
            throw std::logic_error("Block with a strange plane leaked into data!");
        // Each entry covers 16 code points (j = cp >> 4), so block 0400–04FF fills entries
        // 0x40–0x4F. When two blocks share an entry, the later block wins.
        for (auto j = b.startingCp >> 4; j <= b.endingCp >> 4; ++j)
            t.blocksByCode16[j] = int16_t(i);
    }
    // Clears only what an earlier run left: the untouched pages of the zero-initialised table
    // are then only read, and stay out of resident memory.
    if (!t.isCpsByCodeClear)
        for (auto& p : t.cpsByCode)
            if (p)
                p = nullptr;

    for (const auto& cp : t.cps) {
        const char32_t code = cp.code;
        // A code above 0x10FFFF gets -1 and throws, which also keeps both lookup indexes in range.
        const int iBlock = (code <= MAX_CP) ? t.blocksByCode16[code >> 4] : -1;
        if (iBlock < 0)
            throw std::logic_error("[completeData] Character " + hex(code) +
                                   " is outside every block");
        ++t.bidiClasses[ix(cp.ecBidiClass)].nChars;
        ++t.categories[ix(cp.ecCategory)].nChars;
        ++t.breakClasses[ix(cp.breakClass)].nChars;
        auto& script = t.scripts[ix(cp.ecScript)];
        ++script.nChars;
        if (script.specialKind == Script::SPECIAL_EGYP) {
            if (cp.special1 >= t.egypByReliability.size())
                throw std::logic_error("[completeData] Character " + hex(code) +
                                       " has a bad reliability class");
            ++t.egypByReliability[cp.special1];
        }
        // A script's version becomes the earliest among its characters. Its plane is the plane of
        // the first character met.
        script.ecVersion = std::min(script.ecVersion, cp.ecVersion);
        if (script.plane < 0)
            script.plane = code >> 16;

        auto& block = t.blocks[iBlock];
        // First and last follow the order of t.cps.
        if (!block.firstAllocated)
            block.firstAllocated = &cp;
        block.lastAllocated = &cp;
        ++block.nChars;
        block.ecVersion = std::min(block.ecVersion, cp.ecVersion);
        block.ecLastVersion = std::max(block.ecLastVersion, cp.ecVersion);
        // A duplicate code overwrites the earlier pointer.
        t.cpsByCode[code] = &cp;
    }

    // Set after the minimum over characters so that it overrides that minimum, and before the next
    // loop compares script versions.
    t.scripts[ix(EcScript::Copt)].ecVersion = COPTIC_FIRST_VERSION;

    for (const auto& cp : t.cps) {
        auto& stats = t.versions[ix(cp.ecVersion)].stats;
        switch (cp.ecScript) {
        case EcScript::Hani:
            ++stats.nNewHani;
            break;
        case EcScript::Zyyy:
        case EcScript::Zinh:
            if (cp.ecCategory == EcCategory::Cf)
                ++stats.nNewFormat;
            else
                ++stats.nNewOtherCommon;
            break;
        default:
            // A character counts toward new scripts when its script first appeared in the same
            // version, otherwise toward old scripts.
            if (t.scripts[ix(cp.ecScript)].ecVersion == cp.ecVersion)
                ++stats.nNewScripts;
            else
                ++stats.nNewOldScripts;
        }
    }

    for (auto& block : t.blocks) {
        // Every block must hold at least one character. This also makes the icon checks
        // meaningful.
        if (!block.firstAllocated || !block.lastAllocated)
            throw std::logic_error("Block w/o chars leaked into data!");
        auto& plane = t.planeInfo[block.startingCp >> 16];
        // nCps counts the whole range (0400–04FF adds 256), while nRecords counts only the
        // characters that have records.
        plane.nCps += block.endingCp + 1 - block.startingCp;
        plane.nRecords += block.nChars;

        const auto& icon = block.synthIcon;
        if (!icon.flags.have(Ifg::MISSING_CONTINENT)) {
            checkIcon(block, icon.subj, t.cpsByCode);
            if (icon.subj2 != 0)
                checkIcon(block, icon.subj2, t.cpsByCode);
        }
        // A continent mismatch is only printed, so it does not stop loading.
        if (!icon.flags.have(Ifg::NO_CONTINENT_CHECK) &&
            icon.ecContinent != t.scripts[ix(block.ecScript)].ecContinent) {
            std::string line = "Continent mismatch: " + toStd(block.name) + "\n";
            fputs(line.c_str(), stdout);
        }

        // Only a key with subKey 0 chooses a main block. It takes the block of the script itself
        // unless that script is Zyyy, or any block when the key script is KEY_ONLY.
        if (block.alphaKey.subKey == 0) {
            auto& keyScript = t.scripts[ix(block.alphaKey.ecScript)];
            if (block.ecScript != EcScript::Zyyy && block.ecScript == block.alphaKey.ecScript)
                keyScript.mainBlock = &block;
            else if (keyScript.flags.have(Sfg::KEY_ONLY))
                keyScript.mainBlock = &block;
        }

        ++t.versions[ix(block.ecVersion)].stats.nNewBlocks;
        // The resize version records whether a block grew or shrank, by comparing oldEndingCp with
        // the current end.
        if (block.ecResizeVersion != EcVersion::NONE) {
            auto& stats = t.versions[ix(block.ecResizeVersion)].stats;
            if (block.oldEndingCp < block.endingCp)
                stats.blockGrew = 1;
            else
                stats.blockShrank = 1;
        }
    }

    // Index 0 is left without ecSelf.
    for (size_t i = 1; i < t.versions.size(); ++i)
        t.versions[i].stats.ecSelf = EcVersion(i);

    // The walk starts at row 1, so row 0 is never counted, and a table holding only row 0 is
    // skipped.
    if (t.libNodes.size() > 1)
        EmojiWalker(t).count(1);

    for (const auto& script : t.scripts) {
        // A script without characters (possible only in tables other than ours) is new nowhere
        if (!script.flags.have(Sfg::NOT_NEW) && ix(script.ecVersion) < t.versions.size())
            ++t.versions[ix(script.ecVersion)].stats.nNewScriptsCount;
    }

    // This count is folded into nTotal of V_1_1 only, because nRemovedLater is not carried
    // forward.
    t.versions[ix(EcVersion::V_1_1)].stats.nRemovedLater = REMOVED_IN_1_1;

    // Totals accumulate in table order. If one version adds 10 characters and the next adds 5,
    // their nTotal values are 10 and 15, plus only their own nRemovedLater.
    int nCps = 0, nScripts = 0, nColoured = 0, nEmoji = 0;
    for (auto& v : t.versions) {
        auto& s = v.stats;
        nCps += s.nNewHani + s.nNewScripts + s.nNewOldScripts + s.nNewFormat + s.nNewOtherCommon;
        s.nTotal = nCps + s.nRemovedLater;
        nScripts += s.nNewScriptsCount;
        s.nScriptsTotal = nScripts;
        nColoured += s.emoji.nColoured[0] + s.emoji.nColoured[1];
        s.nColouredTotal = nColoured;
        nEmoji += emojiTotal(s.emoji);
        s.nEmojiTotal = nEmoji;
    }
}

uc::detail::DataTables uc::detail::programTables()
{
    return {
        .cps = std::span(cpInfo, N_CPS),
        .blocks = blocks,
        .scripts = scriptInfo,
        .versions = versionInfo,
        .categories = categoryInfo,
        .bidiClasses = bidiClassInfo,
        .breakClasses = breakInfo,
        .libNodes = libNodes,
        .blocksByCode16 = blocksByCode16,
        .cpsByCode = cpsByCode,
        .planeInfo = planeInfo,
        .egypByReliability = egypByReliability,
    };
}

void uc::completeData()
{
    // The first call finds the static cpsByCode still zero, so completeData skips clearing it.
    // Later calls clear it.
    static bool isStarted = false;
    auto tables = detail::programTables();
    tables.isCpsByCodeClear = !isStarted; // a zero-initialised static table
    isStarted = true;
    detail::completeData(tables);
}
