/*
 * Checks the album model: how per-picture description lines are parsed and written back, and how
 * AlbumProject edits, moves, deletes and clears pictures. It also covers thumbnail naming,
 * StyleSettings defaults and start values, and whether the hand-typed style key table is
 * consistent. The helpers build a project whose numbered pictures carry their index in every
 * field. That way each test can see where a picture's data ended up after reordering.
 */
#include "core/AlbumProject.h"
#include "core/ProgramSettings.h"
#include "core/StyleRegistry.h"

#include "TestSupport.h"

#include <QSet>

using namespace kelmo;

namespace {

// Every field embeds index i. For i=2 that gives "/pics/p2.jpg", short "short 2", width "802" and
// height "602" (the strings "80"+"2" and "60"+"2"). The first PictureDescriptions argument is the
// position written as field 0 of the line.
AlbumProject projectWithPictures(int count)
{
    AlbumProject project;
    for (int i = 0; i < count; ++i) {
        const QString n = QString::number(i);
        ImageEntry entry;
        entry.originalPath = QStringLiteral("/pics/p") + n + QStringLiteral(".jpg");
        entry.fileName = QStringLiteral("p") + n + QStringLiteral(".jpg");
        entry.descriptions = PictureDescriptions(i, QStringLiteral("short ") + n, QStringLiteral("long ") + n,
                                                 QStringLiteral("80") + n, QStringLiteral("60") + n);
        entry.exifText = QStringLiteral("exif ") + n;
        entry.webImageName = QStringLiteral("web") + n + QStringLiteral(".jpg");
        project.images.push_back(entry);
    }
    return project;
}

// Reads through AlbumProject::shortDescription in album order, so a single list comparison shows
// the order after moves and deletes.
QStringList shortDescriptions(const AlbumProject &project)
{
    QStringList out;
    for (int i = 0; i < int(project.images.size()); ++i)
        out.append(project.shortDescription(i));
    return out;
}

}

// The cases expect the following. Spaces around quoted fields are trimmed, "<br>" becomes CRLF, a
// comma inside quotes stays text, an unterminated last quote still yields its text, and absent
// fields read as empty strings.
TEST(PictureDescriptions, ReadsTrimmedFieldsAndTreatsMissingOnesAsEmpty)
{
    // Each row is a source line followed by the expected short text, long text, width and height.
    const struct {
        const char *line;
        const char *shortText;
        const char *longText;
        const char *width;
        const char *height;
    } cases[] = {
        {"3, \" Beach \" ,\" Sun<br>and sea \",800,600", "Beach", "Sun\r\nand sea", "800", "600"},
        {",,", "", "", "", ""},
        {"7,\"only short\"", "only short", "", "", ""},
        {"", "", "", "", ""},
        {"1,\"a,b\",\"unterminated", "a,b", "unterminated", "", ""},
    };
    for (const auto &c : cases) {
        const PictureDescriptions record = PictureDescriptions::fromLine(QString::fromUtf8(c.line));
        // Reading alone never re-encodes the text: line() returns the input unchanged, even for
        // ",," or an unterminated quote.
        EXPECT_EQ(record.line(), QString::fromUtf8(c.line)) << "written back as read";
        EXPECT_EQ(record.shortDescription(), QString::fromUtf8(c.shortText)) << c.line;
        EXPECT_EQ(record.longDescription(), QString::fromUtf8(c.longText)) << c.line;
        EXPECT_EQ(record.width(), QString::fromUtf8(c.width)) << c.line;
        EXPECT_EQ(record.height(), QString::fromUtf8(c.height)) << c.line;
    }
}

// Both CRLF and bare LF are stored as "<br>", and reading back gives CRLF for every break, so
// "second\nthird" returns as "second\r\nthird".
TEST(AlbumProject, LongDescriptionOnThreeLinesIsStoredWithTwoBreaks)
{
    AlbumProject project = projectWithPictures(1);
    project.setLongDescription(0, QStringLiteral("first\r\nsecond\nthird"));
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral("0,\"short 0\",\"first<br>second<br>third\",800,600"));
    EXPECT_EQ(project.longDescription(0), QStringLiteral("first\r\nsecond\r\nthird"));
}

// movePicture leaves field 0 at the old position 2. Only a later edit rebuilds the line, which
// then takes the current position 0 and trims the short text.
TEST(AlbumProject, ChangedFieldRebuildsTheLineWithTheCurrentPosition)
{
    AlbumProject project = projectWithPictures(3);
    project.movePicture(2, 0);
    EXPECT_TRUE(project.images[0].descriptions.line().startsWith(u'2')) << "a move does not rewrite field 0";

    project.setShortDescription(0, QStringLiteral("  renamed  "));
    // The values 802 and 602 show that the moved picture kept its own size fields.
    EXPECT_EQ(project.images[0].descriptions.line(), QStringLiteral("0,\"renamed\",\"long 2\",802,602"));

    // Setting the web image size replaces width and height and leaves the short description as it
    // was.
    project.setWebImageSize(0, 1024, 768);
    EXPECT_EQ(project.webImageWidth(0), QStringLiteral("1024"));
    EXPECT_EQ(project.webImageHeight(0), QStringLiteral("768"));
    EXPECT_EQ(project.shortDescription(0), QStringLiteral("renamed"));

    // The quote and comma must be escaped so that both the short and the long field read back
    // intact.
    project.setShortDescription(0, QStringLiteral("say \"cheese\", twice"));
    EXPECT_EQ(project.shortDescription(0), QStringLiteral("say \"cheese\", twice")) << "a quote must not break the line";
    EXPECT_EQ(project.longDescription(0), QStringLiteral("long 2"));
}

// A move must carry the whole ImageEntry, not only its descriptions. Trace by original index:
// [0,1,2,3], then move(0,3) gives [1,2,3,0], move(3,1) gives [1,0,2,3], and delete(0) gives
// [0,2,3].
TEST(AlbumProject, MoveAndDeleteKeepEachPicturesDataTogether)
{
    AlbumProject project = projectWithPictures(4);
    project.movePicture(0, 3);
    EXPECT_EQ(shortDescriptions(project),
              (QStringList{QStringLiteral("short 1"), QStringLiteral("short 2"), QStringLiteral("short 3"),
                           QStringLiteral("short 0")}));
    const ImageEntry &moved = project.images[3];
    EXPECT_EQ(moved.originalPath, QStringLiteral("/pics/p0.jpg"));
    EXPECT_EQ(moved.exifText, QStringLiteral("exif 0"));
    EXPECT_EQ(moved.webImageName, QStringLiteral("web0.jpg"));

    project.movePicture(3, 1);
    project.deletePicture(0);
    EXPECT_EQ(shortDescriptions(project),
              (QStringList{QStringLiteral("short 0"), QStringLiteral("short 2"), QStringLiteral("short 3")}));
    EXPECT_EQ(project.images[0].webImageName, QStringLiteral("web0.jpg"));

    // With three pictures left, each pair has one end outside 0..2: -1, 3 or 5.
    for (const auto &[from, to] : {std::pair{-1, 0}, std::pair{0, 3}, std::pair{5, 1}})
        project.movePicture(from, to);
    project.deletePicture(3);
    project.deletePicture(-1);
    // Only the count is checked, so this shows that no out-of-range call added or removed a
    // picture.
    EXPECT_EQ(project.images.size(), 3u) << "positions outside the album change nothing";
}

// clear sets the path to "[none]" and the modified flag to false, and drops pictures and extra
// lines. It empties the three folder keys and sets the three background-image keys to "[none]".
// Other style values, such as colours, thumbnail size and index file name, survive.
TEST(AlbumProject, ClearEmptiesTheAlbumButKeepsValues)
{
    AlbumProject project = projectWithPictures(2);
    project.state.set(QStringLiteral("/albums/a.dps"), true);
    project.extraLines = {QStringLiteral("<p>x</p>")};
    project.style.setText(keys::albumFolder, QStringLiteral("/albums/a/"));
    project.style.setText(keys::indexBackgroundImage, QStringLiteral("/albums/bg.jpg"));
    project.style.setText(keys::photoBackgroundColour, QStringLiteral("#123456"));
    project.style.setInteger(keys::thumbnailMaxSize, 300);
    project.style.setText(keys::indexFileName, QStringLiteral("start.html"));

    project.clear();

    EXPECT_EQ(project.state.path(), QStringLiteral("[none]"));
    EXPECT_FALSE(project.state.isModified());
    EXPECT_TRUE(project.images.empty());
    EXPECT_TRUE(project.extraLines.isEmpty());
    for (const StyleKey key : {keys::albumFolder, keys::thumbnailsFolder, keys::imagesFolder})
        EXPECT_EQ(project.style.text(key), QString());
    for (const StyleKey key : {keys::indexBackgroundImage, keys::cellBackgroundImage, keys::photoBackgroundImage})
        EXPECT_EQ(project.style.text(key), QStringLiteral("[none]"));
    EXPECT_EQ(project.style.text(keys::photoBackgroundColour), QStringLiteral("#123456"));
    EXPECT_EQ(project.style.integer(keys::thumbnailMaxSize), 300);
    EXPECT_EQ(project.style.text(keys::indexFileName), QStringLiteral("start.html"));
}

// A thumbnail path is the folder, then the trimmed prefix, then the source base name with only its
// last suffix replaced. "IMG 1.large.png" keeps ".large" and gets ".jpg"; with the jpeg2000 flag
// the suffix is ".jp2".
TEST(AlbumProject, ThumbnailPathFollowsFolderPrefixAndFormat)
{
    AlbumProject project;
    project.style.setText(keys::thumbnailsFolder, QStringLiteral("/album/thumbs/"));
    project.style.setText(keys::thumbnailPrefix, QStringLiteral(" th_ "));
    EXPECT_EQ(project.thumbnailPathFor(QStringLiteral("/pics/IMG 1.large.png")),
              QStringLiteral("/album/thumbs/th_IMG 1.large.jpg"));
    project.style.setFlag(keys::jpeg2000, true);
    EXPECT_EQ(project.thumbnailPathFor(QStringLiteral("/pics/a.jpg")), QStringLiteral("/album/thumbs/th_a.jp2"));
}

// A name with quotes and commas must not spill into the line's other fields.
TEST(AlbumProject, NewPictureIsNamedAfterItsFileAtItsPosition)
{
    AlbumProject project;
    project.style.setText(keys::thumbnailsFolder, QStringLiteral("/album/thumbs/"));
    // The file name is taken from the path untrimmed. The short description is that name trimmed
    // and without ".jpg", and position 3 becomes field 0.
    const ImageEntry entry = project.newPicture(QStringLiteral("/pics/ Say \"cheese\", all.jpg"), 3);
    EXPECT_EQ(entry.fileName, QStringLiteral(" Say \"cheese\", all.jpg"));
    EXPECT_EQ(entry.thumbnailPath, project.thumbnailPathFor(entry.originalPath));
    // Inside the quoted short field quotes are doubled. The long description is an empty quoted
    // field, while width and height are left empty and unquoted.
    EXPECT_EQ(entry.descriptions.line(), QStringLiteral("3,\"Say \"\"cheese\"\", all\",\"\",,"));
    EXPECT_EQ(entry.descriptions.shortDescription(), QStringLiteral("Say \"cheese\", all"));
    EXPECT_EQ(entry.descriptions.longDescription(), QString());
    EXPECT_EQ(entry.descriptions.width(), QString());
}

TEST(StyleSettings, StartsFromTheStartColumnAndTheSettingsFile)
{
    StyleSettings style;
    EXPECT_EQ(style.integer(keys::indexColumns), 4);
    EXPECT_EQ(style.integer(keys::indexFontSize), 12) << "an empty start cell means the default";
    EXPECT_EQ(style.text(keys::indexBackgroundColour), QStringLiteral("#C0C0C0"));
    EXPECT_EQ(style.integer(keys::navigationButtonSet), -1);
    EXPECT_EQ(style.text(keys::ownPageLinkText), QStringLiteral("vervang"));
    EXPECT_EQ(style.text(keys::copyright), QString()) << "no example text in a new project";
    EXPECT_EQ(style.integer(keys::thumbnailMaxSize), 240);
    EXPECT_EQ(style.text(keys::linkVisitedColour), QStringLiteral("#800080"));
    EXPECT_EQ(style.text(keys::photoScrollbarArrow), QStringLiteral("#FFFFFF"));

    ProgramSettings settings;
    ASSERT_FALSE(settings.startStyleValues.isEmpty());
    // Start values are (section, key, value) triples; "titlealign" under MainPage sets
    // indexTitleAlignment.
    settings.startStyleValues.append({QStringLiteral("MainPage"), QStringLiteral("titlealign"), QStringLiteral("2")});
    // 7 names no entry of this option list, so the alignment reads -1 afterwards.
    settings.startStyleValues.append({QStringLiteral("PhotoPage"), QStringLiteral("PPAlignLD"), QStringLiteral("7")});
    settings.startStyleValues.append({QStringLiteral("Options"), QStringLiteral("cLengthUnit"), QStringLiteral("em")});
    settings.startStyleValues.append({QStringLiteral("MainPage"), QStringLiteral("cLengthUnit"), QStringLiteral("em")});
    // Default-constructed ValueRules are passed, so the rows are applied under those default
    // rules.
    style.applyStartValues(settings.startStyleValues, ValueRules{});
    EXPECT_EQ(style.integer(keys::indexTitleAlignment), 2);
    EXPECT_EQ(style.integer(keys::longDescriptionAlignment), -1) << "an index naming no entry selects none";
    EXPECT_EQ(style.integer(keys::cellBorderStyle), 0);
    EXPECT_EQ(style.text(keys::lengthUnit), QStringLiteral("em"));
}

// The table is data typed by hand; these catch the slips a loop over it would silently carry.
TEST(StyleRegistry, RowsAreConsistent)
{
    // Names are stored upper-cased, so a repeated row that differs only in letter case is still
    // reported.
    QSet<QString> names;
    QSet<int> themePositions;
    for (int i = 0; i < kStyleKeyCount; ++i) {
        const StyleKeyInfo &info = kStyleKeys[i];
        const QString section =
            QString::fromLatin1(SectionName(info.section).data(), qsizetype(SectionName(info.section).size()));
        const QString name = section + u'/' + QString::fromLatin1(info.key);
        EXPECT_FALSE(names.contains(name.toUpper())) << "repeated row " << name.toStdString();
        names.insert(name.toUpper());

        // A lookup with the section lowered and the key uppered must find the same row, so
        // FindStyleKey ignores case in both parts.
        const auto found = FindStyleKey(section.toLower(), QString::fromLatin1(info.key).toUpper());
        ASSERT_TRUE(found.has_value()) << name.toStdString();
        EXPECT_EQ(found->index, i);

        // Both the plain default and, when the row has one, the start value are checked.
        const int values[] = {info.number, info.hasStart ? info.startNumber : info.number};
        // Plain integers with a range must lie within [minimum, maximum]. List keys may range from
        // -1 (nothing chosen) up to the last entry's index.
        if (info.type == ValueType::Integer && info.listKind == ListKind::None && info.hasRange()) {
            for (int v : values)
                EXPECT_TRUE(v >= info.minimum && v <= info.maximum) << name.toStdString();
        }
        if (info.listKind == ListKind::DropDown || info.listKind == ListKind::OptionButtons) {
            for (int v : values)
                EXPECT_TRUE(v >= -1 && v < int(info.entries.size())) << name.toStdString();
        }
        // ReadColourText must return the stored default text unchanged, so each default is already
        // in the form the reader produces.
        if (info.type == ValueType::Colour) {
            EXPECT_EQ(ReadColourText(QString::fromLatin1(info.hasStart ? info.startText : info.text)),
                      std::optional<QString>(QString::fromLatin1(info.hasStart ? info.startText : info.text)))
                << name.toStdString();
        }
        // The dark colours are held in a theme section of their own.
        if (!info.inProjectFile && i != StyleKey(keys::darkColours).index) {
            EXPECT_TRUE(info.themeKey) << name.toStdString() << " is held nowhere";
        }
        // Theme positions must be distinct across rows.
        if (info.themeKey) {
            EXPECT_FALSE(themePositions.contains(info.themePosition)) << name.toStdString();
            themePositions.insert(info.themePosition);
        }
    }
    // Because the positions are distinct, finding every p below their count proves they are
    // exactly 0..n-1 with no gap.
    for (int p = 0; p < themePositions.size(); ++p)
        EXPECT_TRUE(themePositions.contains(p)) << "theme position " << p << " is missing";
    // The mixed-case section and lower-case key still resolve, and an unknown key yields an empty
    // optional.
    EXPECT_EQ(FindStyleKey(QStringLiteral("Mainpage"), QStringLiteral("fsize")), std::optional(keys::indexFontSize));
    EXPECT_FALSE(FindStyleKey(QStringLiteral("MainPage"), QStringLiteral("nosuchkey")).has_value());
}
