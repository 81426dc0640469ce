/*
 * Checks that exe::folder and exe::file agree with each other and with Qt's application directory,
 * and that the running binary is test_core.
 */
#include "core/i_ExePath.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

TEST(ExePath, FolderOfRunningProgram)
{
    auto folder = exe::folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder, exe::file().parent_path());
    EXPECT_EQ(QDir(QString::fromStdU16String(folder.u16string())).canonicalPath(),
              QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    EXPECT_EQ(exe::file().filename(), "test_core");
}
