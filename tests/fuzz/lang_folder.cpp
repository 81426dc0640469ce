// A language folder of arbitrary contents, as the program finds it beside itself: a
// "locale.xml", a "lang.ini" and a Qt translation file cut from one input; the translation
// may depend on the other files (Qt looks them up in the folder). The folders are
// collected as at start-up, and every language is then activated, which reads its dictionary
// and installs its translator, and used the way the window uses it.

#include "fuzz_parts.h"

#include "loc/LocDic.h"
#include "loc/LocList.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<QTemporaryDir> dir;

void writeFile(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Translators are installed into the application object
    new QCoreApplication(*argc, *argv);
    // Every language read says so on standard output; thousands of times a second is noise
    std::cout.setstate(std::ios::failbit);
    dir = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto parts = fuzzparts::split(data, size, 3);
    const fs::path programDir = dir->path().toStdString();
    const fs::path folder = programDir / "Languages" / "fz";
    std::error_code ec;
    fs::remove_all(programDir / "Languages", ec);
    fs::create_directories(folder);
    writeFile(folder / "locale.xml", parts[0]);
    if (parts.size() > 1)
        writeFile(folder / "lang.ini", parts[1]);
    if (parts.size() > 2)
        writeFile(folder / "fz.qm", parts[2]);
    // A folder without its dictionary is no language, whatever its description says
    fs::create_directories(programDir / "Languages" / "bare");
    writeFile(programDir / "Languages" / "bare" / "locale.xml", parts[0]);

    loc::LangList langs;
    langs.collect(programDir);
    if (langs.size() > 1 || (parts.size() < 2 && !langs.empty()))
        std::abort();
    for (const auto& lang : langs) {
        if (lang->code != u8"FZ" || lang->triggerLangs.empty())
            std::abort();
        if (langs.byPtr(lang.get()) != 0)
            std::abort();
        if (lang->triggerStamp > INT_MIN && !langs.byIso(lang->triggerLangs.front(), INT_MIN))
            std::abort();
        lang->forceLoad();
        if (loc::currLang != lang.get())
            std::abort();
        for (const char* key : {"Main.Favs", "Update.Err", "Prop.Bullet.Key"}) {
            const loc::Text& text = loc::dic.get(key);
            if (text.text.size() > loc::MAX_TEXT_SIZE + 2 + std::string_view(key).size())
                std::abort();
            (void)text.argQ(1, u8"x", loc::PreformN<char8_t, int>{u8"3,000", 3000});
        }
        (void)QCoreApplication::translate("FmMain", "Check for update");
        if (langs.findStarting("zz", lang->triggerLangs.front(), 0) != lang.get())
            std::abort(); // the only language
        lang->unload();
    }
    (void)langs.lastStamp();
    return 0;
}
