/*
 * Tests the text and file helpers. The string functions are checked on edge inputs: empty
 * arguments, case, replacements that contain the pattern, and names with several dots. The file
 * tests run in a TempDirTest folder and check several things: failures come back as a FileResult
 * with a message, read-only targets and symbolic links are replaced rather than written through,
 * atomic writes leave no stray files, and modified times match QFileInfo to the millisecond.
 */
#include "core/FileUtils.h"
#include "core/TextUtils.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <filesystem>

using namespace kelmo;

// TrimText drops characters with codes below 33 from both ends, control characters such as 0x01
// included; PosOf counts from 1 and gives 0 for no match or an empty argument.
TEST(TextUtils, TrimAndPosition)
{
    EXPECT_EQ(TrimText(QStringLiteral("\t\r\n  a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(TrimText(QStringLiteral(" \t ")), QString());
    EXPECT_EQ(TrimText(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0")); // only codes below 33
    // b first occurs at index 1, so PosOf reports 2.
    EXPECT_EQ(PosOf(QStringLiteral("b"), QStringLiteral("abcb")), 2);
    EXPECT_EQ(PosOf(QStringLiteral("z"), QStringLiteral("abc")), 0);
    EXPECT_EQ(PosOf(QString(), QStringLiteral("abc")), 0);
    EXPECT_EQ(PosOf(QStringLiteral("a"), QString()), 0);
}

// ReplaceAll is case-sensitive, continues after each inserted text, and returns the input for an
// empty pattern; the QByteArray overload works the same way.
TEST(TextUtils, ReplaceAllDoesNotRescanReplacements)
{
    // Each a becomes aa exactly once; rescanning the inserted text would never end.
    EXPECT_EQ(ReplaceAll(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")), QStringLiteral("aaaaaa"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("abab"), QStringLiteral("ab"), QStringLiteral("b")), QStringLiteral("bb"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("AbA"), QStringLiteral("a"), QStringLiteral("x")), QStringLiteral("AbA"));
    // An empty pattern would match everywhere, so the input comes back unchanged.
    EXPECT_EQ(ReplaceAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    EXPECT_EQ(ReplaceAll(QByteArray("l1\r\nl2"), QByteArray("\r\n"), QByteArray("<br>")), QByteArray("l1<br>l2"));
}

// Only a dot in the last path part starts an extension, so a dot in a folder name does not count.
TEST(TextUtils, NamesAndFolders)
{
    EXPECT_EQ(NameWithoutExtension(QStringLiteral("/p/a/b.jpg")), QStringLiteral("b"));
    EXPECT_EQ(NameWithoutExtension(QStringLiteral("/p/my.holiday.jpg")), QStringLiteral("my.holiday"));
    EXPECT_EQ(NameWithoutExtension(QStringLiteral("/p.d/noext")), QStringLiteral("noext"));
    // Repeated trailing slashes collapse to one and a missing one is added, but an empty folder
    // stays empty rather than becoming a slash.
    EXPECT_EQ(NormalizeFolder(QStringLiteral("/a/b///")), QStringLiteral("/a/b/"));
    EXPECT_EQ(NormalizeFolder(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    EXPECT_EQ(NormalizeFolder(QString()), QString());
    EXPECT_EQ(FolderOf(QStringLiteral("/a/b/c.jpg")), QStringLiteral("/a/b/"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/a/b/c.jpg")), QStringLiteral("c.jpg"));
}

// 9999 stays in bytes while 10000 is already Kb, and 1000000 is Mb although it is less than 1024
// squared; the number is divided by powers of 1024, and bigger units show more decimals.
TEST(FileSizeText, UsesDecimalThresholdsAndBinaryDivisors)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // 10000/1024 is 9.77, shown as 9.8 Kb; 1000000/1048576 is 0.954, shown as 0.95 Mb;
    // 2000000000/1073741824 is 1.8626, shown as 1.863 Gb.
    const struct {
        qint64 size;
        const char *text;
    } cases[] = {
        {0, "0 bytes"},       {9999, "9,999 bytes"}, {10000, "9.8 Kb"},        {123456, "120.6 Kb"},
        {1000000, "0.95 Mb"}, {5000000, "4.77 Mb"},  {2000000000, "1.863 Gb"}, {-1, "-1 bytes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileSizeText(c.size, english), QLatin1String(c.text)) << c.size;
    const QLocale german(QLocale::German, QLocale::Germany);
    // The locale supplies the separators: German writes a comma for decimals and a dot for
    // thousands.
    EXPECT_EQ(FileSizeText(123456, german), QStringLiteral("120,6 Kb"));
    EXPECT_EQ(FileSizeText(9999, german), QStringLiteral("9.999 bytes"));
}

// Each 8-bit channel moves by the amount and is clamped to 0..255: in the first case 255 becomes
// 205 (0xCD) and 128 becomes 78 (0x4E).
TEST(Colors, DarkenAndLightenClampEachChannel)
{
    EXPECT_EQ(DarkenColor(0x00FF801E, 50), 0x00CD4E00u); // red 30 - 50 stays at 0
    // 240 plus 20 clamps to 255, 16 becomes 36 (0x24) and 10 becomes 30 (0x1E).
    EXPECT_EQ(LightenColor(0x00F0100A, 20), 0x00FF241Eu);
    EXPECT_EQ(DarkenColor(0x00123456, 0), 0x00123456u);
}

class FileUtilsTest : public TempDirTest { };

// FileSizeOf gives -1 both for a folder and for a missing path, and the text form shows that -1 as
// it is; IsFolder is false for a file and for an empty path.
TEST_F(FileUtilsTest, SizesAndFolders)
{
    writeBytes(path("f.bin"), QByteArray(1234, 'x'));
    EXPECT_EQ(FileSizeOf(path("f.bin")), 1234);
    EXPECT_EQ(FileSizeOf(dir.path()), -1);
    EXPECT_EQ(FileSizeOf(path("missing")), -1);
    EXPECT_EQ(FileSizeTextOf(path("missing"), QLocale::c()), QStringLiteral("-1 bytes"));
    EXPECT_TRUE(IsFolder(dir.path()));
    EXPECT_FALSE(IsFolder(path("f.bin")));
    EXPECT_FALSE(IsFolder(QString()));
}

// A target that only its owner may read is still replaced; a missing source creates no target, and
// a missing target folder makes the copy fail.
TEST_F(FileUtilsTest, CopyFileOverReplacesReadOnlyTargetsAndKeepsItsSource)
{
    writeBytes(path("src"), "new content");
    writeBytes(path("dst"), "old");
    QFile(path("dst")).setPermissions(QFileDevice::ReadOwner);
    EXPECT_TRUE(CopyFileOver(path("src"), path("dst")).ok());
    EXPECT_EQ(readBytes(path("dst")), QByteArray("new content"));
    EXPECT_FALSE(CopyFileOver(path("missing"), path("dst2")).ok());
    EXPECT_FALSE(QFile::exists(path("dst2")));
    EXPECT_FALSE(CopyFileOver(path("src"), path("no/such/folder/x")).ok());
}

// A target that is a folder, or lies in a missing folder, fails with a message and leaves the
// folder as it was; a read-only file is still replaced.
TEST_F(FileUtilsTest, AtomicWriteReportsFailureAndLeavesNoStrayFiles)
{
    QDir().mkpath(path("taken"));
    for (const QString &target : {path("taken"), path("no/such/folder/f.txt")}) {
        const FileResult written = WriteFileAtomically(target, "new");
        EXPECT_FALSE(written.ok()) << target.toStdString();
        EXPECT_FALSE(written.error.isEmpty());
    }
    EXPECT_TRUE(IsFolder(path("taken")));
    writeBytes(path("f.txt"), "old");
    QFile(path("f.txt")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(WriteFileAtomically(path("f.txt"), "new").ok());
    EXPECT_EQ(readBytes(path("f.txt")), QByteArray("new"));
    // Any temporary file left beside the target would show up in this list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.txt")});
}

// The records of written files hold these numbers: they must stay what QFileInfo gave, to the
// millisecond, before and after 1970.
TEST_F(FileUtilsTest, ModifiedTimeIsQFileInfosInMilliseconds)
{
    using namespace std::chrono;
    writeBytes(path("f.txt"), "x");
    // The times include 0, a time 250 ms after one day before 1970, and values with non-zero
    // milliseconds, each compared with both the set value and QFileInfo.
    for (const qint64 ms : {qint64(0), qint64(1700000000123), qint64(-86400000 + 250), qint64(1234567890999)}) {
        std::filesystem::last_write_time(FsPath(path("f.txt")), file_clock::from_sys(sys_time<milliseconds>(milliseconds(ms))));
        EXPECT_EQ(ModifiedMSecsOf(path("f.txt")), ms);
        EXPECT_EQ(ModifiedMSecsOf(path("f.txt")), QFileInfo(path("f.txt")).lastModified().toMSecsSinceEpoch()) << ms;
    }
    EXPECT_EQ(ModifiedMSecsOf(path("missing")), -1);
}

// Writing the same bytes leaves the existing file in place, while different bytes, even of the
// same length, produce a new file.
TEST_F(FileUtilsTest, AtomicWriteLeavesAFileThatHoldsTheBytesAlone)
{
    // A second name for the file tells whether it was replaced: a rewrite is a new file.
    namespace fs = std::filesystem;
    writeBytes(path("f.txt"), "same");
    fs::create_hard_link(FsPath(path("f.txt")), FsPath(path("link")));
    const struct {
        QByteArray bytes;
        bool replaced;
    } cases[] = {{"same", false}, {"sam", true}, {"SAME", true}};
    for (const auto &c : cases) {
        ASSERT_TRUE(WriteFileAtomically(path("f.txt"), c.bytes).ok());
        EXPECT_EQ(readBytes(path("f.txt")), c.bytes);
        // equivalent stays true only while both names refer to one file, so a replaced file no
        // longer matches the link.
        EXPECT_EQ(!fs::equivalent(FsPath(path("f.txt")), FsPath(path("link"))), c.replaced) << c.bytes.toStdString();
        QFile::remove(path("link"));
        // The link is made again so each case starts from a shared file.
        fs::create_hard_link(FsPath(path("f.txt")), FsPath(path("link")));
    }
}

// ReplaceFile puts a regular file in place of a symbolic link instead of writing through it, and
// CopyFileOver does the same.
TEST_F(FileUtilsTest, ReplaceFileReplacesLinksAndSaysWhyItFailed)
{
    // A link in the album folder is replaced; the file it points to keeps its bytes.
    writeBytes(path("photo.jpg"), "the photo");
    ASSERT_TRUE(QFile::link(path("photo.jpg"), path("index.html")));
    EXPECT_TRUE(ReplaceFile(path("index.html"), "<html>").ok());
    EXPECT_FALSE(QFileInfo(path("index.html")).isSymLink());
    EXPECT_EQ(readBytes(path("index.html")), QByteArray("<html>"));
    EXPECT_EQ(readBytes(path("photo.jpg")), QByteArray("the photo"));
    ASSERT_TRUE(QFile::link(path("photo.jpg"), path("copy.jpg")));
    writeBytes(path("button.gif"), "GIF89a");
    EXPECT_TRUE(CopyFileOver(path("button.gif"), path("copy.jpg")).ok());
    EXPECT_EQ(readBytes(path("photo.jpg")), QByteArray("the photo"));

    // A regular file keeps its permissions.
    QFile(path("index.html")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(ReplaceFile(path("index.html"), "again").ok());
    // The new file keeps the mode set before, so neither owner-write nor other-read is set.
    EXPECT_EQ(QFile(path("index.html")).permissions() & (QFileDevice::WriteOwner | QFileDevice::ReadOther), 0);

    QDir().mkpath(path("taken.html"));
    FileResult replaced = ReplaceFile(path("taken.html"), "x");
    EXPECT_FALSE(replaced.ok());
    // A failure message starts with cannot write, the path and a colon, followed by a reason.
    EXPECT_TRUE(replaced.error.startsWith("cannot write " + path("taken.html") + ": ")) << replaced.error.toStdString();
    replaced = ReplaceFile(path("no/folder/x.html"), "x");
    EXPECT_FALSE(replaced.ok());
    EXPECT_TRUE(replaced.error.startsWith("cannot write " + path("no/folder/x.html") + ": ")) << replaced.error.toStdString();
    // Hidden is included so temporary names starting with a dot are listed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files).filter(".tmp"), QStringList())
        << "no temporary file is left";

    // photo.jpg is a file, so no folder can be made beneath it.
    const FileResult made = MakeFolders(path("photo.jpg/sub"));
    EXPECT_FALSE(made.ok());
    EXPECT_FALSE(made.error.isEmpty());
    EXPECT_TRUE(MakeFolders(path("a/b/c")).ok());
}
