#pragma once

// The library tree: emoji and other character sequences that the Library tab shows.

#include <cstdint>
#include <span>
#include <string_view>

#include "core/u_TypedFlags.h"
#include "uc/UcData.h"

class QString;

namespace uc {

// Flags of a library node.
enum class Lfg : uint16_t
{
    GRAPHIC_EMOJI = 0x1,     // emoji drawn graphically
    SKIN_OR_COMPONENT = 0x2, // skin-tone variant or emoji component
    CODE_AS_NAME = 0x4,      // no name of its own: titled by its codes in TitleMode::CODES
    TRANSLATE = 0x8,         // folder titled by the dictionary text "Lib.Group." + text
    HAS_TEXT = 0x10,         // folder with a description "Lib.Text.%s"
    SEARCHABLE = 0x20,       // the word search looks at its name
    SEQ_INDEXED = 0x40,      // indexed by the emoji sequence search
    NO_COUNTER = 0x80,       // kept out of the emoji statistics, with its subtree
    MISRENDER_MASK = 0x700,
    MISRENDER_OWN = 0x100,    // note "Lib.Misr." + codes
    MISRENDER_FAMILY = 0x200, // note "Lib.Misr.Family"
    MISRENDER_IO = 0x300,     // note "Lib.Misr.IO"
    MISRENDER_NOSYM = 0x400,  // note "Lib.Misr.NoSym"
    COUPLE = 0x800,           // also indexed with the two persons swapped
    FAMILY = 0x1000,          // also indexed with boy and girl swapped
    NOT_IN_LIBRARY = 0x8000,  // no library row has it: the stand-in node of unknown flags
};
DEFINE_ENUM_OPS(Lfg)

enum class TitleMode : unsigned char
{
    CODES,
    NAME
};

// How emoji are drawn.
enum class EmojiDraw : unsigned char
{
    TEXT,
    CONSERVATIVE,
    MOSTLY_GRAPHIC,
    GRAPHIC
};

struct LibNode
{
    std::u32string_view value; // the sequence; empty for folders
    std::u8string_view text;   // folder: key part; else the English name, may be empty
    int16_t iParent;           // the root is its own parent
    int16_t nChildren;
    int16_t iFirstChild; // -1 when there are no children
    Flags<Lfg> flags;
    uint8_t ecEmojiVersion; // EcVersion of the emoji, 0 = not an emoji
    std::u32string_view altValue;

    size_t sprintUPLUS(char* buf, size_t size) const;
    bool isVs15() const { return value.size() == 2 && value[1] == 0xFE0E; }
    EmojiDraw emojiDraw() const;
    const Version& emojiPrevVersion() const;
    QString viewableTitle(TitleMode mode) const;
    std::span<const LibNode> children() const;
};

// Our tree: the 10 emoji groups of emoji-test.txt plus the curated folders.
inline constexpr int N_LIB_NODES = 6664;
extern const LibNode libNodes[N_LIB_NODES];

constexpr int nLibNodes()
{
    return N_LIB_NODES;
}
std::span<const LibNode> allLibNodes();

} // namespace uc
