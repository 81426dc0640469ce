/*
 * Tests zippy::Archive, which reads whole entries from ZIP files that testzip::write builds in a
 * temporary folder. read gives the full bytes of an entry. It gives std::nullopt when the entry is
 * absent, when the archive is closed or never opened, or when the entry's data no longer matches
 * its checksum. Each test starts from an empty folder.
 */
#include "draw/Zippy.h"

#include "TestZip.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ZippyTest : public ::testing::Test
{
protected:
    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed, so tests
    // cannot see each other's files.
    QTemporaryDir fDir;
    QString path(const char* name) const { return fDir.filePath(name); }
};

TEST_F(ZippyTest, ReadsEntriesWhole)
{
    // read must return all of it, not just the first chunk the inflater produces.
    const std::string big(300000, 'x'); // more than one inflate buffer
    ASSERT_TRUE(testzip::write(path("a.zip").toStdString(),
                               {{"tape.bin", "abc"}, {"0.bin", big}, {"empty", ""}}));
    zippy::Archive archive(path("a.zip"));
    ASSERT_TRUE(archive.isOpen());
    EXPECT_EQ(archive.read("tape.bin"), "abc");
    EXPECT_EQ(archive.read("0.bin"), big);
    // An empty entry is present and gives an empty string, which is distinct from std::nullopt for
    // a missing name.
    EXPECT_EQ(archive.read("empty"), "");
    EXPECT_EQ(archive.read("1.bin"), std::nullopt);
    archive.close();
    // After close, reads fail rather than reopening the file.
    EXPECT_EQ(archive.read("tape.bin"), std::nullopt);
}

TEST_F(ZippyTest, OpensByNonAsciiPath)
{
    // libzip gets the locally encoded byte path while Archive gets the QString. Archive must
    // therefore convert the name the same way to find the file.
    ASSERT_TRUE(testzip::write(QFile::encodeName(path("ёмодзи.zip")).toStdString(), {{"x", "y"}}));
    zippy::Archive archive(path("ёмодзи.zip"));
    EXPECT_EQ(archive.read("x"), "y");
}

TEST_F(ZippyTest, MissingOrBrokenArchivesDoNotOpen)
{
    QFile junk(path("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // The text starts with the local file header signature, so the reader must reject it by what
    // comes after those four bytes.
    junk.write("PK\x03\x04 this is no archive");
    junk.close();
    for (const char* name : {"missing.zip", "junk.zip"}) {
        zippy::Archive archive(path(name));
        EXPECT_FALSE(archive.isOpen()) << name;
        EXPECT_EQ(archive.read("tape.bin"), std::nullopt) << name;
    }
}

TEST_F(ZippyTest, DamagedDataIsNoEntry)
{
    const std::string text = "<svg>a picture of sixty-four bytes or so, stored uncompressed</svg>";
    // STORE keeps the text verbatim in the file, so it can be found and altered by a byte search
    // below.
    ASSERT_TRUE(testzip::write(path("a.zip").toStdString(), {{"0.bin", text}, {"1.bin", "ok"}},
                               testzip::Method::STORE));
    QFile file(path("a.zip"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf("sixty-four");
    ASSERT_GE(at, 0);
    // Only the stored data changes; the CRC in the headers still describes the original text.
    bytes[at] = 'S'; // the checksum no longer matches
    file.seek(0);
    file.write(bytes);
    file.close();

    zippy::Archive archive(path("a.zip"));
    ASSERT_TRUE(archive.isOpen());
    EXPECT_EQ(archive.read("0.bin"), std::nullopt);
    // A damaged entry fails alone, and the other entries of the archive stay readable.
    EXPECT_EQ(archive.read("1.bin"), "ok");
}

} // namespace
