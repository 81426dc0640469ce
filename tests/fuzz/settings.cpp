// Arbitrary bytes as both settings files, read by the program's own start-up code: the
// program settings beside the executable, then the user settings with the window's place,
// the block order and the favourites. The window is placed as read, the settings are saved
// as at exit and read again, and nothing read may be lost on the way.

#include "app/Favs.h"
#include "app/Settings.h"
#include "uc/UcComplete.h"
#include "uc/UcData.h"
#include "widgets/WindowGeometry.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::unique_ptr<QTemporaryDir> dir;
QWidget* window = nullptr; // kept to the end of the process, as the application object

void writeFile(const fs::path& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    uc::completeData(); // favourites are checked against the database
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    window = new QWidget;
    dir = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path folder = dir->path().toStdString();
    writeFile(folder / "Glyphary.xml", data, size);
    writeFile(folder / "config.xml", data, size);

    config::init1(folder);
    // The user settings beside the program, whatever the input said: they are what is fuzzed
    progsets::dirMode = progsets::DirMode::PORTABLE;
    config::favs.clear();
    config::window::State state;
    state.normalGeometry = QRect(10, 20, 950, 650);
    BlockOrder order = BlockOrder::CONTINENT;
    config::init2(state, order);

    if (static_cast<size_t>(order) >= orderNames.size())
        std::abort();
    const std::vector<char32_t> favs = config::favs.codes();
    for (size_t i = 0; i < favs.size(); ++i)
        if (favs[i] > 0x10FFFF || !uc::cpsByCode[favs[i]] || (i > 0 && favs[i - 1] >= favs[i]))
            std::abort();

    config::window::setGeometry(*window, state);
    state.takeFrom(*window);
    config::save(state, order);

    // Read back: the same favourites and order
    config::favs.clear();
    BlockOrder reread = BlockOrder::ALPHA;
    config::window::State rereadState;
    config::init2(rereadState, reread);
    if (config::favs.codes() != favs || reread != order)
        std::abort();
    return 0;
}
