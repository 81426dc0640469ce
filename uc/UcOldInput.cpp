/*
 * Lookups for old computers and old input methods. Old computers are found in the info table by
 * key, and their names come from the table or the dictionary. Per-code-point computer bits come
 * from sorted spans of bit arrays. cpInputMethods collects every way to type a code point into one
 * InputMethods: DOS and Windows Alt codes through one-byte code pages, and Velmar keys from a
 * table sorted by code point.
 */
#include "uc/UcOldInput.h"

#include <cstdio>

#include "loc/LocDic.h"

namespace uc {

namespace old {

const std::string_view countryInfo[8]{"DD", "EU", "FR", "GB", "JP", "SU", "US", "USHK"};
const std::string_view typeInfo[7]{"Home", "Desk", "Adv", "Term", "TermSvc", "Info", "Prog"};
const std::string_view graphicsInfo[5]{"", "No", "Lim", "Later", "Yes"};
const std::string_view colorInfo[5]{"", "Bw", "Later", "Dis", "Yes"};
const std::string_view salesInfo[8]{"", "10k", "30k", "100k", "300k", "1M", "3M", "10M"};
const std::string_view charTypeInfo[14]{"Typ", "Arr", "Mat", "Alp", "Dig", "Lin", "Blk",
                                        "Sha", "Con", "Gam", "Mul", "Eng", "Img", "UI"};

std::span<const Info> allInfo()
{
    return info;
}

// Linear scan that returns the first entry with an equal key, or null when none matches.
const Info* findComp(std::string_view key)
{
    for (auto& v : info) {
        if (v.key == key)
            return &v;
    }
    return nullptr;
}

std::u8string Info::locName() const
{
    if (!shortName.empty())
        return std::u8string(shortName);
    // "OldComp." plus ".Name" plus the terminator take 14 of the 40 bytes, so keys up to 26
    // characters fit; snprintf truncates longer ones.
    char buf[40];
    snprintf(buf, sizeof(buf), "OldComp.%.*s.Name", int(key.size()), key.data());
    std::u8string r = loc::dic.get(buf).text;
    banBreaking(r);
    return r;
}

std::u8string Info::locLongName() const
{
    if (!longName.empty())
        return std::u8string(longName);
    return locName();
}

} // namespace old

void banBreaking(std::u8string& s)
{
    // Each space becomes a two-byte no-break space, and each slash is followed by a three-byte
    // word joiner, so a line never breaks inside the name; strings with many of them outgrow the
    // reserve.
    std::u8string r;
    r.reserve(s.size() + 8);
    for (auto c : s) {
        switch (c) {
        case u8' ':
            r.append(u8"\u00A0");
            break;
        case u8'/':
            r.append(u8"/\u2060");
            break;
        default:
            r.push_back(c);
        }
    }
    s = std::move(r);
}

std::span<const OldCompSpan> allOldCompSpans()
{
    return {oldCompSpans, nOldCompSpans};
}

Flags<OldComp> cpOldComps(char32_t c)
{
    auto spans = allOldCompSpans();
    // The last span whose first code point is not above c
    auto it = std::upper_bound(spans.begin(), spans.end(), c,
                               [](char32_t x, const OldCompSpan& s) { return x < s.firstCp; });
    // upper_bound finds the first span starting above c, and begin means c lies before every span.
    // For example, with firstCp 0x2500, count 0x80 and c = 0x2590, the offset 0x90 is not below
    // 0x80, so the result is empty.
    if (it == spans.begin())
        return {};
    --it;
    if (c - it->firstCp >= it->count)
        return {};
    return Flags<OldComp>(it->bits[c - it->firstCp]);
}

namespace {

const OneByteInfo DOS_INFO[N_DOS_LANGS]{
    {"us", &cmap::cp437, "Input.L.DosEn"}, {"we", &cmap::cp850, "Input.L.DosWe"},
    {"ru", &cmap::cp866, "Input.L.DosRu"}, {"el", &cmap::cp737, "Input.L.El"},
    {"tr", &cmap::cp857, "Input.L.WinTr"}, {"sr", &cmap::cp855, "Input.L.DosSr"},
};

const OneByteInfo WIN_INFO[N_WIN_LANGS]{
    {"en", &cmap::cp1252, "Input.L.WinEn"}, {"ce", &cmap::cp1250, "Input.L.WinCe"},
    {"ru", &cmap::cp1251, "Input.L.WinRu"}, {"el", &cmap::cp1253, "Input.L.El"},
    {"tr", &cmap::cp1254, "Input.L.WinTr"}, {"lt", &cmap::cp1257, "Input.L.WinLt"},
    {"he", &cmap::cp1255, "Input.L.He"},
};

} // namespace

const OneByteInfo& oneByteInfo(DosLang lang)
{
    return DOS_INFO[static_cast<size_t>(lang)];
}

const OneByteInfo& oneByteInfo(WinLang lang)
{
    return WIN_INFO[static_cast<size_t>(lang)];
}

char16_t dosAltDecode(const OneByteInfo& page, unsigned char b)
{
    // High bytes try the language page first; low bytes, and high bytes the page leaves unmapped,
    // fall back to dosCommon.
    if (b >= 0x80) {
        if (auto c = page.cmap->revQuery(b))
            return c;
    }
    return cmap::dosCommon.revQuery(b);
}

char16_t winAltDecode(const OneByteInfo& page, unsigned char b)
{
    return page.cmap->revQuery(b);
}

std::span<const VelmarKey> allVelmar()
{
    return {kmVelmar, nVelmar};
}

const InputMethods InputMethods::NONE{};

InputMethods cpInputMethods(char32_t c)
{
    InputMethods r;
    // ASCII gets key hints only for Tab, LF and CR, and never Alt codes.
    if (c <= 0x7E) {
        switch (c) {
        case 0x09:
            r.keys = u8"{{k|Tab}}";
            break;
        case 0x0A:
        case 0x0D:
            r.keys = u8"{{k|Enter}}, {{k|Shift/Ctrl/Alt|Enter}}";
            break;
        default:;
        }
        return r;
    }
    // Alt codes are searched only from U+00A0 to U+FFFF, the range of the char16_t pages.
    if (c < 0xA0 || c > 0xFFFF)
        return r;

    r.dosCommon = cmap::dosCommon.query(c);
    for (size_t i = 0; i < N_DOS_LANGS; ++i) {
        auto& page = *DOS_INFO[i].cmap;
        if (auto b = page.query(c)) {
            r.dos[i] = b;
        } else if (r.dosCommon >= 0x80 && page.revQuery(r.dosCommon) != 0) {
            r.dos[i] = InputMethods::DOS_OTHER;
        }
    }

    for (size_t i = 0; i < N_WIN_LANGS; ++i)
        r.win[i] = WIN_INFO[i].cmap->query(c);
    // When every Windows page gives the same nonzero byte, it is kept once in winCommon and the
    // per-language bytes are cleared.
    if (r.win[0] != 0 &&
        std::all_of(std::begin(r.win), std::end(r.win), [&](uint8_t b) { return b == r.win[0]; })) {
        r.winCommon = r.win[0];
        std::fill(std::begin(r.win), std::end(r.win), 0);
    }

    auto vel = allVelmar();
    // Binary search, which needs kmVelmar sorted by cp; only an exact match fills the Velmar
    // fields.
    auto it = std::lower_bound(vel.begin(), vel.end(), c,
                               [](const VelmarKey& k, char32_t x) { return k.cp < x; });
    if (it != vel.end() && it->cp == c) {
        r.velmarKeys = it->keys;
        r.velmarFlags = it->flags;
    }
    return r;
}

} // namespace uc
