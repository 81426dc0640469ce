#pragma once

// Copying characters and sequences to the system clipboard as plain text.

#include <string>
#include <string_view>

#include <QMetaType>

namespace uc {

struct LibNode;

// How one character is copied.
enum class CopiedChannel : unsigned char
{
    CHAR,   // the code point alone
    SAMPLE, // as the sample shows it: U+25CC before a mark, U+FE0F after a text-default emoji
    VS15,   // an emoji followed by U+FE0E
    VS16,   // an emoji followed by U+FE0F
    NN
};

// What copyCp puts on the clipboard.
std::u32string copiedText(char32_t c, CopiedChannel channel);

void copyCp(char32_t c, CopiedChannel channel);
// False for an empty string, which leaves the clipboard alone.
bool copyString(std::u32string_view s);
// The node's sequence; false (nothing copied) when it is empty or the node is null.
bool copyNode(const LibNode& node);
bool copyNode(const LibNode* node);

} // namespace uc

Q_DECLARE_METATYPE(uc::CopiedChannel)
