/*
 * Tests the line-based ini reader and writer in its two stored forms. Utf16IniFile stores UTF-16LE
 * with a byte-order mark, and AnsiIniFile stores UTF-8 with no mark; on reading, the encoding is
 * chosen by the byte-order mark. Section and key names match regardless of case, and a read takes
 * the first matching key, looking on into later repeats of a section. Each write stores the whole
 * file unless batch mode holds the changes for one store. Broken, cut or missing files read as
 * partial or empty and are never created by a read.
 */
#include "core/IniFile.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

using namespace kelmo;

class IniTest : public TempDirTest { };

namespace {

const QString kText = QStringLiteral("[Options]\r\ntitle=Ærø 東京\r\n");

}

TEST_F(IniTest, ReadsEveryEncodingByItsMark)
{
    const struct {
        const char *name;
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {"utf16le", utf16le(kText), "Ærø 東京"},
        {"utf16be", utf16be(kText), "Ærø 東京"},
        {"utf8bom", "\xEF\xBB\xBF" + kText.toUtf8(), "Ærø 東京"},
        {"utf8", kText.toUtf8(), "Ærø 東京"},
        {"latin1", QByteArray("[Options]\ntitle=\xC6r\xF8\n"), "Ærø"},
    };
    for (const auto &c : cases) {
        writeBytes(path(c.name), c.bytes);
        // Lower-case section and upper-case key names still match. Unmarked bytes that are not
        // UTF-8 are read as Latin-1.
        EXPECT_EQ(Utf16IniFile(path(c.name)).readString("options", "TITLE", "x"), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(IniTest, BadFilesReadAsEmptyOrPartial)
{
    // A single odd byte after UTF-16 text is dropped, and the lines before it still read.
    writeBytes(path("odd"), utf16le(QStringLiteral("[A]\r\nk=v\r\n")) + "\x41");
    EXPECT_EQ(Utf16IniFile(path("odd")).readString("A", "k", "d"), QStringLiteral("v"));

    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919) & 0xFF));
    writeBytes(path("binary"), binary);
    // Bytes that hold no recognisable section or key read as an empty file, so every read gives
    // its default.
    Utf16IniFile garbage(path("binary"));
    EXPECT_EQ(garbage.readString("A", "k", "d"), QStringLiteral("d"));

    // With the 2-byte mark, 21 bytes keep nine whole characters of the text plus one byte of the
    // LF after the v. So k=v still reads even though the line end is cut.
    writeBytes(path("truncated"), utf16le(QStringLiteral("[A]\r\nk=v\r\n[B")).left(21));
    EXPECT_EQ(Utf16IniFile(path("truncated")).readString("A", "k", "d"), QStringLiteral("v"));

    writeBytes(path("empty"), "");
    EXPECT_EQ(AnsiIniFile(path("empty")).readInteger("A", "k", 7), 7);
    EXPECT_EQ(AnsiIniFile(path("missing")).readString("A", "k", "d"), QStringLiteral("d"));
    EXPECT_FALSE(QFile::exists(path("missing"))) << "reading alone must not create the file";
}

TEST_F(IniTest, LineClassesAndMatching)
{
    // The file mixes CR, LF and CR LF line ends, and adds a key above every header, a line with no
    // equals sign, a key with no name, a padded header and a repeated section. Spaces around
    // header names, keys and values are trimmed.
    writeBytes(path("f.ini"),
               "stray=before any header\r"
               "[mainpage]\n"
               "  Title  =  Hello World  \r\n"
               "no equals sign\r\n"
               "=empty key\r\n"
               "\r\n"
               "[ Other ]\r\n"
               "k=1\r\n"
               "[MAINPAGE]\r\n"
               "Title=second\r\n"
               "Extra=found in the second occurrence\r\n");
    Utf16IniFile ini(path("f.ini"));
    EXPECT_EQ(ini.readString("MainPage", "title", "d"), QStringLiteral("Hello World"));
    // A key missing from the first occurrence of a section is found in a later one.
    EXPECT_EQ(ini.readString("MainPage", "extra", "d"), QStringLiteral("found in the second occurrence"));
    EXPECT_EQ(ini.readString("Other", "K", "d"), QStringLiteral("1"));
    // An empty key name never matches. A key above every header cannot be reached through an empty
    // section name.
    EXPECT_EQ(ini.readString("MainPage", "", "d"), QStringLiteral("d"));
    EXPECT_EQ(ini.readString("", "stray", "d"), QStringLiteral("d"));
    // Keys from every occurrence of the section are listed in file order with their stored
    // spelling, repeats included. The line without an equals sign and the nameless key are left
    // out.
    EXPECT_EQ(ini.sectionKeys("mainpage"), (QStringList{"Title", "Title", "Extra"}));
}

TEST_F(IniTest, TypedReads)
{
    writeBytes(path("f.ini"), "[S]\r\nn= 42 \r\nbad=4x\r\nbig=99999999999\r\nt=1\r\nf=0\r\nm=-1\r\nq=\"quoted\"\r\nempty=\r\n");
    Utf16IniFile w(path("f.ini"));
    // Integers are trimmed before parsing. Text that is not wholly a number, or that does not fit
    // an int, gives the default.
    EXPECT_EQ(w.readInteger("S", "n", 0), 42);
    EXPECT_EQ(w.readInteger("S", "bad", 7), 7);
    EXPECT_EQ(w.readInteger("S", "big", 7), 7);
    EXPECT_EQ(w.readInteger("S", "absent", 7), 7);
    EXPECT_TRUE(w.readBool("S", "t", false));
    EXPECT_FALSE(w.readBool("S", "f", true));
    // Only 0 and 1 are booleans; -1 gives back whichever default is passed.
    EXPECT_TRUE(w.readBool("S", "m", true));
    EXPECT_FALSE(w.readBool("S", "m", false));
    // The UTF-16 form keeps surrounding quotes while the 8-bit form strips them. An empty value
    // reads as empty, not as the default.
    EXPECT_EQ(w.readString("S", "q", ""), QStringLiteral("\"quoted\""));
    EXPECT_EQ(w.readString("S", "empty", "d"), QString());
    EXPECT_EQ(AnsiIniFile(path("f.ini")).readString("S", "q", ""), QStringLiteral("quoted"));
}

TEST_F(IniTest, WritesFollowTheLineListRules)
{
    // The replaced key keeps its stored spelling. The new key goes at the end of its section,
    // after the blank line. A section not yet in the file is added at the end, and a differently
    // cased name reuses the existing section.
    writeBytes(path("f.ini"), "[Files]\r\nlopimTP=/old/\r\n\r\n[Next]\r\na=1\r\n");
    {
        AnsiIniFile ini(path("f.ini"));
        ini.writeString("Files", "lopImTP", "/new/");
        ini.writeString("files", "added", "x");
        ini.writeString("Fresh", "k", "v");
        ini.writeString("next", "b", "2");
    }
    EXPECT_EQ(readBytes(path("f.ini")),
              QByteArray("[Files]\r\nlopimTP=/new/\r\n\r\nadded=x\r\n"
                         "[Next]\r\na=1\r\nb=2\r\n"
                         "[Fresh]\r\nk=v\r\n"));
}

TEST_F(IniTest, WritesGoToTheFirstOccurrenceOfASection)
{
    writeBytes(path("f.ini"), "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=2\r\n");
    Utf16IniFile ini(path("f.ini"));
    // Only the first occurrence of a section is written, so the later y=2 stays in the file but
    // reads no longer see it.
    ini.writeString("A", "y", "3");
    EXPECT_EQ(ini.readString("A", "y", ""), QStringLiteral("3"));
    EXPECT_EQ(ini.encoded(), utf16le("[A]\r\nx=1\r\ny=3\r\n[B]\r\n[A]\r\ny=2\r\n"));
}

TEST_F(IniTest, EraseTakesStrayLinesAndRewriteAppends)
{
    writeBytes(path("f.ini"), utf16le("[Thumbs]\r\nCount=2\r\njunk line\r\n\r\n[Descr]\r\nDes0=a\r\n"));
    Utf16IniFile ini(path("f.ini"));
    // Erasing removes the header and every line up to the next header, blank and malformed lines
    // included. The section written afterwards is added at the end, and erasing an absent section
    // leaves the bytes as they were.
    ini.eraseSection("THUMBS");
    ini.writeInteger("Thumbs", "Count", 1);
    EXPECT_EQ(readBytes(path("f.ini")), utf16le("[Descr]\r\nDes0=a\r\n[Thumbs]\r\nCount=1\r\n"));
    ini.eraseSection("absent");
    EXPECT_EQ(readBytes(path("f.ini")), utf16le("[Descr]\r\nDes0=a\r\n[Thumbs]\r\nCount=1\r\n"));
}

TEST_F(IniTest, BatchStoreEqualsKeyByKeyStores)
{
    const QByteArray start = utf16le("[Options]\r\ncName=x\r\n[Keep]\r\nk=v\r\n[Thumbs]\r\nCount=9\r\n");
    writeBytes(path("single"), start);
    writeBytes(path("batch"), start);
    // The same erases and writes, including 300 picture keys, must produce identical bytes whether
    // each call stores the file or one batch store does.
    auto writeAll = [](LineIniFile &ini) {
        ini.eraseSection("Options");
        ini.writeString("Options", "cName", "/p/a.dps");
        ini.eraseSection("Thumbs");
        ini.writeInteger("Thumbs", "Count", 300);
        for (int i = 0; i < 300; ++i)
            ini.writeString("Thumbs", "Thumb" + QString::number(i), "/photos/" + QString::number(i) + ".jpg");
        ini.writeBool("MainPage", "useCR", true);
        ini.writeString("keep", "K", "w");
    };
    {
        Utf16IniFile single(path("single"));
        writeAll(single);
    }
    Utf16IniFile batch(path("batch"));
    batch.setBatchMode(true);
    writeAll(batch);
    EXPECT_EQ(readBytes(path("batch")), start) << "batch writes must not touch the disk";
    EXPECT_TRUE(batch.hasUnstoredChanges());
    ASSERT_TRUE(batch.store().ok());
    EXPECT_EQ(readBytes(path("batch")), readBytes(path("single")));
}

TEST_F(IniTest, StoreOverwritesReadOnlyFilesAndReportsFailure)
{
    writeBytes(path("ro.ini"), "[A]\r\nk=1\r\n");
    // A read-only file is replaced on store rather than refused.
    QFile::setPermissions(path("ro.ini"), QFileDevice::ReadOwner);
    AnsiIniFile(path("ro.ini")).writeInteger("A", "k", 2);
    EXPECT_EQ(readBytes(path("ro.ini")), QByteArray("[A]\r\nk=2\r\n"));

    // A folder at the file's path cannot be replaced, so store returns an error text while the
    // written value stays readable in memory.
    QDir().mkpath(path("folder.ini"));
    AnsiIniFile blocked(path("folder.ini"));
    blocked.setBatchMode(true);
    blocked.writeString("A", "k", "v");
    const FileResult stored = blocked.store();
    EXPECT_FALSE(stored.ok());
    EXPECT_FALSE(stored.error.isEmpty());
    EXPECT_EQ(blocked.readString("A", "k", ""), QStringLiteral("v")) << "the lines in memory stay";
}

TEST_F(IniTest, ValuesStayOnOneLine)
{
    Utf16IniFile ini(path("f.ini"));
    // Line breaks inside a value become spaces, so a value can never start a new line or section.
    // A CR LF pair gives a single space, as the expected text shows.
    ini.writeString("Descr", "Des0", "a\r\n[Options]\r\naMap=/etc/\nb");
    Utf16IniFile again(path("f.ini"));
    EXPECT_FALSE(again.hasSection("Options"));
    EXPECT_EQ(again.readString("Descr", "Des0", ""), QStringLiteral("a [Options] aMap=/etc/ b"));
}

TEST_F(IniTest, StoresUtf16LittleEndianOrEightBitText)
{
    {
        Utf16IniFile w(path("w.ini"));
        // The same é is stored as UTF-16LE with its mark by one form and as UTF-8 bytes by the
        // other.
        w.writeString("S", "k", QStringLiteral("é"));
        AnsiIniFile a(path("a.ini"));
        a.writeString("S", "k", QStringLiteral("é"));
    }
    EXPECT_EQ(readBytes(path("w.ini")), utf16le(QStringLiteral("[S]\r\nk=é\r\n")));
    EXPECT_EQ(readBytes(path("a.ini")), QStringLiteral("[S]\r\nk=é\r\n").toUtf8());
}
