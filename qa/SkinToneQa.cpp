/*
 * Pairs the medium-light and dark variants of each graphic library emoji in one picture. Each
 * qualifying sequence must have exactly one of the two tones and none of the other tones or the
 * right arrow. Its tone decides the left or right half, and its key is the sequence without the
 * tones and VS16. The folder is emptied first, and every picture must end with both halves before
 * it is saved as BMP. skinToneMessage turns the outcome into a message box text.
 */
#include "qa/SkinToneQa.h"

#include <map>
#include <string>
#include <system_error>

#include <QPainter>
#include <QPixmap>

#include "draw/routines.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"

namespace qa {

namespace {

constexpr char32_t VS16 = 0xFE0F;
constexpr char32_t RIGHT_ARROW = 0x27A1;
constexpr char32_t SKIN_LIGHT = 0x1F3FB;
constexpr char32_t SKIN_MEDIUM_LIGHT = 0x1F3FC; // left half
constexpr char32_t SKIN_MEDIUM = 0x1F3FD;
constexpr char32_t SKIN_MEDIUM_DARK = 0x1F3FE;
constexpr char32_t SKIN_DARK = 0x1F3FF; // right half

// Mask bits for a picture's halves; with both set the mask is 3.
constexpr unsigned HALF_LEFT = 1, HALF_RIGHT = 2, BOTH_HALVES = 3;

struct QaThing
{
    // Two squares side by side on white, 384 by 192 pixels.
    QPixmap pix{2 * SKIN_TONE_HALF, SKIN_TONE_HALF};
    unsigned mask = 0;

    QaThing() { pix.fill(Qt::white); }
};

// Drops VS16 and the two compared tones, so both tone variants of an emoji share one key. For
// example, X with 1F3FC and X with 1F3FF both give X.
std::u32string doCleanName(std::u32string_view sequence)
{
    std::u32string r;
    for (auto c : sequence)
        if (c != VS16 && c != SKIN_MEDIUM_LIGHT && c != SKIN_DARK)
            r += c;
    return r;
}

// Sequences containing the other three tones or the right arrow are left out of the comparison.
bool hasSkippedChar(std::u32string_view sequence)
{
    for (auto c : sequence)
        if (c == RIGHT_ARROW || c == SKIN_LIGHT || c == SKIN_MEDIUM || c == SKIN_MEDIUM_DARK)
            return true;
    return false;
}

// The half the sequence's single tone selects; 0 when it has none, both or one twice.
unsigned halfOf(std::u32string_view sequence)
{
    // One 1F3FC gives the left half. 1F3FC with 1F3FF, or 1F3FF twice, gives 0.
    int nLeft = 0, nRight = 0;
    for (auto c : sequence) {
        nLeft += (c == SKIN_MEDIUM_LIGHT);
        nRight += (c == SKIN_DARK);
    }
    if (nLeft + nRight != 1)
        return 0;
    return nLeft ? HALF_LEFT : HALF_RIGHT;
}

// Empties the folder, one level; entries are removed as they are, links included.
bool removeEntries(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec)
        return false;
    // Stops at the first entry that cannot be read or removed; remove returning false also counts
    // as a failure.
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec || !std::filesystem::remove(it->path(), ec) || ec)
            return false;
    }
    return !ec;
}

} // namespace

SkinToneResult doSkinToneQa(const std::filesystem::path& folder)
{
    std::error_code ec;
    // Removing entries through a link would reach files outside the folder
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec)))
        return {SkinToneCode::CANNOT_CREATE_DIR};
    std::filesystem::create_directories(folder, ec);
    // After creation the path must be a real directory, not a link, before anything in it is
    // removed.
    if (ec || !std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
        return {SkinToneCode::CANNOT_CREATE_DIR};
    if (!removeEntries(folder))
        return {SkinToneCode::CANNOT_REMOVE_FILE};

    std::map<std::u32string, QaThing> pictures;
    for (auto& node : uc::allLibNodes()) {
        // Single code points carry no tone and are skipped.
        if (!node.flags.have(uc::Lfg::GRAPHIC_EMOJI) || node.value.size() <= 1)
            continue;
        if (hasSkippedChar(node.value))
            continue;
        const unsigned half = halfOf(node.value);
        if (half == 0)
            continue;
        // The first sequence of a key creates that key's white picture.
        auto& thing = pictures[doCleanName(node.value)];
        // Two sequences that clean to the same key and pick the same half end the run at once.
        if (thing.mask & half)
            return {SkinToneCode::REPEATING_EMOJI};
        thing.mask |= half;
        QPainter painter(&thing.pix);
        // The left half starts at x 0 and the right half at x 192.
        const QRect rect(half == HALF_LEFT ? 0 : SKIN_TONE_HALF, 0, SKIN_TONE_HALF, SKIN_TONE_HALF);
        drawEmojiDirect(&painter, rect, node.value, Qt::black);
    }

    for (auto& [key, thing] : pictures) {
        // Pictures are handled in key order. The first incomplete one ends the run, and pictures
        // saved before it stay in the folder.
        if (thing.mask != BOTH_HALVES)
            return {SkinToneCode::INCOMPLETE_EMOJI};
        char name[100];
        uc::sprintPlus(name, sizeof(name), key);
        auto path = folder / (std::string(name) + ".bmp");
        if (!thing.pix.save(QString::fromStdString(path.string())))
            return {SkinToneCode::CANNOT_SAVE_FILE};
    }
    return {SkinToneCode::OK, static_cast<int>(pictures.size())};
}

SkinToneMessage skinToneMessage(const SkinToneResult& result)
{
    switch (result.code) {
    case SkinToneCode::OK:
        return {true, "Created " + QString::number(result.count) + " files"};
    case SkinToneCode::CANNOT_CREATE_DIR:
        return {false, "Cannot create directory"};
    case SkinToneCode::CANNOT_REMOVE_FILE:
        return {false, "Cannot remove file"};
    case SkinToneCode::REPEATING_EMOJI:
        return {false, "Repeating emoji"};
    case SkinToneCode::INCOMPLETE_EMOJI:
        return {false, "Incomplete emoji"};
    case SkinToneCode::CANNOT_SAVE_FILE:
        return {false, "Cannot save file"};
    }
    // Reached only with a code outside the listed values, and the text is then empty.
    return {false, {}};
}

} // namespace qa
