#pragma once

// Whether a character sequence is really one code point, possibly followed by a variation
// selector, or a true multi-code-point sequence.

#include <string_view>

#include "uc/EmojiCodes.h"
#include "uc/UcLib.h"

struct GetCp
{
    static constexpr char32_t NONE = 0xFFFFFFFF;

    char32_t cp = NONE; // NONE when the text is not a single code point
    bool vs16 = false;  // the code point was followed by U+FE0F

    constexpr bool isSingle() const { return cp != NONE; }
    constexpr bool operator==(const GetCp&) const = default;

    // Whether the sequence may be drawn as text under the user's emoji mode.
    constexpr bool mayBeText(uc::EmojiDraw mode) const
    {
        switch (mode) {
        case uc::EmojiDraw::TEXT:
            return true;
        case uc::EmojiDraw::GRAPHIC:
            return false;
        default:
            return isSingle() && !vs16;
        }
    }

    static constexpr GetCp of(std::u32string_view text)
    {
        switch (text.size()) {
        case 1:
            return {text[0], false};
        case 2:
            if (text[1] == uc::emoji::VS15)
                return {text[0], false};
            if (text[1] == uc::emoji::VS16)
                return {text[0], true};
            [[fallthrough]];
        default:
            return {};
        }
    }
};
