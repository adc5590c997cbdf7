/*
 * Checks the srcset "2x" doubles on index cells and photo pages. DoubleSizeName places "@2x"
 * before the last extension. A page offers a double only when the WrittenFiles record of its
 * folder lists it as made, and never when the name belongs to another picture. DoubleSizeSite
 * joins a temporary folder to a SiteFixture, so that madeDoubles can write files and records
 * exactly where the generator looks for them.
 */
#include "SiteFixture.h"
#include "TestSupport.h"

#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "site/PagePieces.h"

#include <QDir>
#include <QTemporaryDir>

using namespace kelmo;

namespace {

// Gives the temporary folder with a trailing slash, so subfolder and file names can be appended
// directly.
struct TempAlbum {
    QTemporaryDir dir;
    QString folder() const { return dir.path() + u'/'; }
};

// Base classes are built in declaration order, so TempAlbum's QTemporaryDir exists before the
// SiteFixture constructor calls folder(). Swapping the two bases would pass SiteFixture a path
// from an unbuilt directory.
struct DoubleSizeSite : TempAlbum, SiteFixture {
    // Three pictures: pic0 and pic1 from the fixture, then "my pic.jpg", whose space tests the
    // encoding inside srcset.
    DoubleSizeSite()
        : SiteFixture(2, folder())
    {
        addPicture(QStringLiteral("my pic.jpg"), QStringLiteral("short 2"), QSize(120, 90));
        set(keys::resizeImages, 1);
        set(keys::thumbnailStrip, 1);
        set(keys::highDensityImages, 1);
        // Classic pages write names unencoded; a space would still end the address in srcset.
        settings.urlEncode = false;
    }
    // Generates the whole photo page of one picture and joins its lines, so substring checks can
    // span lines.
    QString photoPage(int picture) const { return generator().photoPage(picture, 0).join(u'\n'); }
    // Records the doubles of the pictures given as made, as Create All does.
    void madeDoubles(std::initializer_list<int> thumbnails, std::initializer_list<int> webImages)
    {
        // Writes a placeholder file and records it with the given kind in that subfolder's own
        // record. The generator goes by the record, not by the file's content.
        const auto made = [&](const QString &subfolder, const QString &name, WrittenKind kind) {
            QDir().mkpath(folder() + subfolder);
            writeBytes(folder() + subfolder + name, "a double");
            WrittenFiles record(folder() + subfolder);
            record.add(name, kind);
            ASSERT_TRUE(record.store().ok());
        };
        for (const int i : thumbnails)
            made(QStringLiteral("thumbs/"), DoubleSizeName(FileNameOf(project.images[std::size_t(i)].thumbnailPath)),
                 WrittenKind::Thumbnail);
        for (const int i : webImages)
            made(QStringLiteral("images/"), DoubleSizeName(project.images[std::size_t(i)].webImageName), WrittenKind::WebImage);
    }
    // Records both doubles of every picture, including any added after construction.
    void madeAllDoubles()
    {
        for (int i = 0; i < int(project.images.size()); ++i)
            madeDoubles({i}, {i});
    }
};

}

TEST(DoubleSizePages, NamesBesideTheSingleSize)
{
    EXPECT_EQ(DoubleSizeName(QStringLiteral("IMG_1.jpg")), QStringLiteral("IMG_1@2x.jpg"));
    EXPECT_EQ(DoubleSizeName(QStringLiteral("th_a.b.jp2")), QStringLiteral("th_a.b@2x.jp2"));
    EXPECT_EQ(DoubleSizeName(QStringLiteral("/album/thumbs/th_x.jpg")), QStringLiteral("/album/thumbs/th_x@2x.jpg"));
}

// With urlEncode off, src keeps the space, but srcset encodes it as %20, because a space there
// would end the address. Width and height stay at the single size (120 × 90, or 800 × 600 for the
// photo), so the double is shown at single size.
TEST(DoubleSizePages, PhotosAndThumbnailsOfferTheirDoublesAtTheSingleSize)
{
    DoubleSizeSite site;
    site.madeAllDoubles();
    const QString cell = site.generator().thumbnailCell(2);
    EXPECT_TRUE(cell.contains(QStringLiteral("<img src=\"./thumbs/th_my pic.jpg\" srcset=\"./thumbs/th_my%20pic@2x.jpg 2x\"")))
        << cell.toStdString();
    EXPECT_TRUE(cell.contains(QStringLiteral("width=\"120\" height=\"90\""))) << cell.toStdString();

    const QString page = site.photoPage(2);
    EXPECT_TRUE(
        page.contains(QStringLiteral("<img src=\"my pic.jpg\" srcset=\"my%20pic@2x.jpg 2x\" width=\"800\" height=\"600\"")))
        << page.toStdString();
    EXPECT_TRUE(
        page.contains(QStringLiteral("<img src=\"../thumbs/th_pic0.jpg\" srcset=\"../thumbs/th_pic0@2x.jpg 2x\" border=\"0\" "
                                     "width=\"120\" height=\"90\"")))
        << page.toStdString();

    // A copied original has no double; the thumbnails still do.
    site.set(keys::resizeImages, 0);
    EXPECT_FALSE(site.photoPage(2).contains(QStringLiteral("srcset=\"my")));
    EXPECT_TRUE(site.photoPage(2).contains(QStringLiteral("srcset=\"../thumbs/")));

    // Switched off, nothing names a double.
    site.set(keys::highDensityImages, 0);
    EXPECT_FALSE(site.generator().thumbnailCell(2).contains(QStringLiteral("srcset")));
    for (int picture = 0; picture < 3; ++picture)
        EXPECT_FALSE(site.photoPage(picture).contains(QStringLiteral("srcset")));
}

TEST(DoubleSizePages, APictureNamedAsAnothersDoubleIsNeverOfferedAsIt)
{
    // "pic0@2x.jpg" is a picture of its own: its files are what pic0's doubles would be named.
    DoubleSizeSite site;
    site.addPicture(QStringLiteral("pic0@2x.jpg"), QStringLiteral("short 3"), QSize(120, 90));
    site.madeAllDoubles();
    for (const QString &text : {site.generator().thumbnailCell(0), site.photoPage(0)})
        EXPECT_FALSE(text.contains(QStringLiteral("pic0@2x.jpg 2x"))) << text.toStdString();
    EXPECT_TRUE(site.photoPage(3).contains(QStringLiteral("<img src=\"pic0@2x.jpg\" srcset=\"pic0@2x@2x.jpg 2x\"")))
        << site.photoPage(3).toStdString();
    EXPECT_TRUE(site.photoPage(1).contains(QStringLiteral("srcset=\"pic1@2x.jpg 2x\"")));
}

TEST(DoubleSizePages, OnlyTheDoublesKelmoMadeAreOffered)
{
    // Pictures no larger than their web image or thumbnail have no double; the records say which do.
    DoubleSizeSite site;
    // Counts the doubles offered in a picture's index cell and photo page together.
    const auto offered = [&](int picture) {
        return QStringList{site.generator().thumbnailCell(picture), site.photoPage(picture)}.join(u'\n').count(
            QStringLiteral("@2x.jpg 2x\""));
    };
    for (int picture = 0; picture < 3; ++picture)
        EXPECT_EQ(offered(picture), 0) << picture;

    // Only pic0's thumbnail double and picture 2's web image double are recorded.
    site.madeDoubles({0}, {2});
    EXPECT_TRUE(site.generator().thumbnailCell(0).contains(QStringLiteral("srcset=\"./thumbs/th_pic0@2x.jpg 2x\"")));
    // No web image double is recorded for pic0, so its photo gets no srcset, though its thumbnail
    // does.
    EXPECT_FALSE(site.photoPage(0).contains(QStringLiteral("srcset=\"pic0@2x.jpg")));
    EXPECT_TRUE(site.photoPage(2).contains(QStringLiteral("<img src=\"my pic.jpg\" srcset=\"my%20pic@2x.jpg 2x\"")));
    EXPECT_FALSE(site.generator().thumbnailCell(2).contains(QStringLiteral("srcset")));
    // Picture 1's own doubles are not recorded. Both offers come from pic0's thumbnail in its
    // strip.
    EXPECT_EQ(offered(1), 2) << "pic0's thumbnail, on both sides of the strip";
}
