#pragma once

// The two settings files. "Glyphary.xml" beside the executable is only read: whether the
// installation is portable, the palette, and versions pretended for testing the update check.
// "config.xml" holds the language, the window's place, the block order and the favourites;
// read once at start-up and written once at exit, beside the executable when portable, else
// in the per-user application-data folder.

#include "app/BlockOrder.h"
#include "skin/i_DarkMode.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace config::window {
struct State;
}

namespace path {
extern std::filesystem::path exeData;   // folder of the executable
extern std::filesystem::path exeConfig; // where portable settings live: the same folder
extern std::filesystem::path config;    // folder of "config.xml"
} // namespace path

namespace fname {
extern std::filesystem::path progsets; // exeConfig / "Glyphary.xml"
extern std::filesystem::path config;   // path::config / "config.xml"
} // namespace fname

namespace progsets {
enum class DirMode : uint8_t
{
    APPDATA = 0,
    PORTABLE = 1
};
extern DirMode dirMode;
extern dark::Setting darkSetting;
} // namespace progsets

namespace config {

namespace lang {
extern std::string wanted; // language code of the last run
extern int savedStamp;
} // namespace lang

// Organisation and application names that place the per-user folder; set them on the
// application object before config::init2
inline constexpr std::string_view ORGANIZATION = "Glyphary";
inline constexpr std::string_view APPLICATION = "Glyphary";

// The palette word of the program settings; nothing for an unknown word (case matters)
std::optional<dark::Setting> parsePalette(std::string_view word);
// The order word of the user settings; nothing for an unknown word
std::optional<BlockOrder> parseOrder(std::string_view word);
// A favourite's code: the longest run of hex digits at the start; nothing when there is no
// digit or the number exceeds 32 bits
std::optional<char32_t> parseFavCode(std::string_view text);

// Folders from the executable's, then the program settings; before the application object
void init1();
void init1(const std::filesystem::path& exeFolder);
// Chooses the user-settings folder and reads "config.xml"; what the file lacks keeps the
// values passed in. Needs the database's lookup arrays (favourites are checked there).
void init2(config::window::State& state, BlockOrder& order);
// Writes "config.xml" atomically; a failure leaves the old file and is not reported
void save(const config::window::State& state, BlockOrder order);

} // namespace config
