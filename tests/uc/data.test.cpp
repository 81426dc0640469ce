// Facts of the generated tables that users read as facts, each case with the reason it holds.

#include <gtest/gtest.h>

#include <map>

#include <QFile>

#include "CompletedData.h"
#include "uc/UcCountries.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"
#include "uc/UcOldInput.h"
#include "uc/request.h"

namespace {

using Facts = CompletedData;

TEST_F(Facts, ScriptDatings)
{
    // Each case carries its reason, which is printed on failure.
    struct Case
    {
        std::string_view script;
        uc::DatingKind kind;
        int32_t value;
        const char* reason;
    };
    const Case cases[] = {
        {"Medf", uc::DatingKind::DECADE, 1930, "Medefaidrin: the 1930s, not the 19th century"},
        {"Plrd", uc::DatingKind::APPROX, 1905, "Pollard: about 1905, its deviser died in 1915"},
        {"Vith", uc::DatingKind::APPROX, 1844, "Vithkuqi: the primer of 1844"},
        {"Talu", uc::DatingKind::DECADE, 1950, "New Tai Lue: reformed in the 1950s"},
    };
    for (const auto& c : cases) {
        // ASSERT stops on an unknown script before the pointer is dereferenced.
        const auto* script = uc::findScript(c.script);
        ASSERT_TRUE(script) << c.reason;
        // Only the kind and value1 are checked.
        EXPECT_EQ(script->dating.kind, c.kind) << c.reason;
        EXPECT_EQ(script->dating.value1, c.value) << c.reason;
    }
}

TEST_F(Facts, CountryExplanations)
{
    struct Case
    {
        char a, b;
        std::u8string_view explanation;
        const char* reason;
    };
    const Case cases[] = {
        {'A', 'T', u8"[A]us[t]ria", "coded from the English name, not from Österreich"},
        {'M', 'M', u8"[M]yan[m]ar", "M and M as coded"},
        {'S', 'Z', u8"[S]wa[z]iland", "two letters, not three"},
        {'U', 'M', u8"[U].S. [M]inor Outlying Islands", "both letters"},
    };
    for (const auto& c : cases) {
        // The two letters form the lookup key; in the explanation, brackets mark the letters the
        // code takes from the name.
        const auto* row = cou::find(cou::twoLetters(c.a, c.b));
        ASSERT_TRUE(row) << c.reason;
        EXPECT_TRUE(row->explanation == c.explanation) << c.reason;
    }
}

TEST_F(Facts, EmojiVersionNames)
{
    // Emoji versions from 11.0 on are named by their Unicode version: no row is "e15.0".
    EXPECT_EQ(uc::findVersion("e15.0"), nullptr);
    EXPECT_EQ(uc::findVersion("e11.0"), nullptr);
    // findVersion returns a pointer into uc::versionInfo, so a row is checked by its position.
    EXPECT_EQ(uc::findVersion("e13.1"), &uc::versionInfo[26]) << "an emoji-only release";
    EXPECT_EQ(uc::findVersion("e5.0"), &uc::versionInfo[21]) << "numbered apart from 10.0";
}

TEST_F(Facts, DescribedBlocks)
{
    struct Case
    {
        char32_t start;
        bool described;
        const char* reason;
    };
    // A block's description does not follow from its script alone. Basic Latin and an extension
    // are described, while a script's main block and a numerals block are not.
    const Case cases[] = {
        {0x0000, true, "Basic Latin tells of ASCII, not of the Latin script"},
        {0x0100, true, "Latin Extended-A: an extension"},
        {0x0E00, false, "Thai: the script's main block shows the script"},
        {0x12550, false, "Archaic Cuneiform Numerals ask for their script's text"},
    };
    for (const auto& c : cases) {
        // blockOf finds the block holding the code, and the startingCp match confirms each case
        // starts a block.
        const auto* block = uc::blockOf(c.start);
        ASSERT_TRUE(block && block->startingCp == c.start) << c.reason;
        EXPECT_EQ(block->flags.have(uc::Bfg::HAS_DESCRIPTION), c.described) << c.reason;
    }
}

TEST_F(Facts, SpeakerPlaces)
{
    // "{{nspk|Beng}}" names Bangladesh and eastern India before the count of native speakers.
    const auto* beng = uc::findScript("Beng");
    ASSERT_TRUE(beng);
    // nPlaces is asserted first so places[] is read only within its count.
    ASSERT_EQ(beng->langs.nPlaces, 2u);
    EXPECT_EQ(beng->langs.places[0], "Bangladesh");
    EXPECT_EQ(beng->langs.places[1], "IndiaE");
    EXPECT_EQ(beng->langs.ecPhrase, 1) << "Prop.Lang.QtyNative";
    EXPECT_EQ(beng->langs.year, 2021);
    const auto* latn = uc::findScript("Latn");
    ASSERT_TRUE(latn);
    // A script counted world-wide lists no places.
    EXPECT_EQ(latn->langs.nPlaces, 0u) << "a world-wide count names no place";
}

TEST_F(Facts, LegacyComputers)
{
    using uc::OldComp;
    struct Case
    {
        char32_t c;
        OldComp comp;
        bool had;
        const char* reason;
    };
    const Case cases[] = {
        {0x0416, OldComp::KORVET, true, "Zhe: a Russian letter of KOI-8"},
        {0x0402, OldComp::KORVET, false, "Dje: KOI-8 has only the Russian letters"},
        {0x040D, OldComp::KORVET, false, "I with grave came in Unicode 3.0, never in KOI-8"},
        {0x0401, OldComp::KORVET, false, "KOI-8 has no Yo"},
        {0x05D0, OldComp::ATARI_ST, true, "Alef: the Atari ST has Hebrew letters"},
        {0x00D0, OldComp::ATARI_ST, false, "Eth: the Atari ST set is not Latin-1"},
        {0x1FBF0, OldComp::ATARI_ST, true, "segmented digits"},
        {0x00E7, OldComp::MSX, true, "c cedilla, as in code page 437"},
        {0x2591, OldComp::MSX, false, "light shade: MSX is not code page 437 above AF"},
        {0x0128, OldComp::MSX, true, "I with tilde: MSX byte B2"},
        {0x2193, OldComp::TELETEXT, false, "teletext has no down arrow"},
        {0x2191, OldComp::TELETEXT, true, "but an up arrow"},
        {0x2580, OldComp::TELETEXT, false, "an upper half block is no 2x3 mosaic"},
        {0x2591, OldComp::IBM, true, "code page 437 byte B0"},
    };
    // Each case checks one computer only; other computers may still have the character.
    for (const auto& c : cases)
        EXPECT_EQ(uc::cpOldComps(c.c).have(c.comp), c.had) << c.reason;

    const auto* korvet = uc::old::findComp("Korvet");
    ASSERT_TRUE(korvet);
    EXPECT_EQ(korvet->ecVersion, uc::EcVersion::V_1_1) << "all of KOI-8 was in Unicode 1.1";
}

// Pasted text gives the emoji's node line first, then its code points marked as inside it.
TEST_F(Facts, PastedEmojiWithSelector)
{
    struct Line
    {
        char32_t code; // 0 = the node line
        bool inside;
    };
    struct Case
    {
        std::u32string_view text;
        std::u32string_view node;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {U"I \u2764\uFE0F U",
         U"\u2764\uFE0F",
         {{'I', false},
          {' ', false},
          {0, false},
          {0x2764, true},
          {0xFE0F, true},
          {' ', false},
          {'U', false}}},
        {U"\u00A9\uFE0F", U"\u00A9\uFE0F", {{0, false}, {0xA9, true}, {0xFE0F, true}}},
    };
    for (const auto& c : cases) {
        // Pasted text gives one group whose lines follow the text. The emoji's node line comes
        // before the code points it covers.
        auto r = uc::doSearch(QString::fromUcs4(c.text.data(), c.text.size()));
        ASSERT_EQ(r.groups.size(), 1u);
        const auto& lines = r.groups[0].lines;
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            // A code of 0 in the expected lines stands for the node line, whose node must be the
            // emoji sequence.
            if (c.lines[i].code == 0) {
                ASSERT_TRUE(lines[i].node) << i;
                EXPECT_EQ(lines[i].node->value, c.node) << i;
            } else {
                ASSERT_TRUE(lines[i].cp) << i;
                EXPECT_EQ(lines[i].cp->code.value(), c.lines[i].code) << i;
                // inSequence is nonzero exactly for the code points inside the sequence, selector
                // included.
                EXPECT_EQ(lines[i].inSequence != 0, c.lines[i].inside) << i;
            }
        }
    }
}

// Each named sequence is a library node with its name; the keycaps are the emoji tree's.
TEST_F(Facts, NamedSequencesAreNodesWithTheirNames)
{
    std::map<std::u32string, const uc::LibNode*> nodeOf;
    // Maps a copy of each non-empty sequence to its node.
    for (const auto& n : uc::allLibNodes())
        if (!n.value.empty())
            nodeOf[std::u32string(n.value)] = &n;
    QFile file(GLYPHARY_UCD_DIR "/NamedSequences.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int nNamed = 0;
    while (!file.atEnd()) {
        // Same parsing as above: drop the comment tail, trim, take the name from field 0 and the
        // hex codes from field 1.
        auto line = QString::fromUtf8(file.readLine()).section('#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        auto name = line.section(';', 0, 0);
        std::u32string seq;
        for (const auto& code : line.section(';', 1, 1).split(' ', Qt::SkipEmptyParts))
            seq += char32_t(code.toUInt(nullptr, 16));
        auto it = nodeOf.find(seq);
        // Every named sequence must be a node, including those the loop skips below.
        ASSERT_NE(it, nodeOf.end()) << name.toStdString();
        const auto& node = *it->second;
        // Nodes with GRAPHIC_EMOJI are skipped and not counted, so their text is not compared with
        // the file's name.
        if (node.flags.have(uc::Lfg::GRAPHIC_EMOJI))
            continue;
        ++nNamed;
        auto text =
            QString::fromUtf8(reinterpret_cast<const char*>(node.text.data()), node.text.size());
        // Names match case-insensitively, and each named node must also be searchable.
        EXPECT_EQ(text.compare(name, Qt::CaseInsensitive), 0) << name.toStdString();
        EXPECT_TRUE(node.flags.have(uc::Lfg::SEARCHABLE)) << name.toStdString();
    }
    EXPECT_EQ(nNamed, 461 - 12) << "all but the twelve keycaps";
}

} // namespace
