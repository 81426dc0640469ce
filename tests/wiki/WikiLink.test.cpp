/*
 * Tests parseLink on href strings. describe turns each resulting link into a short text: it finds
 * the concrete Link subclass through a chain of dynamic_casts and prints what that subclass holds.
 * One table test compares those texts, another checks the link class and the identity of history
 * records, and a third checks history headers. All three use CompletedData as their fixture, under
 * the alias HrefParsing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../uc/CompletedData.h"
#include "wiki/WikiLinkImpl.h"

namespace {

using namespace mywiki;

// Gives upper-case hex padded to at least four digits: 0x41 gives "0041" and 0x1F600 gives
// "1F600". Sixteen bytes fit any 32-bit value.
std::string hex(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%04X", static_cast<unsigned>(c));
    return buf;
}

// Matches PopLink<T> or anything derived from it. On a miss, row is set to null, so the caller
// never reads a stale pointer. On a hit, row points into the link, so it is valid only while the
// link lives.
template <class T> bool isPop(const Link* link, const T*& row)
{
    auto p = dynamic_cast<const PopLink<T>*>(link);
    row = p ? &p->row : nullptr;
    return p != nullptr;
}

// Each alternative of the CharField variant is looked up in its table by enum index and printed by
// id. The final else takes every remaining alternative and prints its numeric value as "comps", so
// srq:C=Apple2 expects "comps 2".
std::string describeField(const uc::CharField& field)
{
    return std::visit(
        [](const auto& x) -> std::string {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, uc::Everything>)
                return "all";
            else if constexpr (std::is_same_v<X, uc::NumbersOnly>)
                return "numbers";
            else if constexpr (std::is_same_v<X, uc::EcScript>)
                return "script " + std::string(uc::scriptInfo[int(x)].id);
            else if constexpr (std::is_same_v<X, uc::EcVersion>)
                return "version " + uc::versionInfo[int(x)].techName();
            else if constexpr (std::is_same_v<X, uc::EcCategory>)
                return "cat " + std::string(uc::categoryInfo[int(x)].id);
            else if constexpr (std::is_same_v<X, uc::EcUpCategory>)
                return "upcat " + std::to_string(int(x));
            else if constexpr (std::is_same_v<X, uc::EcBidiClass>)
                return "bidi " + std::string(uc::bidiClassInfo[int(x)].id);
            else if constexpr (std::is_same_v<X, uc::BreakClass>)
                return "break " + std::string(uc::breakInfo[int(x)].id);
            else if constexpr (std::is_same_v<X, uc::EgypReliability>)
                return "egyp " + std::to_string(int(x));
            else if constexpr (std::is_same_v<X, Flags<uc::Cfg>>)
                return "flags " + std::to_string(x.numeric());
            else
                return "comps " + std::to_string(x.numeric());
        },
        field);
}

// What a link is and holds, as one short text; "none" for a rejected href.
std::string describe(const Link* link)
{
    if (!link)
        return "none";
    // A dynamic_cast also matches subclasses, so the first listed type that the link derives from
    // decides the text.
    if (auto p = dynamic_cast<const CopyLink*>(link))
        return "copy " + p->text.toStdString();
    if (auto p = dynamic_cast<const InetLink*>(link))
        return "inet " + p->address.toStdString();
    if (auto p = dynamic_cast<const GotoCpLink*>(link))
        return "goto " + hex(p->cp);
    if (auto p = dynamic_cast<const GotoBlockLink*>(link))
        return "gotoblock " + hex(p->cp);
    if (auto p = dynamic_cast<const GotoLibCpLink*>(link))
        return "gotolib " + hex(p->cp);
    if (dynamic_cast<const BlinkAddCpToFavsLink*>(link))
        return "blink favs";
    if (dynamic_cast<const BlinkRespectLink*>(link))
        return "blink respect";
    if (auto p = dynamic_cast<const CharRequestLink*>(link))
        return "request " + describeField(p->field);
    if (auto p = dynamic_cast<const EmojiRequestLink*>(link)) {
        // NONE stands for no version filter, so "sre:x=1" is expected to describe as "emoji all".
        const auto v = p->field.ecVersion;
        return "emoji " + (v == uc::EcVersion::NONE ? "all" : uc::versionInfo[int(v)].techName());
    }
    if (auto p = dynamic_cast<const SearchDosLink*>(link))
        return "dos " + std::to_string(int(p->lang));
    if (auto p = dynamic_cast<const SearchWinLink*>(link))
        return "win " + std::to_string(int(p->lang));
    if (auto p = dynamic_cast<const PopFontsLink*>(link))
        return "fonts " + hex(p->cp) + "/" + std::to_string(p->writingSystem);
    if (auto p = dynamic_cast<const GoHistoryLink*>(link))
        return "history " + std::to_string(p->index);
    if (auto p = dynamic_cast<const PopCpLink*>(link))
        return "char " + hex(p->cp.code.value());
    if (auto p = dynamic_cast<const PopInputLink*>(link))
        return "input " + hex(p->cp.code.value());
    // Left uninitialised on purpose: isPop writes the pointer on both outcomes before anyone reads
    // it.
    const uc::Block* block;
    if (isPop(link, block))
        return "block " + hex(block->startingCp);
    const uc::Script* script;
    if (isPop(link, script))
        return "script " + std::string(script->id);
    const uc::Term* term;
    if (isPop(link, term))
        return "term " + std::string(term->key);
    const uc::Version* version;
    if (isPop(link, version))
        return "version " + version->techName();
    const uc::old::Info* comp;
    if (isPop(link, comp))
        return "comp " + std::string(comp->key);
    const uc::BreakInfo* brk;
    if (isPop(link, brk))
        return "break " + std::string(brk->id);
    const uc::Category* cat;
    if (isPop(link, cat))
        return "cat " + std::string(cat->id);
    const uc::BidiClass* bidi;
    if (isPop(link, bidi))
        return "bidi " + std::string(bidi->id);
    const uc::GlyphStyleChannel* gs;
    if (isPop(link, gs))
        return "glyphstyle " + std::string(gs->id);
    // "unknown" marks a link that parsed but is of a type none of the checks knows. It is kept
    // apart from "none", which means the href was rejected.
    return "unknown";
}

using HrefParsing = CompletedData;

} // namespace

TEST_F(HrefParsing, Table)
{
    // Rows are grouped by link kind and pair a valid href with near misses. Wrong letter case
    // ("PT:emoji", "pc:alm"), an unknown prefix, a missing side of the colon, or a value past
    // U+10FFFF are all expected to give "none".
    struct Case
    {
        // Passed to parseLink exactly as written, inner and outer spaces included. " pt : emoji "
        // expects a term, so spaces around the prefix and the value are tolerated.
        std::string_view href;
        // The rows expect go-to links to be more lenient than popups. For example, gc:41xyz
        // expects U+0041 while pc:41xyz expects none.
        std::string_view expected;
    } cases[] = {
        // splitting
        {" pt : emoji ", "term emoji"},
        {"pt:", "none"},
        {":emoji", "none"},
        {"pt", "none"},
        {"PT:emoji", "none"},
        {"zz:1", "none"},
        // characters
        {"pc:ALM", "char 061C"},
        {"pu:ZWSP", "char 200B"},
        {"pc:A", "char 000A"},
        {"pc:alm", "none"},
        {"pc:ALMX", "none"},
        {"pc:41xyz", "none"},
        {"pc:110000", "none"},
        {"pc:0378", "none"},
        {"pc:FFFFFFFFF", "none"},
        {"pc:1F600", "char 1F600"},
        {"pin:41", "input 0041"},
        {"pin:0378", "none"},
        // go-to links: rule H reads what it can, U+0000 when nothing
        {"gc:xyz", "goto 0000"},
        {"gc:41xyz", "goto 0041"},
        {"gc:110000", "none"},
        {"gc:FFFFFFFFF", "goto 0000"},
        {"gcb:0410", "gotoblock 0410"},
        {"glc:1F600", "gotolib 1F600"},
        {"gi:respect", "blink respect"},
        {"gi:blinkaddcp", "blink favs"},
        {"gi:Respect", "none"},
        // blocks
        {"pk:0410", "block 0400"},
        {"pk:zz", "block 0000"},
        {"pk:110000", "none"},
        // fonts
        {"pf:65/0", "fonts 0041/0"},
        {"pf:65/33", "fonts 0041/33"},
        {"pf: 65 / 3 /x", "fonts 0041/3"},
        {"pf:x/3", "fonts 0000/3"},
        {"pf:65/34", "none"},
        {"pf:65", "none"},
        {"pf:65//", "none"},
        {"pf:1114112/0", "none"},
        {"pf:1114111/0", "fonts 10FFFF/0"},
        // glyph-style channels and history
        {"pgs:0", "none"},
        {"pgs:4", "none"},
        {"pgs:-1", "none"},
        {"pgs:-", "none"},
        {"pgs:2x", "glyphstyle Vert"},
        {"pgs:1", "glyphstyle Glag"},
        {"pgs:99999999999", "none"},
        {"phi:7abc", "history 7"},
        {"phi:abc", "none"},
        {"phi:4294967296", "none"},
        // tables by id
        {"ps:Latn", "script Latn"},
        {"ps:latn", "none"},
        {"pt:tofu", "term tofu"},
        {"pv:15.1", "version v15.1"},
        {"pv:e13.1", "version e13.1"},
        {"pv:99.0", "none"},
        {"po:Apple2", "comp Apple2"},
        {"po:apple2", "none"},
        {"pl:BK", "break BK"},
        {"pl:bk", "none"},
        {"pca:Lu", "cat Lu"},
        {"pca:LU", "none"},
        {"pb:AL", "bidi AL"},
        {"pb:DIR", "bidi DIR"},
        {"pb:XX", "none"},
        // requests
        {"srq:s=Latn", "request script Latn"},
        {"srq:s=latn", "none"},
        {"srq:C=Nothing", "request all"},
        {"srq:C=Apple2", "request comps 2"},
        {"srq:s=Latn|v=15.0", "none"},
        {"srq:| s=Latn ||", "request script Latn"},
        {"srq:E=2", "request egyp 2"},
        {"srq:E=x", "request all"},
        {"srq:N=1", "request numbers"},
        {"srq:N=2", "request all"},
        {"srq:b=AL", "request bidi AL"},
        {"srq:c=Lu", "request cat Lu"},
        {"srq:c=Xx", "none"},
        {"srq:f=32", "request flags 32"},
        {"srq:f=x", "none"},
        {"srq:l=ZWJ", "request break ZWJ"},
        {"srq:u=N", "request upcat 4"},
        {"srq:u=NN", "none"},
        {"srq:v=15.0", "request version v15.0"},
        {"srq:v=1", "none"},
        {"srq:x=1", "none"},
        {"srq:s=", "none"},
        {"srq:ss=Latn", "none"},
        {"srq:=Latn", "none"},
        {"sre:v=e13.1|x=1", "emoji e13.1"},
        {"sre:x=1", "emoji all"},
        {"sre:v=e13.1|v=15.0", "emoji v15.0"},
        {"sre:v", "none"},
        {"sre:|", "none"},
        {"sre:v=e99", "none"},
        {"sre:v=e13.1|y", "none"},
        {"srd:us", "dos 0"},
        {"srd:sr", "dos 5"},
        {"srd:en", "none"},
        {"srw:en", "win 0"},
        {"srw:he", "win 6"},
        {"srw:us", "none"},
        // copying and the web
        {"c: abc ", "copy abc"},
        {"c:a:b", "copy a:b"},
        {"https:  //example.com/x", "inet https://example.com/x"},
        {"http://example.com", "inet http://example.com"},
        {"HTTPS://example.com", "none"},
        {"file:///etc/passwd", "none"},
        {"javascript:alert(1)", "none"},
    };
    // The href is streamed into each failure message, so a failing row names itself. The loop
    // continues through every case, using EXPECT rather than ASSERT.
    for (const auto& c : cases) {
        // The returned owner keeps the link alive until the end of the iteration, which covers the
        // raw pointer that describe receives.
        auto link = parseLink(c.href);
        EXPECT_EQ(describe(link.get()), c.expected) << c.href;
    }
}

// The rows expect search requests (srq, sre) and gi links to count as GOTO. The DOS search (srd),
// fonts (pf) and history (phi) links are expected to count as POPUP.
TEST_F(HrefParsing, ClassesAndIdentities)
{
    struct Case
    {
        std::string_view href;
        LinkClass clazz;
    } cases[] = {
        {"c:x", LinkClass::COPY},         {"https://x", LinkClass::INTERNET},
        {"gc:41", LinkClass::GOTO},       {"srq:s=Latn", LinkClass::GOTO},
        {"sre:v=e13.1", LinkClass::GOTO}, {"gi:respect", LinkClass::GOTO},
        {"srd:us", LinkClass::POPUP},     {"pf:65/0", LinkClass::POPUP},
        {"phi:1", LinkClass::POPUP},      {"pc:41", LinkClass::POPUP},
        {"pt:tofu", LinkClass::POPUP},    {"pgs:1", LinkClass::POPUP},
    };
    for (const auto& c : cases) {
        auto link = parseLink(c.href);
        // ASSERT stops the test on a null link, because the next line dereferences it.
        ASSERT_TRUE(link) << c.href;
        EXPECT_EQ(link->clazz(), c.clazz) << c.href;
    }

    // History links: separate objects of the same record are one history entry; the input
    // popup of a character is another entry than its card.
    auto obj = [](std::string_view href) {
        auto link = parseLink(href);
        auto h = dynamic_cast<const HistoryLink*>(link.get());
        EXPECT_TRUE(h) << href;
        // The link is freed when the lambda returns, and only the obj() pointer outlives it. Equal
        // pointers therefore mean that both hrefs name the same record.
        return h ? h->obj() : nullptr;
    };
    EXPECT_EQ(obj("pc:41"), obj("pu:0041"));
    EXPECT_EQ(obj("pt:tofu"), obj(" pt:tofu"));
    // 0x41 and 0x7F both fall in the block the Headers test shows as starting at 0000, so both
    // hrefs reach one record.
    EXPECT_EQ(obj("pk:41"), obj("pk:7F"));
    // The same code point through pin and pc must give different history entries, while two
    // spellings of one pin href must match.
    EXPECT_NE(obj("pin:41"), obj("pc:41"));
    EXPECT_EQ(obj("pin:41"), obj("pin:0041"));
    EXPECT_NE(obj("pc:41"), obj("pc:42"));
}

TEST_F(HrefParsing, Headers)
{
    auto header = [](std::string_view href) {
        auto link = parseLink(href);
        auto h = dynamic_cast<const HistoryLink*>(link.get());
        if (!h)
            return std::string("not a history link");
        auto s = h->header();
        // The header is copied through its iterators, so whatever character range header() returns
        // can be compared with a std::string literal.
        return std::string(s.begin(), s.end());
    };
    EXPECT_EQ(header("pc:E9"), "U+00E9");
    EXPECT_EQ(header("pc:1F600"), "U+1F600");
    EXPECT_EQ(header("pl:BK"), "[Brk.BK.Name]");
    EXPECT_EQ(header("pgs:3"), "[GlyphVar.Arab.Name]");
    EXPECT_EQ(header("pv:15.1"), "15.1");
    // Only the first five characters are pinned: the block's starting code in hex and a space.
    EXPECT_EQ(header("pk:41").substr(0, 5), "0000 ");
}
