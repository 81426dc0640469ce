/*
 * Implements LibNode accessors over the flat libNodes array. Each node's children sit in one
 * contiguous run that starts at iFirstChild. A title comes from one of four sources: the
 * dictionary for translated folders, the U+ codes, the node's English text, or the name of its
 * single code point.
 */
#include "uc/UcLib.h"

#include <algorithm>
#include <string>

#include <QString>

#include "loc/LocDic.h"
#include "core/u_Qstrings.h"
#include "core/u_Strings.h"

std::span<const uc::LibNode> uc::allLibNodes()
{
    return libNodes;
}

std::span<const uc::LibNode> uc::LibNode::children() const
{
    // A negative iFirstChild means no children, so nChildren is not read.
    if (iFirstChild < 0)
        return {};
    return {libNodes + iFirstChild, size_t(nChildren)};
}

size_t uc::LibNode::sprintUPLUS(char* buf, size_t size) const
{
    size_t pos = 0;
    // Clearing the first byte leaves an empty string when value is empty.
    if (size > 0)
        buf[0] = 0;
    for (auto c : value)
        pos = appendUPLUS(buf, size, pos, c);
    return pos;
}

uc::EmojiDraw uc::LibNode::emojiDraw() const
{
    if (isVs15())
        return EmojiDraw::TEXT;
    return flags.have(Lfg::GRAPHIC_EMOJI) ? EmojiDraw::GRAPHIC : EmojiDraw::CONSERVATIVE;
}

const uc::Version& uc::LibNode::emojiPrevVersion() const
{
    // Versions 0 and 1 both give versionInfo[0]; for example, version 5 gives entry 4.
    return versionInfo[ecEmojiVersion <= 1 ? 0 : ecEmojiVersion - 1];
}

QString uc::LibNode::viewableTitle(TitleMode mode) const
{
    if (flags.have(Lfg::TRANSLATE)) {
        std::string key = "Lib.Group.";
        key.append(str::asSv(text));
        QString r;
        str::append(r, std::u8string_view(loc::dic.get(key).text));
        return r;
    }
    if (mode == TitleMode::CODES && flags.have(Lfg::CODE_AS_NAME)) {
        char buf[50];
        size_t len = sprintUPLUS(buf, sizeof(buf));
        // The length is capped at 49 so the read stays inside buf whatever position appendUPLUS
        // reports.
        return QString::fromLatin1(buf, std::min(len, sizeof(buf) - 1));
    }
    if (text.empty()) {
        // A nameless node borrows the name of its first code point, but only when that value is
        // below 0x110000 and cpsByCode has an entry for it.
        if (!value.empty() && value[0] < 0x110000) {
            if (auto cp = cpsByCode[value[0]])
                return cp->viewableName();
        }
        return {};
    }
    QString r;
    str::append(r, text);
    return r;
}
