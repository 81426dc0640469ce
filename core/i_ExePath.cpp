/*
 * Locates the running executable and its folder, with Qt as the fallback for the folder.
 */
#include "core/i_ExePath.h"

#include <QCoreApplication>

std::filesystem::path exe::file()
{
    std::error_code ec;
    auto r = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return r;
}

std::filesystem::path exe::folder()
{
    auto path = file();
    // A failed link read gives an empty path, which has no parent, so Qt's answer is tried next.
    if (path.has_parent_path())
        return path.parent_path();
    if (QCoreApplication::instance())
        return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
    return {};
}
