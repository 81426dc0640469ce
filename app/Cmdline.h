#pragma once

// The program takes no ordinary arguments. Two switches turn the run into a quality-assurance
// run that writes a dump into the file named and ends without a window. A switch is written
// "/key=value" or "/key:value"; on Linux also "--key=value" (a leading "/" starts a path there).

#include <QStringList>

#include <filesystem>

struct Cmdline
{
    std::filesystem::path qaFonts; // font-layout dump; empty: switch absent
    std::filesystem::path qaHttp;  // HTTP test dump; empty: switch absent

    // The application's arguments; call once the application object exists
    static Cmdline parse();
    // args[0] is the program itself; anything not understood is ignored
    static Cmdline parse(const QStringList& args);
};
