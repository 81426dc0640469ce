// The program run for quality assurance: both dumps, fonts first, exit code 0, the user
// settings untouched and no event loop.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(QaRun, BothSwitchesWriteDumpsAndEnd)
{
    QTemporaryDir tmp;
    const QString dataHome = tmp.path() + "/data";
    QProcess program;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", tmp.path());
    env.insert("XDG_DATA_HOME", dataHome);
    env.insert("XDG_CONFIG_HOME", tmp.path() + "/config");
    // Its requests go to a closed port of this machine, not out to the release host
    env.insert("https_proxy", "http://127.0.0.1:1");
    env.insert("http_proxy", "http://127.0.0.1:1");
    env.remove("no_proxy");
    env.remove("NO_PROXY");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(tmp.path());
    // A relative path lands in the working folder; ":" works as "=" does
    program.start(QString(GLYPHARY_RUNTIME_DIR) + "/Glyphary",
                  {"/qahttp = http.txt ", "/qafonts:" + tmp.path() + "/fonts.txt", "stray.txt"});
    ASSERT_TRUE(program.waitForFinished(60'000)) << "a QA run has no event loop to wait in";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    QFileInfo fonts(tmp.path() + "/fonts.txt"), http(tmp.path() + "/http.txt");
    ASSERT_TRUE(fonts.exists());
    ASSERT_TRUE(http.exists());
    EXPECT_LE(fonts.lastModified(), http.lastModified()) << "the font dump comes first";
    EXPECT_GT(fonts.size(), 10'000);
    QFile f(http.filePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 3);
    // Nothing else: no user settings written anywhere below the temporary home
    QStringList entries = QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"fonts.txt", "http.txt"}));
}
