/*
 * Checks what copyCp, copyString and copyNode put on the system clipboard, reading it back through
 * Qt as code points after each call. The fixture comes from CompletedData, so the copy functions
 * work on completed character data. Each case pairs a code point and a channel with the exact text
 * expected.
 */
#include "uc/UcClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "CompletedData.h"
#include "uc/UcLib.h"

namespace {

using uc::CopiedChannel;

class Clipboard : public CompletedData
{
protected:
    // Qt hands the clipboard over as UTF-16; toUcs4 turns it into code points so it compares
    // directly with u32string expectations.
    static std::u32string clip()
    {
        auto s = QGuiApplication::clipboard()->text(QClipboard::Clipboard);
        auto v = s.toUcs4();
        return {v.begin(), v.end()};
    }
};

TEST_F(Clipboard, Channels)
{
    // Per these cases, SAMPLE puts U+25CC before a mark, and a variation selector counts as one.
    // SAMPLE adds U+FE0F to a text-default emoji. VS15 and VS16 append their selector only to
    // emoji. Code points from U+F0000 up come back alone.
    struct Case
    {
        char32_t c;
        CopiedChannel channel;
        std::u32string_view expected;
        const char* why;
    } cases[]{
        {0x0301, CopiedChannel::SAMPLE, U"\u25CC\u0301", "a mark gets a dotted circle"},
        {0x0301, CopiedChannel::CHAR, U"\u0301", "plain"},
        {0x0301, CopiedChannel::VS16, U"\u0301", "no emoji"},
        {0x2764, CopiedChannel::SAMPLE, U"\u2764\uFE0F", "text-default emoji as shown"},
        {0x2764, CopiedChannel::VS15, U"\u2764\uFE0E", "text-default emoji"},
        {0x2764, CopiedChannel::CHAR, U"\u2764", "plain"},
        {0x1F600, CopiedChannel::SAMPLE, U"\U0001F600", "graphic emoji is shown as it is"},
        {0x1F600, CopiedChannel::VS15, U"\U0001F600\uFE0E", "graphic emoji"},
        {0x1F600, CopiedChannel::VS16, U"\U0001F600\uFE0F", "graphic emoji"},
        {0x0041, CopiedChannel::VS16, U"A", "no emoji"},
        {0x0041, CopiedChannel::SAMPLE, U"A", "nothing to show"},
        {0x0378, CopiedChannel::SAMPLE, U"\u0378", "unassigned"},
        {0x0378, CopiedChannel::VS16, U"\u0378", "unassigned"},
        {0xE0100, CopiedChannel::SAMPLE, U"\u25CC\U000E0100", "a selector is a mark too"},
        {0xF0000, CopiedChannel::VS16, U"\U000F0000", "nothing above U+EFFFC"},
        {0x10FFFF, CopiedChannel::SAMPLE, U"\U0010FFFF", "nothing above U+EFFFC"},
    };
    for (auto& c : cases) {
        uc::copyCp(c.c, c.channel);
        // Several cases share a character, so the message carries the reason and the code in hex
        // to tell them apart.
        EXPECT_EQ(clip(), c.expected) << c.why << ": U+" << std::hex << unsigned(c.c);
    }
}

TEST_F(Clipboard, StringsAndNodes)
{
    EXPECT_TRUE(uc::copyString(U"ab"));
    EXPECT_EQ(clip(), U"ab");
    // The clipboard is read again after each false return, which shows that a refused copy writes
    // nothing.
    EXPECT_FALSE(uc::copyString(U""));
    EXPECT_EQ(clip(), U"ab") << "empty string leaves the clipboard alone";

    EXPECT_FALSE(uc::copyNode(nullptr));
    EXPECT_FALSE(uc::copyNode(uc::libNodes[0])) << "a folder has no sequence";
    EXPECT_EQ(clip(), U"ab");

    auto nodes = uc::allLibNodes();
    // The first library node whose value holds more than one code point serves as a sequence that
    // copyNode must accept.
    auto seq = std::find_if(nodes.begin(), nodes.end(), [](auto& n) { return n.value.size() > 1; });
    ASSERT_NE(seq, nodes.end());
    EXPECT_TRUE(uc::copyNode(&*seq));
    EXPECT_EQ(clip(), seq->value);
}

} // namespace
