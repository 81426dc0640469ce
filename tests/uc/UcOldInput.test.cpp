/*
 * Checks the legacy input data. cpInputMethods reports, per code point, its keyboard keys, Windows
 * and DOS Alt-code bytes and Velmar keys. dosAltDecode and winAltDecode map a byte back through
 * one code page's table, and every page table is checked to round-trip. The OldComp tests cover
 * which old computers have a code point, how the spans are laid out, how computers are found by
 * key, and banBreaking.
 */
#include "uc/UcOldInput.h"

#include <gtest/gtest.h>

namespace {

using uc::DosLang;
using uc::WinLang;

TEST(OldInput, KeysAndNothing)
{
    auto tab = uc::cpInputMethods(0x09);
    EXPECT_EQ(tab.keys, u8"{{k|Tab}}");
    // With the keys cleared the result equals NONE, so Tab has no other input method.
    tab.keys = {};
    EXPECT_EQ(tab, uc::InputMethods::NONE);
    EXPECT_EQ(uc::cpInputMethods(0x0D).keys, u8"{{k|Enter}}, {{k|Shift/Ctrl/Alt|Enter}}");
    // Plain ASCII, DEL, the last C1 control and an emoji get no input entry at all.
    for (char32_t c : {0x41, 0x7F, 0x9F, 0x1F600})
        EXPECT_EQ(uc::cpInputMethods(c), uc::InputMethods::NONE) << std::hex << unsigned(c);
}

TEST(OldInput, WindowsBytes)
{
    auto copyright = uc::cpInputMethods(0xA9);
    // A byte shared by every Windows page goes into winCommon, and then every per-page byte stays
    // zero.
    EXPECT_EQ(copyright.winCommon, 0xA9);
    for (auto b : copyright.win)
        EXPECT_EQ(b, 0);

    auto euro = uc::cpInputMethods(0x20AC);
    EXPECT_EQ(euro.winCommon, 0);
    // Otherwise each Windows page holds its own byte in language order, with 0 where the page
    // lacks the character.
    const uint8_t euroBytes[]{0x80, 0x80, 0x88, 0x80, 0x80, 0x80, 0x80};
    EXPECT_TRUE(std::equal(std::begin(euro.win), std::end(euro.win), euroBytes));

    auto eAcute = uc::cpInputMethods(0xE9);
    EXPECT_EQ(eAcute.winCommon, 0);
    const uint8_t eBytes[]{0xE9, 0xE9, 0, 0, 0xE9, 0xE9, 0};
    EXPECT_TRUE(std::equal(std::begin(eAcute.win), std::end(eAcute.win), eBytes));
}

TEST(OldInput, DosBytes)
{
    // Box drawing: every DOS page has it at B5 except the Western one, which has a letter there
    auto box = uc::cpInputMethods(0x2561);
    // The common DOS byte is B5. The Western page, where B5 is something else, is marked
    // DOS_OTHER, and pages that agree keep 0.
    EXPECT_EQ(box.dosCommon, 0xB5);
    EXPECT_EQ(box.dos[size_t(DosLang::WE)], uc::InputMethods::DOS_OTHER);
    EXPECT_EQ(box.dos[size_t(DosLang::RU)], 0);

    auto cCedilla = uc::cpInputMethods(0xC7);
    // With no common byte, each page carries its own: 0x80 in EN and TR, and nothing in RU.
    EXPECT_EQ(cCedilla.dosCommon, 0);
    EXPECT_EQ(cCedilla.dos[size_t(DosLang::EN)], 0x80);
    EXPECT_EQ(cCedilla.dos[size_t(DosLang::TR)], 0x80);
    EXPECT_EQ(cCedilla.dos[size_t(DosLang::RU)], 0);

    // Bytes as low as 1 and as high as 0xFF are stored as common bytes like any other.
    EXPECT_EQ(uc::cpInputMethods(0x263A).dosCommon, 1);
    EXPECT_EQ(uc::cpInputMethods(0xA0).dosCommon, 0xFF);
}

TEST(OldInput, AltDecode)
{
    // These bytes decode alike on every DOS page: 1, 0x7F and 0xB0 give symbols, while 0x41 gives
    // 0.
    for (size_t i = 0; i < uc::N_DOS_LANGS; ++i) {
        auto& page = uc::oneByteInfo(DosLang(i));
        EXPECT_EQ(uc::dosAltDecode(page, 1), u'\u263A') << page.code;
        EXPECT_EQ(uc::dosAltDecode(page, 0x7F), u'\u2302') << page.code;
        EXPECT_EQ(uc::dosAltDecode(page, 0x41), 0) << page.code;
        EXPECT_EQ(uc::dosAltDecode(page, 0xB0), u'\u2591') << page.code;
    }
    // At 0x80 and 0xB5 the pages differ; WE has a letter at B5 where EN has the box-drawing piece,
    // which is the DOS_OTHER case above.
    EXPECT_EQ(uc::dosAltDecode(uc::oneByteInfo(DosLang::EN), 0x80), u'\u00C7');
    EXPECT_EQ(uc::dosAltDecode(uc::oneByteInfo(DosLang::RU), 0x80), u'\u0410');
    EXPECT_EQ(uc::dosAltDecode(uc::oneByteInfo(DosLang::WE), 0xB5), u'\u00C1');
    EXPECT_EQ(uc::dosAltDecode(uc::oneByteInfo(DosLang::EN), 0xB5), u'\u2561');

    // On a Windows page, 0x41 also gives 0, as does a byte the page leaves unassigned.
    EXPECT_EQ(uc::winAltDecode(uc::oneByteInfo(WinLang::EN), 0x41), 0);
    EXPECT_EQ(uc::winAltDecode(uc::oneByteInfo(WinLang::EN), 0x80), u'\u20AC');
    EXPECT_EQ(uc::winAltDecode(uc::oneByteInfo(WinLang::EN), 0x81), 0); // hole in the page
    EXPECT_EQ(uc::winAltDecode(uc::oneByteInfo(WinLang::RU), 0xC0), u'\u0410');
    EXPECT_EQ(uc::winAltDecode(uc::oneByteInfo(WinLang::HE), 0xE0), u'\u05D0');
}

TEST(OldInput, PagesMapBothWays)
{
    auto check = [](const auto& cmap, std::string_view name) {
        size_t n = 0;
        for (unsigned b = 0; b < 256; ++b) {
            // revQuery gives a byte's code point, or 0 when the byte is unmapped. Every mapped
            // byte must come back unchanged through query, and their number must equal count().
            if (auto c = cmap.revQuery(b)) {
                EXPECT_EQ(cmap.query(c), b) << name << " byte " << b;
                ++n;
            }
        }
        EXPECT_EQ(n, cmap.count()) << name;
    };
    for (size_t i = 0; i < uc::N_DOS_LANGS; ++i)
        check(*uc::oneByteInfo(DosLang(i)).cmap, uc::oneByteInfo(DosLang(i)).code);
    for (size_t i = 0; i < uc::N_WIN_LANGS; ++i)
        check(*uc::oneByteInfo(WinLang(i)).cmap, uc::oneByteInfo(WinLang(i)).code);
    // The shared DOS table is checked too, and the fixed counts catch rows added or lost.
    check(uc::cmap::dosCommon, "common");
    EXPECT_EQ(uc::cmap::dosCommon.count(), 82u);
    EXPECT_EQ(uc::cmap::cp866.count(), 78u);
    EXPECT_EQ(uc::cmap::cp1252.count(), 123u);
}

TEST(OldInput, Velmar)
{
    auto aGrave = uc::cpInputMethods(0xC0);
    // velmarKeys packs the first key into the low byte and the second into the next: '~' is 0x7E
    // and 'A' is 0x41, giving 0x417E.
    EXPECT_EQ(aGrave.velmarKeys, '~' | ('A' << 8));
    EXPECT_EQ(aGrave.velmarFlags, 0);
    auto acute = uc::cpInputMethods(0x301);
    // A combining mark is typed through a dead key.
    EXPECT_EQ(acute.velmarFlags, uc::VelmarKey::DEAD_KEY);
    EXPECT_EQ(uc::cpInputMethods(0x2014).velmarKeys, '-');

    auto all = uc::allVelmar();
    EXPECT_TRUE(
        std::is_sorted(all.begin(), all.end(), [](auto& a, auto& b) { return a.cp < b.cp; }));
}

TEST(OldComp, Sets)
{
    EXPECT_TRUE(uc::cpOldComps(0x2500).have(uc::OldComp::IBM));
    EXPECT_TRUE(uc::cpOldComps(0x1FB00).have(uc::OldComp::TELETEXT));
    for (char32_t c : {0x41, 0x9F, 0x2FFFF, 0x10FFFF})
        EXPECT_TRUE(uc::cpOldComps(c).empty()) << std::hex << unsigned(c);

    auto spans = uc::allOldCompSpans();
    ASSERT_FALSE(spans.empty());
    // Spans ascend with at least one uncovered code point between neighbours: each start lies
    // above the previous firstCp + count.
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GT(spans[i].firstCp, spans[i - 1].firstCp + spans[i - 1].count);
    // A gap between spans belongs to no computer
    char32_t gap = spans[0].firstCp + spans[0].count;
    EXPECT_TRUE(uc::cpOldComps(gap).empty());
}

TEST(OldComp, Find)
{
    auto ibm = uc::old::findComp("Ibm");
    ASSERT_NE(ibm, nullptr);
    // A computer's index in uc::old::info is its bit in OldComp, so IBM at index 21 is 1 << 21.
    EXPECT_EQ(ibm - uc::old::info, 21);
    EXPECT_EQ(uint32_t(1) << (ibm - uc::old::info), uint32_t(uc::OldComp::IBM));
    // Lookup needs the exact key: a different case or a prefix finds nothing.
    EXPECT_EQ(uc::old::findComp("ibm"), nullptr);
    EXPECT_EQ(uc::old::findComp("Ib"), nullptr);
    EXPECT_EQ(uc::old::allInfo().back().key, "BbcMaster");
}

TEST(OldComp, BanBreaking)
{
    std::u8string s = u8"Atari 400/800";
    uc::banBreaking(s);
    // The space becomes a no-break space and a word joiner follows the slash, so the name is not
    // split across lines.
    EXPECT_EQ(s, u8"Atari\u00A0400/\u2060800");
}

} // namespace
