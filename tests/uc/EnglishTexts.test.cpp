// The English language file against the tables: every text the program looks up is there,
// nothing in the description families is left over, articles link only to things that exist,
// and the page texts carry the placeholders their pages fill.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CompletedData.h"
#include "loc/LocDic.h"
#include "loc/LocFmt.h"
#include "loc/LocList.h"
#include "uc/UcCountries.h"
#include "uc/UcLib.h"
#include "uc/UcOldInput.h"
#include "uc/UcTables.h"
#include "uc/uc.h"

namespace {

// The language directory comes from the build's GLYPHARY_LANGUAGES_DIR macro; the tests read its
// English folder both through the loader and as raw lang.ini lines.
const std::filesystem::path ENGLISH = std::filesystem::path(GLYPHARY_LANGUAGES_DIR) / "English";

std::string str(std::u8string_view s)
{
    // Copies UTF-8 code units byte for byte into a plain string, for printing and searching.
    return {s.begin(), s.end()};
}

std::string hex(char32_t c)
{
    char buf[12];
    // Writes at least four uppercase hex digits, as key names use them: 0x41 gives "0041" and
    // 0x1F600 gives "1F600". Twelve bytes leave room for any 32-bit value and the null.
    snprintf(buf, sizeof(buf), "%04X", unsigned(c));
    return buf;
}

struct Entry
{
    std::string key, value;
};

// The file read as the loader reads it (section prefix + key), values kept raw
std::vector<Entry> readIni(const std::filesystem::path& path)
{
    // Lines are read in file order, and every key=value line yields one entry, so duplicate keys
    // stay visible to the caller.
    std::vector<Entry> r;
    std::ifstream in(path, std::ios::binary);
    std::string line, prefix;
    while (std::getline(in, line)) {
        // Drops the carriage return of CRLF files so it does not end up in keys or values.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const auto b = line.find_first_not_of(" \t");
        // Blank lines are skipped, as are lines whose first non-blank character is # or ;.
        if (b == line.npos || line[b] == '#' || line[b] == ';')
            continue;
        if (line[b] == '[') {
            const auto e = line.find_last_not_of(" \t");
            // A header without its closing bracket is skipped but keeps the previous prefix, and
            // keys before any header have no prefix. So "[Prop]" followed by "A = x" gives the key
            // "Prop.A".
            if (line[e] == ']')
                prefix = line.substr(b + 1, e - b - 1) + '.';
            continue;
        }
        const auto eq = line.find('=');
        if (eq == line.npos)
            continue;
        // The key runs from the first non-blank character to the first '=', with trailing blanks
        // trimmed; the value keeps everything after '=', leading spaces included.
        auto key = line.substr(b, eq - b);
        key.erase(key.find_last_not_of(" \t") + 1);
        r.push_back({prefix + key, line.substr(eq + 1)});
    }
    return r;
}

// Keys that the pages build from fixed names, whatever the tables hold
void addFixedKeys(std::set<std::string>& keys)
{
    const char* const fixed[] = {
        "Prop.Head.NChars2",
        "Prop.Head.NoHent3",
        "Prop.Head.Emoji16",
        "Prop.Head.DefIgn",
        "Prop.Head.SuttonNoFill",
        "Prop.Head.Control",
        "Prop.Head.Script",
        "Prop.Head.Block",
        "Prop.Head.Comp",
        "Prop.Head.Empty",
        "Prop.Head.NonChar",
        "Prop.Head.NewBlk",
        "Prop.Head.AffBlk",
        "Prop.Head.EqEm",
        "Prop.Head.Em",
        "Prop.Head.Uc",
        "Prop.Bullet.InTech",
        "Prop.Bullet.EngTech",
        "Prop.Bullet.Range",
        "Prop.Bullet.VerAppear",
        "Prop.Bullet.Extend",
        "Prop.Bullet.Shrunk",
        "Prop.Bullet.NonChars",
        "Prop.Bullet.VerFilled",
        "Prop.Bullet.Empty",
        "Prop.Bullet.Type",
        "Prop.Bullet.Dir",
        "Prop.Bullet.Langs",
        "Prop.Bullet.Appear",
        "Prop.Bullet.Condition",
        "Prop.Bullet.Version",
        "Prop.Bullet.Plane",
        "Prop.Bullet.base",
        "Prop.Bullet.Script",
        "Prop.Bullet.Bidi",
        "Prop.Bullet.Brk",
        "Prop.Bullet.Block",
        "Prop.Bullet.Computers",
        "Prop.Bullet.Html",
        "Prop.Bullet.Utf8",
        "Prop.Bullet.Utf16",
        "Prop.Bullet.Utf32",
        "Prop.Bullet.AllVer",
        "Prop.Bullet.EmojiVer",
        "Prop.Bullet.EmojiVA",
        "Prop.Bullet.EmojiV2",
        "Prop.Bullet.EmojiV",
        "Prop.Bullet.CameAfter",
        "Prop.Deprec.0",
        "Prop.Deprec.1",
        "Prop.Deprec.2",
        "Prop.Deprec.3",
        "Prop.Deprec.4",
        "Prop.Deprec.5",
        "Prop.Deprec.Ins",
        "Prop.Deprec.Ins2",
        "Prop.Input.Bullet",
        "Prop.Input.Sometimes",
        "Prop.Input.Velmar",
        "Prop.Input.Space",
        "Prop.Input.Twice",
        "Prop.Num.Or",
        "Prop.Kx.Bullet",
        "Prop.Kx.Data",
        "Prop.Egyp.Bullet",
        "Prop.Egyp.Ext",
        "Prop.Egyp.Leg",
        "Prop.Egyp.Core",
        "Prop.Egyp.Spec",
        "Prop.Egyp2.Short",
        "Prop.Egyp2.Uni",
        "Prop.Egyp2.Equiv",
        "Prop.Egyp2.Mean",
        "Prop.Egyp2.Ind",
        "Prop.Egyp2.Pron",
        "Prop.Ver.Ext",
        "Prop.Ver.Shr",
        "Version.Bullet.Transient",
        "Version.Bullet.TotalChar",
        "Version.Bullet.NewChar",
        "Version.Bullet.NewCjk",
        "Version.Bullet.NewNew",
        "Version.Bullet.NewEx",
        "Version.Bullet.NewFmt",
        "Version.Bullet.NewSym",
        "Version.Bullet.NewEm",
        "Version.Bullet.NewEm1",
        "Version.Bullet.NewEm1a",
        "Version.Bullet.NewEm1This",
        "Version.Bullet.NewEm1Prev",
        "Version.Bullet.NewEmNot",
        "Version.Bullet.NewNotSkin",
        "Version.Bullet.NewNotFlag",
        "Version.Bullet.NewNotSubdiv",
        "Version.Bullet.NewNotKey",
        "Version.Bullet.NewEmZwj",
        "Version.Bullet.NewZwjMulti",
        "Version.Bullet.NewZwjRight",
        "Version.Bullet.NewZwjFam",
        "Version.Bullet.NewZwjGender",
        "Version.Bullet.NewZwjActivity",
        "Version.Bullet.NewZwjApp",
        "Version.Bullet.NewZwjColor",
        "Version.Bullet.NewZwjOther",
        "Version.Bullet.TotalEm",
        "Version.Bullet.NewSc",
        "Version.Bullet.Disun",
        "Version.Bullet.TotalSc",
        "Version.Bullet.Plus",
        "Input.Head",
        "Input.Somet",
        "Input.Velmar",
        "Input.Word",
        "Input.Alt",
        "Input.Most",
        "Input.Loc",
        "Input.Lay",
        "Brk.Brah",
        "Brk.Hard",
        "Brk.Soft",
        "Brk.See",
        "Brk.Scr",
        "Lib.Misr.Head",
        "Lib.Misr.Family",
        "Lib.Misr.IO",
        "Lib.Misr.NoSym",
        "Lib.Cinfo.Info",
        "Lib.Cinfo.Sta",
        "Lib.Cinfo.Loc",
        "Lib.Cinfo.Pop",
        "Lib.Cinfo.Ori",
        "Lib.Ori.Brk",
        "OldComp.See",
        "OldComp.PropName.Year",
        "OldComp.PropName.Country",
        "OldComp.PropName.Type",
        "OldComp.PropName.Cpu",
        "OldComp.PropName.Memory",
        "OldComp.PropName.Color",
        "OldComp.PropName.Graphics",
        "OldComp.PropName.Chars",
        "OldComp.PropName.Unenc",
        "OldComp.PropName.Sales",
        "OldComp.PropName.Supp",
        "OldComp.Prop.Mem.1",
        "OldComp.Prop.Mem.2",
        "Term.legacy.Subhead",
        "Main.NoFavs",
        "Snip.Albanian",
        "Snip.ArabPres1",
        "Snip.ArabPres2",
        "Snip.GrekCoptUni",
        "TermCat.Ev",
    };
    // All twelve month names are looked up by number, from Common.Mon.1 to Common.Mon.12.
    keys.insert(std::begin(fixed), std::end(fixed));
    for (int month = 1; month <= 12; ++month)
        keys.insert("Common.Mon." + std::to_string(month));
}

// Every key that the program builds from its tables or its fixed names
std::set<std::string> builtKeys()
{
    std::set<std::string> keys;
    addFixedKeys(keys);
    // Joins up to three pieces into one key; empty pieces add nothing, and a wholly empty key is
    // erased at the end.
    auto add = [&](std::string_view a, std::string_view b, std::string_view c = {}) {
        std::string k(a);
        k += b;
        k += c;
        keys.insert(k);
    };
    auto addLang = [&](const uc::LangSpeakers& l, std::span<const std::string_view> places) {
        // Languages without speaker data contribute no phrase or place keys.
        if (l.exponent == uc::LangSpeakers::NO_DATA)
            return;
        add(uc::langstrInfo[l.ecPhrase], "");
        // nPlaces is capped at MAX_PLACES, so a larger count cannot read past the places array.
        for (uint32_t i = 0; i < l.nPlaces && i < uc::LangSpeakers::MAX_PLACES; ++i)
            add("Prop.LangLoc.", l.places[i]);
        for (auto p : places)
            add("Prop.LangLoc.", p);
    };
    for (auto& s : uc::scriptInfo) {
        const std::string p = "Script." + std::string(s.id) + ".";
        // Each script key depends on its flags. There is no Name when KEY_ONLY is set, no Lang
        // when NO_LANGS is set, and no Text when the description comes from the previous script. A
        // Note is added only when the dating asks for a custom note.
        if (!s.flags.have(uc::Sfg::KEY_ONLY))
            add(p, "Name");
        if (!s.flags.have(uc::Sfg::NO_LANGS))
            add(p, "Lang");
        if (s.dating.needsCustomNote())
            add(p, "Note");
        if (!s.flags.have(uc::Sfg::DESC_FROM_PREV))
            add(p, "Text");
        if (s.langs.flags.have(uc::Langfg::NOTE))
            add(p, "LangNote");
        addLang(s.langs, {});
        // Type, direction and life are looked up by enum value in their info tables, whose entries
        // are whole keys.
        add(uc::scriptTypeInfo[int(s.ecType)].locKey, "");
        add(uc::writingDirInfo[int(s.ecDir)], "");
        add(uc::langLifeInfo[int(s.ecLife)], "");
    }
    // Side languages add their speaker keys plus their own list of locations.
    for (auto& l : uc::sideLangInfo)
        addLang(l.speakers, {l.locations, l.nLocations});
    for (auto& b : uc::blocks) {
        // Block keys are named by the starting code point, so a block starting at 0x0370 gives
        // "Block.0370.Name".
        const std::string p = "Block." + hex(b.startingCp) + ".";
        // A stock-named block uses the shared name of the script in its alphaKey instead of a name
        // of its own.
        if (b.flags.have(uc::Bfg::STOCK_NAME))
            add("Block.Stock.", uc::scriptInfo[int(b.alphaKey.ecScript)].id);
        else
            add(p, "Name");
        // Blocks of script Zyyy always need a text; other blocks need one only when
        // HAS_DESCRIPTION is set.
        if (b.ecScript == uc::EcScript::Zyyy || b.flags.have(uc::Bfg::HAS_DESCRIPTION))
            add(p, "Text");
    }
    for (auto& c : uc::categoryInfo) {
        add("CharCat.", c.id, ".Name");
        add("CharCat.", c.id, ".Text");
    }
    for (auto& b : uc::bidiClassInfo) {
        add("Prop.Bidi.", b.id, ".Name");
        add("Prop.Bidi.", b.id, ".Short");
        add("Prop.Bidi.", b.id, ".Text");
    }
    for (auto& b : uc::breakInfo) {
        add("Brk.", b.id, ".Name");
        // A break class with an alias reads the alias's text, so only the alias key is required.
        add("Brk.", b.aliasId.empty() ? b.id : b.aliasId, ".Text");
    }
    for (auto& t : uc::terms) {
        add("Term.", t.key, ".Name");
        // A term that borrows another text requires that key instead of its own Text.
        if (t.borrowedTextKey.empty())
            add("Term.", t.key, ".Text");
        else
            add(t.borrowedTextKey, "");
    }
    for (auto& v : uc::versionInfo) {
        // Only versions with bit 0 of flags set have a text of their own; the same bit picks
        // versions in TextsAgreeWithTheDatabase.
        if (v.flags & 1)
            add("Version.", str(v.link()), ".Text");
    }
    for (auto& n : uc::numTypeInfo)
        add(n.propKey, "");
    for (auto& c : uc::old::allInfo()) {
        const std::string p = "OldComp." + std::string(c.key) + ".";
        // A computer with a short name needs no Name entry.
        if (c.shortName.empty())
            add(p, "Name");
        add(p, "Text");
        if (c.flags.have(uc::old::Ocfg::YEAR_NOTE))
            add(p, "YearNote");
        if (c.flags.have(uc::old::Ocfg::SALES_NOTE))
            add(p, "SalesNote");
        if (c.flags.have(uc::old::Ocfg::MEM_NOTE))
            add(p, "MemNote");
        if (c.flags.have(uc::old::Ocfg::MORE_NOTE))
            add(p, "Unenc");
    }
    // The word tables of the computer page, every row a page can meet
    auto addWords = [&](std::string_view prefix, std::span<const std::string_view> words) {
        for (auto w : words) {
            // Empty rows in these word tables are skipped, so they need no text.
            if (!w.empty())
                add(prefix, w);
        }
    };
    addWords("OldComp.Prop.Country.", uc::old::countryInfo);
    addWords("OldComp.Prop.Type.", uc::old::typeInfo);
    addWords("OldComp.Prop.Graphics.", uc::old::graphicsInfo);
    addWords("OldComp.Prop.Color.", uc::old::colorInfo);
    addWords("OldComp.Prop.Sales.", uc::old::salesInfo);
    addWords("OldComp.Prop.Chars.", uc::old::charTypeInfo);
    for (auto& ch : uc::glyphStyleChannelInfo) {
        if (!ch.id.empty()) {
            add("GlyphVar.", ch.id, ".Name");
            add("GlyphVar.", ch.id, ".Text");
            // The showcase's glyph-style radios, one text per setting
            for (int i = 0; i < ch.nSettings; ++i)
                add("GlyphVar.", ch.id, "." + std::to_string(i));
        }
    }
    for (auto& n : uc::allLibNodes()) {
        if (n.flags.have(uc::Lfg::TRANSLATE))
            add("Lib.Group.", str(n.text));
        if (n.flags.have(uc::Lfg::HAS_TEXT))
            add("Lib.Text.", str(n.text));
        // Only nodes whose misrender bits equal MISRENDER_OWN get a key, made of all their code
        // points in order, for example "Lib.Misr.U+0041+0301".
        if ((n.flags & uc::Lfg::MISRENDER_MASK) == uc::Lfg::MISRENDER_OWN) {
            std::string k = "Lib.Misr.U";
            for (auto c : n.value)
                k += "+" + hex(c);
            // The page builds the key in a 40-byte buffer
            keys.insert(k.substr(0, 39));
        }
    }
    // Scans every code point up to 0x10FFFF; each one flagged MISRENDER needs its own Lib.Misr.U+
    // key.
    for (char32_t c = 0; c < 0x110000; ++c) {
        if (auto cp = uc::cpsByCode[c]; cp && cp->flags.have(uc::Cfg::MISRENDER))
            add("Lib.Misr.U+", hex(c));
    }
    for (auto arr :
         {std::span<const char* const>(cou::typeKeys),
          std::span<const char* const>(cou::originKeys), std::span<const char* const>(cou::popKeys),
          std::span<const char* const>(cou::locKeys)}) {
        for (auto k : arr) {
            // Empty strings in the country key tables are skipped.
            if (*k)
                keys.insert(k);
        }
    }
    for (int i = 0; i < int(uc::N_DOS_LANGS); ++i)
        add(uc::oneByteInfo(uc::DosLang(i)).locKey, "");
    for (int i = 0; i < int(uc::N_WIN_LANGS); ++i)
        add(uc::oneByteInfo(uc::WinLang(i)).locKey, "");
    // Removes the empty key that empty table entries produce, so it is never looked up as missing.
    keys.erase("");
    return keys;
}

// Families of description texts that only the tables' rows build; anything else in them is a typo
bool isTableFamily(std::string_view key)
{
    // A prefix match is enough, so every key under these families, however deeply nested, counts
    // as one the tables must build.
    for (std::string_view p :
         {"Block.", "Script.", "CharCat.", "Prop.Bidi.", "Brk.", "Term.", "Version.", "OldComp.",
          "GlyphVar.", "Lib.Misr.", "Lib.Text.", "Lib.Sta.", "Lib.Loc.", "Lib.Ori.", "Lib.Pop.",
          "Snip.", "Prop.LangLoc."}) {
        if (key.starts_with(p))
            return true;
    }
    return false;
}

class EnglishTexts : public CompletedData
{
protected:
    void SetUp() override
    {
        // The shared completion runs first. Then English is parsed and fully loaded, and parts of
        // it are handed to finishTranslation before any test reads the tables' localised texts.
        CompletedData::SetUp();
        ASSERT_TRUE(loc::parseLang(fLang, ENGLISH));
        fLang.forceLoad();
        uc::finishTranslation(fLang.alphaSort, fLang.engTerms, fLang.ellipsis.blocks,
                              fLang.alphaFixup);
    }
    // Unloading keeps the dictionary loaded here from carrying over into the next test.
    void TearDown() override { fLang.unload(); }

    loc::Lang fLang;
};

TEST_F(EnglishTexts, EveryBuiltKeyIsThereAndNoneIsLeftOver)
{
    const auto built = builtKeys();
    for (auto& k : built)
        EXPECT_NE(loc::dic.getIf(k), nullptr) << "missing: " << k;

    std::set<std::string> seen;
    for (auto& e : readIni(ENGLISH / "lang.ini")) {
        // insert returns false for a key already seen, which reports the duplicate with its
        // section prefix.
        EXPECT_TRUE(seen.insert(e.key).second) << "given twice: " << e.key;
        if (isTableFamily(e.key)) {
            // Only table families are checked for leftovers; keys outside those families need not
            // be built.
            EXPECT_TRUE(built.contains(e.key)) << "nothing builds: " << e.key;
        }
    }
}

// What a link target must name for its scheme; schemes outside the list are not written by hand
bool linkResolves(std::string_view target)
{
    // A target without a colon has no scheme and never resolves.
    const auto colon = target.find(':');
    if (colon == target.npos)
        return false;
    const auto scheme = target.substr(0, colon);
    const auto rest = target.substr(colon + 1);
    // The whole rest in hexadecimal, else past the last code point
    auto code = [&]() -> char32_t {
        char32_t c = 0;
        for (char x : rest) {
            const int d = (x >= '0' && x <= '9')   ? x - '0'
                          : (x >= 'A' && x <= 'F') ? x - 'A' + 10
                          : (x >= 'a' && x <= 'f') ? x - 'a' + 10
                                                   : -1;
            if (d < 0 || c > 0x10FFFF)
                return 0x110000;
            c = c * 16 + char32_t(d);
        }
        return (rest.empty() || c > 0x10FFFF) ? 0x110000 : c;
    };
    if (scheme == "ps")
        return uc::findScript(rest);
    if (scheme == "pt")
        return uc::findTerm(rest);
    if (scheme == "pca")
        return uc::findCategory(rest);
    if (scheme == "pl")
        return uc::findBreakInfo(rest);
    if (scheme == "po")
        return uc::old::findComp(rest);
    if (scheme == "pv")
        return uc::findVersion(rest);
    if (scheme == "pb") {
        // Bidi class ids are matched by a linear scan of bidiClassInfo.
        for (auto& b : uc::bidiClassInfo) {
            if (b.id == rest)
                return true;
        }
        return false;
    }
    // pk accepts any code point inside a block, while pc and pu need a code point that has its own
    // entry.
    if (scheme == "pk")
        return code() < 0x110000 && uc::blockOf(code());
    if (scheme == "pc" || scheme == "pu")
        return code() < 0x110000 && uc::cpsByCode[code()];
    return false;
}

TEST_F(EnglishTexts, LinksAndTemplatesOfTextsResolve)
{
    const std::set<std::string_view> templates{
        "%",        "_",         "DuplCats",  "LegacyComps", "LineBreakTypes",
        "aencl",    "approx14",  "em",        "fontface",    "funky",
        "h",        "hcore",     "hlegacy",   "hspecial",    "hextended",
        "k",        "kb",        "n",         "nchars",      "nemoji",
        "ncolor",   "noto",      "nspk",      "nspk1",       "plane%",
        "sm",       "smb",       "smfunky",   "smtable",     "smtaml",
        "t",        "version",   "vleft16",   "vdeprec15",   "vkhmer",
        "vtrap",    "warn",      "yantarc",   "ypembrok",    "yvesku",
        "Albanian", "ArabPres1", "ArabPres2", "GrekCoptUni"};
    for (auto& e : readIni(ENGLISH / "lang.ini")) {
        std::string_view v = e.value;
        // Each [[ link is read up to the first | or ], so "[[ps:Latn|Latin]]" yields the target
        // "ps:Latn".
        for (auto p = v.find("[["); p != v.npos; p = v.find("[[", p + 2)) {
            const auto end = v.find_first_of("|]", p + 2);
            ASSERT_NE(end, v.npos) << e.key;
            const auto target = v.substr(p + 2, end - p - 2);
            EXPECT_TRUE(linkResolves(target)) << e.key << ": " << target;
        }
        for (auto p = v.find("{{"); p != v.npos; p = v.find("{{", p + 2)) {
            // Skips all opening braces, so both {{name}} and {{{{name}}}} yield the same name.
            auto start = v.find_first_not_of('{', p);
            const auto end = v.find_first_of("|}", start);
            ASSERT_NE(end, v.npos) << e.key;
            const auto name = v.substr(start, end - start);
            EXPECT_TRUE(templates.contains(name)) << e.key << ": {{" << name;
            // The next search starts at p + 2, which equals end, so the scan resumes right after
            // the name just read.
            p = end - 2;
        }
        // Applies to the .Text keys of table families and to every Snip key; each digit from 1 to
        // 9 is checked right after an opening brace.
        if (isTableFamily(e.key) && (e.key.ends_with(".Text") || e.key.starts_with("Snip."))) {
            // Articles are not formatted: a placeholder would show as it stands
            for (char d = '1'; d <= '9'; ++d)
                EXPECT_EQ(v.find(std::string{'{', d}), v.npos) << e.key;
        }
    }
}

// How a page inserts a text: formatted and then...
enum class Form
{
    HTML,  // ...inserted as it stands: anchors allowed, wiki markup would show
    PLAIN, // ...escaped: neither markup nor HTML
    WIKI,  // ...rendered as wiki markup: templates must survive formatting
};

TEST_F(EnglishTexts, PageTextsCarryTheirPlaceholders)
{
    // s = text argument, n = number argument (chooses the plural form)
    struct Row
    {
        const char* key;
        const char* args;
        Form form;
    };
    const Row rows[] = {
        {"Prop.Head.NChars2", "sn", Form::HTML},
        {"Prop.Head.NoHent3", "sns", Form::HTML},
        {"Prop.Head.Emoji16", "ss", Form::HTML},
        {"Prop.Head.EqEm", "s", Form::HTML},
        {"Prop.Head.Em", "s", Form::HTML},
        {"Prop.Head.Uc", "s", Form::HTML},
        {"Prop.Bullet.EmojiVA", "s", Form::HTML},
        {"Prop.Bullet.EmojiV2", "s", Form::HTML},
        {"Prop.Bullet.EmojiV", "s", Form::HTML},
        {"Prop.Bullet.CameAfter", "s", Form::HTML},
        {"Prop.Deprec.0", "s", Form::HTML},
        {"Prop.Deprec.1", "s", Form::HTML},
        {"Prop.Deprec.2", "s", Form::HTML},
        {"Prop.Deprec.3", "s", Form::HTML},
        {"Prop.Deprec.4", "s", Form::HTML},
        {"Prop.Deprec.5", "s", Form::HTML},
        {"Prop.Deprec.Ins", "ss", Form::HTML},
        {"Prop.Deprec.Ins2", "sss", Form::HTML},
        {"Prop.Input.Sometimes", "s", Form::WIKI},
        {"Prop.Input.Twice", "s", Form::HTML},
        {"Prop.Num.Or", "ss", Form::HTML},
        {"Prop.Kx.Data", "ssn", Form::HTML},
        {"Prop.Lang.Qty", "ss", Form::PLAIN},
        {"Prop.Lang.QtyNative", "ss", Form::PLAIN},
        {"Prop.Lang.QtyIndia", "ss", Form::PLAIN},
        {"Prop.Lang.QtyTotal", "ss", Form::PLAIN},
        {"Prop.Lang.QtyDecade", "ss", Form::PLAIN},
        {"Prop.Lang.QtyDecadeNative", "ss", Form::PLAIN},
        {"Version.Bullet.Plus", "nn", Form::HTML},
        {"Search.Num.Digit", "s", Form::PLAIN},
        {"Search.Num.SpecDigit", "s", Form::PLAIN},
        {"Search.Num.Number", "s", Form::PLAIN},
        {"Search.Num.CjkRare", "s", Form::PLAIN},
        {"Search.Num.CjkAccount", "s", Form::PLAIN},
        {"Search.Num.CjkZhuang", "s", Form::PLAIN},
        {"Search.Num.CjkVietnamese", "s", Form::PLAIN},
        {"Search.Num.CjkTay", "s", Form::PLAIN},
        {"Search.Num.CjkZhuangTay", "s", Form::PLAIN},
        {"Input.Head", "s", Form::HTML},
        {"Input.Somet", "s", Form::WIKI},
        {"Input.Word", "s", Form::WIKI},
        {"Lib.Misr.Head", "s", Form::WIKI},
        {"Lib.Ori.Brk", "ss", Form::HTML},
        {"Term.legacy.Subhead", "sn", Form::HTML},
        {"OldComp.PropName.Cpu", "n", Form::WIKI},
        {"OldComp.Prop.Mem.1", "n", Form::HTML},
        {"OldComp.Prop.Mem.2", "nn", Form::HTML},
        {"Common.Mon.1", "n", Form::HTML},
        {"Common.Mon.12", "n", Form::HTML},
        {"Block.Stock.Latn", "s", Form::HTML},
        {"TermCat.Ev", "s", Form::HTML},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.key);
        const auto* text = loc::dic.getIf(row.key);
        ASSERT_NE(text, nullptr);
        loc::Fmt<char8_t> f(text->text);
        std::vector<std::string> shown;
        // Arguments are fed in the order that args lists them. Numbers are 700 plus their
        // position, so each one differs and is easy to find in the output.
        for (size_t i = 0; row.args[i]; ++i) {
            if (row.args[i] == 'n') {
                const unsigned n = 700 + unsigned(i);
                f.n(n);
                shown.push_back(std::to_string(n));
            } else {
                // Text arguments are marked @1@, @2@ and so on by position, so a dropped or
                // misplaced placeholder shows up.
                shown.push_back("@" + std::to_string(i + 1) + "@");
                f.ss(std::u8string_view(reinterpret_cast<const char8_t*>(shown.back().data()),
                                        shown.back().size()));
            }
        }
        const auto out = str(f.giveStr());
        for (auto& s : shown)
            EXPECT_NE(out.find(s), out.npos) << "no argument " << s << " in " << out;
        // The first brace must start a double brace, or there must be no brace at all; a single
        // brace left over means a placeholder that was not filled.
        EXPECT_EQ(out.find('{'), out.find("{{")) << "unfilled placeholder: " << out;
        switch (row.form) {
        case Form::PLAIN:
            // Plain texts get escaped, so any markup character or apostrophe would show; none may
            // survive formatting.
            EXPECT_EQ(out.find_first_of("<>[]{}&'"), out.npos) << out;
            break;
        case Form::HTML:
            EXPECT_EQ(out.find("[["), out.npos) << out;
            EXPECT_EQ(out.find("{{"), out.npos) << out;
            EXPECT_EQ(out.find("''"), out.npos) << out;
            break;
        case Form::WIKI: {
            // "{{" in a format string is an escaped brace: a template needs "{{{{"
            size_t opens = 0, closes = 0;
            // Each search steps two characters, so pairs do not overlap: "}}}" counts as one
            // close.
            for (auto p = out.find("{{"); p != out.npos; p = out.find("{{", p + 2))
                ++opens;
            for (auto p = out.find("}}"); p != out.npos; p = out.find("}}", p + 2))
                ++closes;
            // Every template opened in the formatted text must also be closed.
            EXPECT_EQ(opens, closes) << out;
            break;
        }
        }
    }

    // The two anchors of the emoji heading take their attributes from the arguments
    loc::Fmt<char8_t> f(loc::dic.getIf("Prop.Head.Emoji16")->text);
    // Distinct argument texts show which anchor took which argument.
    f.ss(u8"A1");
    f.ss(u8"A2");
    const auto emoji = str(f.giveStr());
    EXPECT_NE(emoji.find("<a A1>"), emoji.npos) << emoji;
    EXPECT_NE(emoji.find("<a A2>"), emoji.npos) << emoji;
}

// What the texts say about the database, where a check can be made without reading them
TEST_F(EnglishTexts, TextsAgreeWithTheDatabase)
{
    const auto ini = readIni(ENGLISH / "lang.ini");
    auto value = [](const char* key) { return str(loc::dic.get(key).text); };
    // Lowercases byte by byte through unsigned char, so bytes above 0x7F never reach tolower as
    // negative values.
    auto lower = [](std::string x) {
        for (auto& c : x)
            c = char(tolower(static_cast<unsigned char>(c)));
        return x;
    };
    for (auto& e : ini) {
        SCOPED_TRACE(e.key);
        const auto& v = e.value;
        // The plane-14 count is rounded up: only a bound is true
        for (auto p = v.find("{{approx14}}"); p != v.npos; p = v.find("{{approx14}}", p + 1))
            EXPECT_TRUE(v.substr(0, p).ends_with("fewer than ")) << v;
        // The program's blocks leave out surrogates and private use, which fill most of the rest
        if (v.find("{{plane%|0}}") != v.npos) {
            // Both words are searched in the lowered value, so their case does not matter.
            EXPECT_NE(lower(v).find("surrogate"), v.npos);
            EXPECT_NE(lower(v).find("private use"), v.npos);
        }
    }

    // Blocks of other scripts than CJK collapse too
    for (auto& b : uc::blocks) {
        // The reference continent is that of the block holding U+4E00. Any collapsible block on
        // another continent means neither expand label may mention CJK.
        if (b.flags.have(uc::Bfg::COLLAPSIBLE) &&
            b.synthIcon.ecContinent != uc::blockOf(0x4E00)->synthIcon.ecContinent) {
            SCOPED_TRACE(str(b.name));
            EXPECT_EQ(value("Expand.0.Label").find("CJK"), std::string::npos);
            EXPECT_EQ(value("Expand.1.Label").find("CJK"), std::string::npos);
        }
    }

    // A version whose characters partly did not last says so
    for (auto& v : uc::versionInfo) {
        // Bit 0 selects versions that own a text, as in builtKeys; of those, only versions with
        // characters removed later must say "transient".
        if (v.stats.nRemovedLater != 0 && (v.flags & 1))
            EXPECT_NE(value(("Version." + str(v.link()) + ".Text").c_str()).find("transient"),
                      std::string::npos)
                << v.techName();
    }

    // A country's population bullet tells something beyond its label
    const auto popLabel = lower(value("Lib.Cinfo.Pop"));
    // Empty key entries are skipped; each remaining text, lowercased, must not contain the
    // lowercased label.
    for (auto k : cou::popKeys) {
        if (*k)
            EXPECT_EQ(lower(value(k)).find(popLabel), std::string::npos) << k;
    }

    // The empty favourites page names the button the user sees: its icon is a heart
    EXPECT_NE(value("Main.NoFavs").find("heart"), std::string::npos);

    // Counts written in articles
    struct Count
    {
        const char* key;
        int n;
    } counts[]{{"Block.2F00.Text", uc::blockOf(0x2F00)->nChars},
               {"Block.4DC0.Text", uc::blockOf(0x4DC0)->nChars}};
    // The count must stand as its own word, so a block of 128 characters needs " 128 " somewhere
    // in its text.
    for (auto& c : counts)
        EXPECT_NE(value(c.key).find(" " + std::to_string(c.n) + " "), std::string::npos) << c.key;
    for (auto& c : uc::categoryInfo) {
        // Any category text that claims a single character must describe a category with exactly
        // one.
        if (str(c.loc.text).find("the only character") != std::string::npos)
            EXPECT_EQ(c.nChars, 1) << c.id;
    }
    const auto& lo = uc::categoryInfo[static_cast<int>(uc::EcCategory::Lo)];
    ASSERT_NE(str(lo.loc.text).find("Most characters"), std::string::npos);
    // The Lo text says most characters are Lo, so twice its count must exceed the fixed total.
    EXPECT_GT(2 * lo.nChars, 172873);
}

TEST_F(EnglishTexts, DatesAgreeWithTheDatabase)
{
    // A version a block text names lies between the block's first and last versions
    for (auto& b : uc::blocks) {
        const auto text = str(b.loc.text);
        // Each "Unicode " is followed by digits and dots, so "Unicode 5.2." gives "5.2" once
        // trailing dots are dropped. A "Unicode " followed by a word gives an empty name and is
        // skipped.
        for (auto p = text.find("Unicode "); p != text.npos; p = text.find("Unicode ", p + 1)) {
            const auto start = p + 8;
            const auto end = text.find_first_not_of("0123456789.", start);
            auto name = text.substr(start, end - start);
            while (name.ends_with('.'))
                name.pop_back();
            if (name.empty())
                continue;
            auto v = uc::findVersion(name);
            ASSERT_NE(v, nullptr) << str(b.name) << ": " << name;
            // The version's index in versionInfo is compared with the block's first and last
            // version enums, so the table order and the enum order must agree.
            const auto i = v - uc::versionInfo;
            EXPECT_GE(i, static_cast<int>(b.ecVersion)) << str(b.name) << ": " << name;
            EXPECT_LE(i, static_cast<int>(b.ecLastVersion)) << str(b.name) << ": " << name;
            // Characters "added in" a version are the block's first ones, unless the text
            // speaks of a share of them
            if (text.substr(0, p).ends_with("added in ") &&
                !text.substr(0, p).ends_with("of them added in ")) {
                EXPECT_EQ(i, static_cast<int>(b.ecVersion)) << str(b.name) << ": " << name;
            }
        }
    }

    // A year in the article of a legacy computer is the year of its table row; notes follow
    // a value, so they are set off from it
    for (auto& c : uc::old::allInfo()) {
        const std::string p = "OldComp." + std::string(c.key) + ".";
        const auto text = str(loc::dic.get(p + "Text").text);
        // Slides a four-character window over the text. A run like "1983" counts as a year only
        // when it starts with 19 or 20, is all digits and has no letter or digit on either side,
        // so "19830" and "A1983" are ignored.
        for (size_t i = 0; i + 4 <= text.size(); ++i) {
            const bool alone =
                (i == 0 || !isalnum(static_cast<unsigned char>(text[i - 1]))) &&
                (i + 4 == text.size() || !isalnum(static_cast<unsigned char>(text[i + 4])));
            if (alone && (text.compare(i, 2, "19") == 0 || text.compare(i, 2, "20") == 0) &&
                std::all_of(text.begin() + i, text.begin() + i + 4,
                            [](char x) { return x >= '0' && x <= '9'; }))
                EXPECT_EQ(text.substr(i, 4), std::to_string(c.year)) << c.key;
        }
        for (const char* note : {"YearNote", "SalesNote", "MemNote"}) {
            // Notes are optional, but each one present must begin with an opening parenthesis.
            if (auto t = loc::dic.getIf(p + note))
                EXPECT_TRUE(str(t->text).starts_with("(")) << p + note;
        }
    }
}

} // namespace
