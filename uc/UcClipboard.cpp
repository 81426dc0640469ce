/*
 * Builds the plain text for one copied character, which varies by CopiedChannel, and puts it or a
 * whole sequence on the system clipboard through QGuiApplication. copyCp goes through copiedText,
 * so the two always agree. copyString and copyNode refuse empty text and report that by returning
 * false.
 */
#include "uc/UcClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include "uc/EmojiCodes.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"

namespace uc {

namespace {

constexpr char32_t DOTTED_CIRCLE = 0x25CC;
// Nothing is added to code points above: tags, variation selectors, private use
constexpr char32_t LAST_DECORATED = 0xEFFFC;

// The emoji test for the VS15 and VS16 channels takes either the VS15_EMOJI flag or the SVG-emoji
// draw mode. SAMPLE looks at the flag alone.
bool isEmoji(const Cp& cp)
{
    return cp.flags.have(Cfg::VS15_EMOJI) || cp.drawField() == unsigned(Cfg::DRAW_SVG_EMOJI);
}

void toClipboard(std::u32string_view s)
{
    // The conversion turns UTF-32 into QString's UTF-16, so code points above U+FFFF become
    // surrogate pairs.
    auto text = QString::fromUcs4(s.data(), s.size());
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

} // namespace

std::u32string copiedText(char32_t c, CopiedChannel channel)
{
    std::u32string r(1, c);
    // Returning here keeps the cpsByCode index within its 0x110000 entries. Such codes, and codes
    // without a record, are copied bare whatever the channel.
    if (c > LAST_DECORATED)
        return r;
    auto* cp = cpsByCode[c];
    if (!cp)
        return r;
    switch (channel) {
    case CopiedChannel::SAMPLE:
        if (cp->isMark()) {
            // A mark gets a base in front: U+0301 becomes U+25CC U+0301.
            r.insert(r.begin(), DOTTED_CIRCLE);
        } else if (cp->flags.have(Cfg::VS15_EMOJI)) {
            r.push_back(emoji::VS16);
        }
        break;
    case CopiedChannel::VS15:
        if (isEmoji(*cp))
            r.push_back(emoji::VS15);
        break;
    case CopiedChannel::VS16:
        if (isEmoji(*cp))
            r.push_back(emoji::VS16);
        break;
    // CHAR and NN leave the single code point unchanged.
    case CopiedChannel::CHAR:
    case CopiedChannel::NN:
        break;
    }
    return r;
}

void copyCp(char32_t c, CopiedChannel channel)
{
    toClipboard(copiedText(c, channel));
}

bool copyString(std::u32string_view s)
{
    if (s.empty())
        return false;
    toClipboard(s);
    return true;
}

bool copyNode(const LibNode& node)
{
    return copyString(node.value);
}

bool copyNode(const LibNode* node)
{
    return node && copyNode(*node);
}

} // namespace uc
