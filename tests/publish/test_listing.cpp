/*
 * Checks that FTP directory-listing lines from several server styles, and MLSD fact lines, turn
 * into entries with the expected name, folder flag, size, owner and time. The kCases table drives
 * one test: each row is parsed twice, once in its own style and once with AutoDetect, so detection
 * must agree with the explicit style. Other tests check that a style rejects another server's
 * lines, that server type numbers map to styles, and that MLSD facts are read, with an unparseable
 * size becoming -1 rather than rejecting the line.
 */
#include "publish/RemoteListing.h"

#include "TestSupport.h"

using namespace kelmo;

namespace {

// One row of expectations; name nullptr means the line must yield no entry, and size -1 means the
// size is expected to be unknown rather than zero.
struct ListingCase {
    ListingStyle style;
    const char *line;
    const char *name; // nullptr: no entry
    bool folder;
    qint64 size;
    // Empty for styles whose lines carry no owner, such as MS-DOS and NetPresenz.
    const char *owner;
};

// Each style's own lines, and the same lines read by detection.
const ListingCase kCases[] = {
    {ListingStyle::Unix, "-rw-r--r--   1 anna  www      48213 Jan  5 12:34 photo 01.jpg", "photo 01.jpg", false, 48213, "anna"},
    {ListingStyle::Unix, "drwxr-xr-x   2 anna  www       4096 Dec 31  2023 thumbs", "thumbs", true, 4096, "anna"},
    {ListingStyle::Unix, "-rw-r--r--   1 1000      5000000000 Feb 29 00:01 big.bin", "big.bin", false, 5000000000, "1000"},
    {ListingStyle::Unix, "lrwxrwxrwx   1 root  root        7 Mar  1 09:00 www -> htdocs", "www", false, 7, "root"},
    {ListingStyle::Unix, "total 48", nullptr, false, 0, ""},
    {ListingStyle::Unix, "drwxr-xr-x   2 anna  www       4096 Dec 31  2023 ..", nullptr, false, 0, ""},
    {ListingStyle::MsDos, "01-05-24  12:34PM       <DIR>          My Pictures", "My Pictures", true, -1, ""},
    {ListingStyle::MsDos, "12-31-2023  23:59              1,234 index.htm", "index.htm", false, 1234, ""},
    {ListingStyle::Vms, "PHOTO.JPG;3           95/96    5-JAN-2024 12:34:56  [WEB,ANNA]   (RWED,RWED,RE,)", "PHOTO.JPG", false,
     95 * 512, "ANNA"},
    {ListingStyle::Vms, "THUMBS.DIR;1           1/3     5-JAN-2024 12:34  [ANNA]   (RWE,RWE,RE,E)", "THUMBS", true, 512, "ANNA"},
    {ListingStyle::Vms, "Directory DISK$USER:[ANNA.WEB]", nullptr, false, 0, ""},
    {ListingStyle::NetWare, "d [RWCEAFMS] anna                512 Jan 05 12:34 thumbs", "thumbs", true, 512, "anna"},
    {ListingStyle::NetWare, "- [RWCEAFMS] anna              48213 Jan 05  2023 photo.jpg", "photo.jpg", false, 48213, "anna"},
    {ListingStyle::NetPresenz, "-------r--         326  1391972  1392298 Nov 22  1995 MegaPhone.sit", "MegaPhone.sit", false,
     1392298, ""},
    {ListingStyle::NetPresenz, "drwxrwxr-x               folder        2 May 10  1996 network", "network", true, -1, ""},
    {ListingStyle::NetTerm, "-rw-rw-rw-   1 user     group        2048 Jun 12 08:15 page1.htm", "page1.htm", false, 2048, "user"},
    {ListingStyle::NetTerm, "06-12-2024  08:15        <DIR>  images", "images", true, -1, ""},
    // Hostile sizes: one that does not fit in 64 bits is unknown, never wrapped or zero.
    {ListingStyle::Vms, "HUGE.JPG;1   99999999999999999/3   5-JAN-2024 12:34  [ANNA]", "HUGE.JPG", false, -1, "ANNA"},
    {ListingStyle::Vms, "MAX.JPG;1   18014398509481983   5-JAN-2024 12:34  [ANNA]", "MAX.JPG", false, 9223372036854775296,
     "ANNA"},
    {ListingStyle::Unix, "-rw-r--r--   1 anna  www  99999999999999999999 Jan  5 12:34 huge", "huge", false, -1, "anna"},
    // Resource and data forks whose sum does not fit: not a NetPresenz line, read as UNIX.
    {ListingStyle::Unix, "-rw-r--r-- 9223372036854775807 9223372036854775807 9223372036854775807 Jan  5 12:34 big", "big", false,
     9223372036854775807, "9223372036854775807"},
    {ListingStyle::MsDos, "12-31-2023  23:59   99,999,999,999,999,999,999 huge.iso", "huge.iso", false, -1, ""},
};

}

TEST(ListingTest, EachServerStyleAndDetectionReadTheirLines)
{
    // Every row runs under both its own style and AutoDetect.
    for (const ListingCase &c : kCases) {
        for (ListingStyle style : {c.style, ListingStyle::AutoDetect}) {
            SCOPED_TRACE(c.line);
            // A trailing "\r" is appended to every line, so each parser must drop the carriage
            // return of a CRLF line ending before it reads the name at the end.
            const auto entry = ParseListLine(QString::fromLatin1(c.line) + QStringLiteral("\r"), style);
            if (!c.name) {
                EXPECT_FALSE(entry);
                continue;
            }
            ASSERT_TRUE(entry);
            EXPECT_EQ(entry->name, QString::fromLatin1(c.name));
            EXPECT_EQ(entry->isFolder, c.folder);
            EXPECT_EQ(entry->size, c.size);
            EXPECT_EQ(entry->owner, QString::fromLatin1(c.owner));
            // Every accepted line must also yield some modification text, whatever its date
            // format.
            EXPECT_FALSE(entry->modified.isEmpty());
        }
    }
}

TEST(ListingTest, StylesDoNotReadOtherServersLines)
{
    EXPECT_FALSE(ParseListLine(QStringLiteral("01-05-24  12:34PM       <DIR>          x"), ListingStyle::Unix));
    EXPECT_FALSE(ParseListLine(QStringLiteral("-rw-r--r--   1 a  b  1 Jan  5 12:34 x"), ListingStyle::Vms));
    // A UNIX line with numeric owner and group is not taken for a NetPresenz one.
    const auto entry = ParseListLine(QStringLiteral("-rw-r--r--   1 1000 1000  77 Jan  5 12:34 x"), ListingStyle::AutoDetect);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->size, 77);
    EXPECT_EQ(entry->group, QStringLiteral("1000"));
    // An unmapped server type number falls back to AutoDetect instead of failing.
    EXPECT_EQ(ListingStyleForServerType(9), ListingStyle::NetWare);
    EXPECT_EQ(ListingStyleForServerType(42), ListingStyle::AutoDetect);
}

TEST(ListingTest, MlsdFactsGiveTypeSizeAndTime)
{
    const auto file =
        ParseMlsdLine(QStringLiteral("modify=20240105123456;perm=radfwMT;size=3;type=file;unique=fe0; my file.txt\r"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->name, QStringLiteral("my file.txt"));
    EXPECT_EQ(file->size, 3);
    EXPECT_FALSE(file->isFolder);
    // The compact modify fact 20240105123456 is reformatted with separators.
    EXPECT_EQ(file->modified, QStringLiteral("2024-01-05 12:34:56"));
    const auto folder = ParseMlsdLine(QStringLiteral("type=dir;modify=20240105123456; thumbs"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder);
    // A size that overflows, is negative, or carries a "+" sign gives -1 while the rest of the
    // line still parses; the result is dereferenced, so the entry must exist.
    for (const char *size : {"size=99999999999999999999", "size=-5", "size=+5"})
        EXPECT_EQ(ParseMlsdLine(QString::fromLatin1(size) + QStringLiteral(";type=file; x"))->size, -1) << size;
    // A cdir entry names the listed directory itself, not something inside it, so it yields no
    // entry.
    EXPECT_FALSE(ParseMlsdLine(QStringLiteral("type=cdir; /www")));
    EXPECT_FALSE(ParseMlsdLine(QStringLiteral("garbage")));
}
