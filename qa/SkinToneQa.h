#pragma once

// Pictures that put the medium-light and the dark skin tone of each library emoji side by
// side, for a person to compare the two across the whole emoji set.

#include <cstdint>
#include <filesystem>

#include <QString>

namespace qa {

enum class SkinToneCode : uint8_t
{
    OK = 0,
    CANNOT_CREATE_DIR = 1, // also when the folder is a symbolic link
    CANNOT_REMOVE_FILE = 2,
    REPEATING_EMOJI = 3,  // two emoji fall on the same half of one picture
    INCOMPLETE_EMOJI = 4, // a picture has only one of its halves
    CANNOT_SAVE_FILE = 5,
};

struct SkinToneResult
{
    SkinToneCode code = SkinToneCode::OK;
    int count = 0; // pictures written when OK
};

inline constexpr int SKIN_TONE_HALF = 192; // a picture is two squares of this side

// Empties the folder (creating it when needed), then writes one BMP per emoji. Symbolic
// links are never followed: a link in place of the folder is refused, a link in it is
// removed as a link. Needs a GUI application object.
SkinToneResult
doSkinToneQa(const std::filesystem::path& folder = std::filesystem::path("SkinToneQa"));

// The message box of the outcome: whether it is a success, and its text.
struct SkinToneMessage
{
    bool isSuccess;
    QString text;
};
SkinToneMessage skinToneMessage(const SkinToneResult& result);

} // namespace qa
