/*
 * Tests the description commands: storing edited short and long texts, the case commands, the
 * values that can be inserted into descriptions, and DescriptionInserter's replace, add and undo.
 * Every test runs on a DescribedSite of three pictures and uses fixedSources, so EXIF data, the
 * date separator and today's date are fixed. The second picture has no EXIF data, which checks how
 * each command handles a missing value.
 */
#include "ScriptedPrompts.h"
#include "SiteFixture.h"
#include "TestSupport.h"

#include "commands/Descriptions.h"

using namespace kelmo;

namespace {

// Three pictures whose short descriptions start as "short 0" to "short 2", as the tests below rely
// on.
struct DescribedSite : SiteFixture {
    DescribedSite()
        : SiteFixture(3)
    {
        // Gives the project a file name and clears its modified flag; StoringEditedTexts later
        // sets "[none]" to get NoProjectFile.
        project.state.set(QStringLiteral("/album/p.dps"), false);
    }

    QStringList shortTexts() const
    {
        QStringList texts;
        for (int i = 0; i < int(project.images.size()); ++i)
            texts << project.shortDescription(i);
        return texts;
    }
    // Reads the stored form, in which line breaks are kept as <br>, unlike longDescription, which
    // gives them back as \r\n.
    QStringList longTexts() const
    {
        QStringList texts;
        for (int i = 0; i < int(project.images.size()); ++i)
            texts << project.images[std::size_t(i)].descriptions.heldLongDescription();
        return texts;
    }
};

// Returns fixed sources, so that date, file and EXIF items give the same values on every run.
InsertSources fixedSources()
{
    InsertSources sources;
    sources.dateSeparator = QStringLiteral("-");
    sources.today = QStringLiteral("2024-03-01");
    // The second picture has no EXIF data.
    sources.readExif = [](const QString &path) {
        InsertSources::Exif exif;
        if (path.endsWith(QLatin1String("pic1.jpg")))
            return exif;
        exif.present = true;
        // Item 0 rebuilds this EXIF date with the chosen separator: "-" gives 2009-05-01, while a
        // space gives 20090501 with no separator at all.
        exif.photoDate = QStringLiteral("2009:05:01 14:33:20");
        exif.model = QStringLiteral("Model \"X\"");
        exif.make = QStringLiteral("Make");
        exif.comment = QStringLiteral("  hello  ");
        exif.jpegComment = QStringLiteral("jpeg note");
        exif.title = QStringLiteral("Harbour");
        exif.description = QStringLiteral("Boats at dawn");
        return exif;
    };
    return sources;
}

}

// The stored description line shows both texts in double quotes. That is why a double quote inside
// a text is refused, and why the line only changes when a store succeeds.
TEST(Descriptions, StoringEditedTexts)
{
    DescribedSite site;
    ScriptedPrompts prompts;
    EXPECT_EQ(StoreShortDescription(site.project, 1, QStringLiteral("  \tBeach  "), prompts), StoreOutcome::Stored);
    EXPECT_EQ(site.project.images[1].descriptions.line(), QStringLiteral("1,\"Beach\",\"\",800,600"));
    EXPECT_TRUE(site.project.state.isModified());

    // Both \r\n and \n become <br> in the line and the trailing break is dropped; longDescription
    // turns each <br> back into \r\n.
    EXPECT_EQ(StoreLongDescription(site.project, 1, QStringLiteral("one\r\ntwo\nthree\r\n"), prompts), StoreOutcome::Stored);
    EXPECT_EQ(site.project.images[1].descriptions.line(), QStringLiteral("1,\"Beach\",\"one<br>two<br>three\",800,600"));
    EXPECT_EQ(site.project.longDescription(1), QStringLiteral("one\r\ntwo\r\nthree"));

    EXPECT_EQ(StoreShortDescription(site.project, 1, QStringLiteral("say \"hi\""), prompts), StoreOutcome::DoubleQuote);
    EXPECT_EQ(prompts.texts(), QStringList({"Double Quotes are not allowed"}));
    EXPECT_EQ(site.project.shortDescription(1), QStringLiteral("Beach"));

    EXPECT_EQ(CopyShortToLong(site.project, 2, QStringLiteral("copied"), prompts), StoreOutcome::Stored);
    EXPECT_EQ(site.project.images[2].descriptions.heldLongDescription(), QStringLiteral("copied"));

    site.project.state.set(QStringLiteral("[none]"), false);
    // This text holds double quotes, yet the result is NoProjectFile, so the missing project file
    // is checked first. The single shown message is still the earlier double-quote one, so this
    // refusal adds no message.
    EXPECT_EQ(StoreShortDescription(site.project, 0, QStringLiteral("\"lost\""), prompts), StoreOutcome::NoProjectFile);
    EXPECT_EQ(site.project.shortDescription(0), QStringLiteral("short 0"));
    EXPECT_FALSE(site.project.state.isModified());
    EXPECT_EQ(prompts.shown.size(), 1);
}

TEST(Descriptions, CaseCommands)
{
    // Words start after spaces, hyphens and underscores; every other letter is lowered, accented
    // letters included.
    EXPECT_EQ(ProperWords(QStringLiteral("my DOG-walk at_home")), QStringLiteral("My Dog-Walk At_Home"));
    EXPECT_EQ(ProperWords(QStringLiteral(" \u00E9T\u00C9")), QStringLiteral(" \u00C9t\u00E9"));
    DescribedSite site;
    site.project.setShortDescription(0, QStringLiteral("SEA view"));
    EXPECT_TRUE(ProperWordsShortDescriptions(site.project));
    EXPECT_EQ(site.shortTexts(), QStringList({"Sea View", "Short 1", "Short 2"}));
    EXPECT_TRUE(LowerCaseShortDescriptions(site.project));
    EXPECT_EQ(site.shortTexts(), QStringList({"sea view", "short 1", "short 2"}));
    EXPECT_TRUE(site.project.state.isModified());

    // An empty project has nothing to change, so the command returns false and the project stays
    // unmodified.
    SiteFixture empty;
    EXPECT_FALSE(LowerCaseShortDescriptions(empty.project));
    EXPECT_FALSE(empty.project.state.isModified());
}

// Picture 1 has no EXIF data, so its EXIF items give an empty string but not nullopt. Items 5 and
// -1 give nullopt for both pictures. Items 6 and 9 give the file name without extension and the
// 1-based position.
TEST(Descriptions, InsertValues)
{
    DescribedSite site;
    site.set(keys::insertedText, QStringLiteral("mine"));
    const InsertSources sources = fixedSources();
    const struct {
        int item;
        std::optional<QString> first, second;
    } cases[] = {
        {0, QStringLiteral("2009-05-01"), QString()},
        {1, QStringLiteral("Model \"X\""), QString()},
        {2, QStringLiteral("Make"), QString()},
        {4, QStringLiteral("hello"), QString()},
        {5, std::nullopt, std::nullopt},
        {6, QStringLiteral("pic0"), QStringLiteral("pic1")},
        {7, QStringLiteral("2024-03-01"), QStringLiteral("2024-03-01")},
        {8, QStringLiteral("mine"), QStringLiteral("mine")},
        {9, QStringLiteral("1"), QStringLiteral("2")},
        {10, QStringLiteral("jpeg note"), QString()},
        {11, QStringLiteral("Harbour"), QString()},
        {12, QStringLiteral("Boats at dawn"), QString()},
        {-1, std::nullopt, std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(InsertValue(c.item, site.project, 0, sources), c.first) << c.item;
        EXPECT_EQ(InsertValue(c.item, site.project, 1, sources), c.second) << c.item;
    }
    InsertSources spaced = sources;
    spaced.dateSeparator = QStringLiteral(" ");
    EXPECT_EQ(InsertValue(0, site.project, 0, spaced), QStringLiteral("20090501"));
}

// Replace sets the target description, add appends to it, and undo takes back the last such
// change. After one undo there is nothing left to undo.
TEST(Descriptions, ReplaceAddAndUndo)
{
    DescribedSite site;
    const InsertSources sources = fixedSources();
    DescriptionInserter inserter;
    site.set(keys::exifTarget, ExifTarget::ShortDescription);
    site.set(keys::exifChoice, ExifChoice::Numeric);
    site.set(keys::insertedPrefix, QStringLiteral("Photo "));
    site.set(keys::insertedSuffix, QString());
    site.set(keys::insertWithPrefixAndSuffix, 1);
    EXPECT_FALSE(inserter.canUndo());
    inserter.replace(site.project, sources);
    EXPECT_TRUE(inserter.canUndo());
    EXPECT_EQ(site.shortTexts(), QStringList({"Photo 1", "Photo 2", "Photo 3"}));
    inserter.undo(site.project);
    EXPECT_FALSE(inserter.canUndo());
    EXPECT_EQ(site.shortTexts(), QStringList({"short 0", "short 1", "short 2"}));

    // A value from the picture file loses its double quotes; a picture without EXIF gets the affixes.
    site.set(keys::exifChoice, ExifChoice::CameraModel);
    site.set(keys::insertedSuffix, QStringLiteral("!"));
    // Add appends to the existing text, and the camera model loses its double quotes. Picture 1,
    // which has no EXIF data, still gets the prefix and the suffix.
    inserter.add(site.project, sources);
    EXPECT_EQ(site.shortTexts(), QStringList({"short 0Photo Model X!", "short 1Photo !", "short 2Photo Model X!"}));

    // Undo writes into the description the target names now.
    site.set(keys::exifTarget, ExifTarget::LongDescription);
    // The saved texts go to the long descriptions because the target now names them; the short
    // ones keep the appended text.
    inserter.undo(site.project);
    EXPECT_EQ(site.longTexts(), QStringList({"short 0", "short 1", "short 2"}));
    EXPECT_EQ(site.shortTexts(), QStringList({"short 0Photo Model X!", "short 1Photo !", "short 2Photo Model X!"}));

    site.set(keys::exifChoice, ExifChoice::Separator);
    site.set(keys::insertWithPrefixAndSuffix, 0);
    site.project.setLongDescription(0, QStringLiteral("a\r\nb"));
    inserter.replace(site.project, sources);
    EXPECT_EQ(site.longTexts().value(0), QStringLiteral("a<br>b"));
    EXPECT_TRUE(inserter.canUndo());
    site.set(keys::exifChoice, ExifChoice::FileName);
    inserter.add(site.project, sources);
    EXPECT_EQ(site.longTexts().value(0), QStringLiteral("a<br>bpic0"));
    // Undo goes back only to the state before the add, so the replaced text a<br>b stays.
    inserter.undo(site.project);
    EXPECT_EQ(site.longTexts().value(0), QStringLiteral("a<br>b"));
}

// Inserted values are escaped, with &, < and > becoming entities, while the prefix and the suffix
// are kept as markup.
TEST(Descriptions, ExifValuesGoIntoTheMarkupAsText)
{
    DescribedSite site;
    InsertSources sources = fixedSources();
    sources.readExif = [](const QString &) {
        InsertSources::Exif exif;
        exif.present = true;
        exif.make = QStringLiteral("A & B <img src=x onerror=alert(1)>");
        return exif;
    };
    site.set(keys::exifTarget, ExifTarget::ShortDescription);
    site.set(keys::insertWithPrefixAndSuffix, 1);
    site.set(keys::insertedPrefix, QStringLiteral("<b>"));
    site.set(keys::insertedSuffix, QStringLiteral("</b>"));
    site.set(keys::exifChoice, ExifChoice::CameraMake);
    DescriptionInserter inserter;
    inserter.replace(site.project, sources);
    // The affixes are the author's markup.
    EXPECT_EQ(site.shortTexts().value(0), QStringLiteral("<b>A &amp; B &lt;img src=x onerror=alert(1)&gt;</b>"));
    // So is a caption a photo manager wrote.
    sources.readExif = [](const QString &) {
        InsertSources::Exif exif;
        // present is left false here, yet the photo description is still inserted and escaped.
        exif.description = QStringLiteral("Sun & <script>alert(1)</script>");
        return exif;
    };
    site.set(keys::exifChoice, ExifChoice::PhotoDescription);
    inserter.replace(site.project, sources);
    EXPECT_EQ(site.shortTexts().value(0), QStringLiteral("<b>Sun &amp; &lt;script&gt;alert(1)&lt;/script&gt;</b>"));
    // The file name is stored as it is; the pages tell it from markup.
    site.set(keys::exifChoice, ExifChoice::FileName);
    // The file name is inserted without escaping, so only the affixes surround it.
    inserter.replace(site.project, sources);
    EXPECT_EQ(site.shortTexts().value(0), QStringLiteral("<b>pic0</b>"));
}
