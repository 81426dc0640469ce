/*
 * Reads two XML settings files with pugixml into globals and writes the user one back. init1 must
 * run first: it fixes the executable folders and reads the program settings, whose portable flag
 * init2 then uses to pick the folder of the user settings before reading them into the caller's
 * window state and block order, the language globals and the favourites. save writes the same
 * elements init2 reads, builds the document in memory and replaces the file through QSaveFile.
 */
#include "app/Settings.h"

#include "app/Favs.h"
#include "myht/UpdateVer.h"
#include "core/i_ExePath.h"
#include "loc/LocList.h"
#include "widgets/WindowGeometry.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

#include <pugixml.hpp>

#include <charconv>
#include <sstream>

namespace path {
std::filesystem::path exeData, exeConfig, config;
}

namespace fname {
std::filesystem::path progsets, config;
}

namespace progsets {
DirMode dirMode = DirMode::PORTABLE;
dark::Setting darkSetting = dark::Setting::AUTO;
} // namespace progsets

namespace config {

namespace lang {
std::string wanted;
int savedStamp = 0;
} // namespace lang

std::optional<dark::Setting> parsePalette(std::string_view word)
{
    // The word's position is the enum value, so this order must match dark::Setting: "dark" at
    // index 2 becomes the Setting of value 2.
    static constexpr std::string_view names[]{"auto", "light", "dark", "black"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (word == names[i])
            return static_cast<dark::Setting>(i);
    return std::nullopt;
}

std::optional<BlockOrder> parseOrder(std::string_view word)
{
    // The index is cast to BlockOrder, and save writes orderNames[index] back, so reading and
    // writing stay inverse.
    for (size_t i = 0; i < orderNames.size(); ++i)
        if (word == orderNames[i])
            return static_cast<BlockOrder>(i);
    return std::nullopt;
}

std::optional<char32_t> parseFavCode(std::string_view text)
{
    uint32_t value = 0;
    // Base 16 with no prefix or sign: "1F600" and "1f600;x" both give 0x1F600, "0x41" gives 0, and
    // a value past 32 bits sets an error.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc{} || end == text.data())
        return std::nullopt;
    return value;
}

void init1()
{
    init1(exe::folder());
}

void init1(const std::filesystem::path& exeFolder)
{
    // Every global is reset first, so a second call starts from the defaults rather than from an
    // earlier file.
    path::exeData = exeFolder;
    path::exeConfig = exeFolder;
    fname::progsets = path::exeConfig / "Glyphary.xml";
    progsets::dirMode = progsets::DirMode::PORTABLE;
    progsets::darkSetting = dark::Setting::AUTO;

    std::error_code ec;
    if (!std::filesystem::is_regular_file(fname::progsets, ec))
        return;
    pugi::xml_document doc;
    // A file that does not parse reads as empty: every value keeps its default
    doc.load_file(fname::progsets.c_str());
    auto program = doc.child("program");
    // An absent attribute or element reads as a null node, and as_bool(true) keeps portable mode.
    progsets::dirMode = program.attribute("portable").as_bool(true) ? progsets::DirMode::PORTABLE
                                                                    : progsets::DirMode::APPDATA;
    if (auto palette = parsePalette(program.attribute("palette").as_string()))
        progsets::darkSetting = *palette;
    auto debug = program.child("debug-update");
    auto version =
        Version::parsePermissive(std::string_view{debug.attribute("version").as_string()});
    // A version with major, minor and patch all zero counts as not given; either attribute alone
    // turns on the debugging flag.
    if (version.major != 0 || version.minor != 0 || version.patch != 0) {
        updatever::version = version;
        updatever::isDebuggingVersion = true;
    }
    std::string_view platforms = debug.attribute("platforms").as_string();
    if (!platforms.empty()) {
        updatever::equivPlatforms = platforms;
        updatever::isDebuggingVersion = true;
    }
}

void init2(config::window::State& state, BlockOrder& order)
{
    if (progsets::dirMode == progsets::DirMode::PORTABLE) {
        path::config = path::exeConfig;
    } else {
        // Qt gives nothing when it finds no home folder: then the program's own folder
        const auto folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        path::config =
            folder.isEmpty() ? path::exeConfig : std::filesystem::path(folder.toStdU16String());
    }
    fname::config = path::config / "config.xml";

    std::error_code ec;
    if (!std::filesystem::is_regular_file(fname::config, ec))
        return;
    pugi::xml_document doc;
    // Unlike the program settings, a file that fails to parse is skipped whole; state and order
    // keep what the caller passed.
    if (!doc.load_file(fname::config.c_str()))
        return;
    auto root = doc.child("config");
    config::window::load(root, state);
    auto langNode = root.child("lang");
    lang::wanted = langNode.attribute("v").as_string();
    lang::savedStamp = langNode.attribute("stamp").as_int(0);
    if (auto o = parseOrder(root.child("view").attribute("sort").as_string()))
        order = *o;
    // Each c attribute is hex as save writes it; codes that do not parse are dropped, and favs.add
    // gets the rest.
    for (auto cp : root.child("favs").children("cp")) {
        std::string_view text = cp.attribute("c").as_string();
        if (auto code = parseFavCode(text))
            favs.add(*code);
    }
}

namespace {

struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

} // namespace

void save(const config::window::State& state, BlockOrder order)
{
    std::error_code ec;
    // A failure here is ignored; it surfaces as QSaveFile failing to open below, which returns
    // without a report.
    std::filesystem::create_directories(path::config, ec);

    pugi::xml_document doc;
    auto root = doc.append_child("config");
    auto langNode = root.append_child("lang");
    // With no current language the lang element has no attributes, and the next init2 reads an
    // empty code and stamp 0.
    if (loc::currLang) {
        const auto& triggers = loc::currLang->triggerLangs;
        langNode.append_attribute("v") = triggers.empty() ? "" : triggers.front().c_str();
        langNode.append_attribute("stamp") = loc::allLangs.lastStamp();
    }
    config::window::save(root, state);
    auto index = static_cast<size_t>(order);
    // An out-of-range order falls back to orderNames[1]; the temporary string lives to the end of
    // the statement, and pugixml copies the value.
    root.append_child("view").append_attribute("sort") =
        std::string(index < orderNames.size() ? orderNames[index] : orderNames[1]).c_str();
    auto favsNode = root.append_child("favs");
    for (char32_t code : favs.codes()) {
        char buf[16];
        // Upper-case hex without prefix: 0x1F600 becomes "1F600", which parseFavCode reads back.
        std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(code));
        favsNode.append_child("cp").append_attribute("c") = buf;
    }

    ByteWriter writer;
    doc.save(writer, "\t", pugi::format_indent);
    // A temporary file renamed over the old one: dying mid-write must not lose favourites
    QSaveFile file(QString::fromStdU16String(fname::config.u16string()));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // A short write cancels, so the temporary is discarded and the old config.xml stays; the
    // commit's own result is not checked.
    if (file.write(writer.bytes) != writer.bytes.size()) {
        file.cancelWriting();
        return;
    }
    file.commit();
}

} // namespace config
