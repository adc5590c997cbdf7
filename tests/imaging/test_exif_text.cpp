/*
 * Tests ReadExifText and ReadExifFields against JPEGs whose EXIF, XMP and IPTC values are written
 * with Exiv2 just before each read. The fixture's jpeg helper saves a 64 x 48 gradient into a
 * temporary folder and passes the opened Exiv2 image to a callback that sets tags. Lines splits
 * the returned text on its "<br>" separators, so each summary line can be checked by index. The
 * summary mode gives fixed "Label: value" lines and the listing mode gives one "<br>Name = value"
 * entry per tag. Both modes must give the same text whether the file is read from its path or from
 * bytes already in memory.
 */
#include "imaging/ExifText.h"
#include "imaging/PictureIO.h"

#include "ImagingTestSupport.h"
#include "SamplePhotos.h"

#include <exiv2/exiv2.hpp>
#include <gmock/gmock.h>

#include <set>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;
using ::testing::StartsWith;
namespace fs = std::filesystem;

// Each test gets its own temporary folder and imaging context, created and torn down with the
// fixture.
class ExifTextTest : public ::testing::Test {
protected:
    // A small JPEG with the given EXIF values written by Exiv2.
    fs::path jpeg(const std::string &name, const std::function<void(Exiv2::Image &)> &tag)
    {
        const fs::path path = folder / name;
        SavePicture(context, Gradient(64, 48), path, {80, {}});
        // Saving first gives Exiv2 a real JPEG to open; writeMetadata must follow the callback, or
        // the tags set there would stay in memory and the file would carry none.
        auto image = Exiv2::ImageFactory::open(path.string());
        image->readMetadata();
        tag(*image);
        image->writeMetadata();
        return path;
    }

    TempFolder folder;
    ImagingContext context;
};

// Splits on each "<br>" and keeps every piece between, empty ones included: "a<br>b" gives {"a",
// "b"}, a text that starts with "<br>" gives an empty first piece, and a text without any "<br>"
// comes back as its only piece; start moves 4 past each match, the separator's length.
std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find("<br>", start)) != std::string::npos; start = at + 4)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST_F(ExifTextTest, SummaryHasTheCameraLinesAndLeavesOutMissingOnes)
{
    const fs::path full = jpeg("full.jpg", [](Exiv2::Image &image) {
        auto &exif = image.exifData();
        exif["Exif.Image.Make"] = "Kelmo";
        exif["Exif.Image.Model"] = "K-1";
        exif["Exif.Photo.DateTimeOriginal"] = "2009:05:01 14:33:20";
        exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
        exif["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
        exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
        exif["Exif.Photo.FocalLengthIn35mmFilm"] = std::uint16_t{75};
        exif["Exif.Photo.ISOSpeedRatings"] = std::uint16_t{400};
        exif["Exif.Photo.Flash"] = std::uint16_t{0x19};
    });
    const std::vector<std::string> lines = Lines(ReadExifText(full, false));
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "File Name: full.jpg");
    // The size is in whole kibibytes rounded down, so a 5000-byte file shows as 4k.
    EXPECT_EQ(lines[1], "File Size: " + std::to_string(fs::file_size(full) / 1024) + "k");
    // Only the century is checked, since the file date is whenever the test wrote the file.
    EXPECT_THAT(lines[2], StartsWith("File Date: 20"));
    EXPECT_EQ(lines[3], "Photo Date: 2009:05:01 14:33:20");
    EXPECT_EQ(lines[4], "Make (Model): Kelmo (K-1)");
    EXPECT_EQ(lines[5], "Dimensions: 64 x 48");
    EXPECT_EQ(lines[6], "Exposure Time: 1/250 s");
    EXPECT_EQ(lines[7], "Focal Length: 50.0 mm");
    EXPECT_EQ(lines[8], "Focal Length (35mm): 75.0 mm");
    EXPECT_EQ(lines[9], "FNumber: F2.8");
    EXPECT_EQ(lines[10], "ISO: 400");
    EXPECT_EQ(lines[11], "Flash: Yes");

    const fs::path sparse = jpeg("sparse.jpg", [](Exiv2::Image &image) {
        image.exifData()["Exif.Image.Model"] = "K-2";
        image.exifData()["Exif.Photo.ShutterSpeedValue"] = Exiv2::Rational(8, 1);
        image.exifData()["Exif.Photo.Flash"] = std::uint16_t{0x10};
    });
    const std::vector<std::string> few = Lines(ReadExifText(sparse, false));
    // Exposure stays at index 6 and Flash moves from 11 to 7, so the four lines dropped are the
    // focal lengths, F-number and ISO, whose tags are absent; the Make (Model) line stays with an
    // empty make.
    ASSERT_EQ(few.size(), 8u);
    EXPECT_EQ(few[4], "Make (Model):  (K-2)");
    // With no ExposureTime tag, a shutter speed value of 8 gives 1/256 s, that is one over 2 to
    // the 8th.
    EXPECT_EQ(few[6], "Exposure Time: 1/256 s") << "shutter speed stands in for a missing exposure time";
    EXPECT_EQ(few[7], "Flash: No");
}

TEST_F(ExifTextTest, ExtendedListingHasOneLinePerTag)
{
    // 300 characters is more than the 200 the listing keeps before it appends "...".
    const std::string longText(300, 'x');
    const fs::path path = jpeg("tags.jpg", [&](Exiv2::Image &image) {
        image.exifData()["Exif.Image.Make"] = "Kelmo";
        image.exifData()["Exif.Image.ImageDescription"] = "two\nlines";
        image.exifData()["Exif.Image.Artist"] = longText;
    });
    const std::string listing = ReadExifText(path, true);
    // Every tag entry begins with "<br>", so the listing starts with one, and the newline inside
    // the description is turned into "<br>" too.
    EXPECT_THAT(listing, StartsWith("<br>"));
    EXPECT_THAT(listing, HasSubstr("<br>Make = Kelmo"));
    EXPECT_THAT(listing, HasSubstr("<br>ImageDescription = two<br>lines"));
    EXPECT_THAT(listing, HasSubstr("<br>Artist = " + longText.substr(0, 200) + "..."));
}

TEST_F(ExifTextTest, ListingWithoutGpsHasNoGpsTag)
{
    const fs::path path = jpeg("gps.jpg", [&](Exiv2::Image &image) {
        image.exifData()["Exif.Image.Make"] = "Phone";
        image.exifData()["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        image.exifData()["Exif.GPSInfo.GPSLatitude"] = "52/1 22/1 0/1";
        image.exifData()["Exif.GPSInfo.GPSAreaInformation"] = "charset=Ascii Old Town\nMain Square";
    });
    // Read once, so the in-memory overload sees exactly the bytes the path overload reads.
    const Bytes bytes = readBytes(path);
    // Without the third flag the GPS tags are listed, so their absence below comes from the flag.
    EXPECT_THAT(ReadExifText(path, true), HasSubstr("<br>GPSLatitude = "));
    // The flag drops every GPS tag in both overloads; checking for "Square" makes sure the area
    // text's second line, which follows a newline turned into "<br>", does not survive on a line
    // of its own.
    for (const std::string &listing : {ReadExifText(path, true, true), ReadExifText(path, bytes, true, true)}) {
        EXPECT_THAT(listing, HasSubstr("<br>Make = Phone"));
        EXPECT_THAT(listing, Not(HasSubstr("GPS")));
        EXPECT_THAT(listing, Not(HasSubstr("Square")));
    }
    EXPECT_THAT(ReadExifText(path, false, true), Not(HasSubstr("GPS")));
}

TEST_F(ExifTextTest, FieldsForDescriptions)
{
    const fs::path path = jpeg("fields.jpg", [](Exiv2::Image &image) {
        auto &exif = image.exifData();
        exif["Exif.Image.Make"] = std::string("\xC9t\xE9 Cam"); // Latin-1, not UTF-8
        exif["Exif.Image.Model"] = "K-1";
        exif["Exif.Image.DateTime"] = "2010:01:02 03:04:05";
        exif["Exif.Photo.UserComment"] = "charset=Ascii   Holiday at sea  ";
        image.setComment("scanned at 300 dpi");
    });
    const ExifFields fields = ReadExifFields(path);
    EXPECT_TRUE(fields.hasExif);
    // The expected make is the same text encoded as UTF-8, so the Latin-1 bytes are converted
    // rather than copied through.
    EXPECT_EQ(fields.make, "\xC3\x89t\xC3\xA9 Cam");
    EXPECT_EQ(fields.model, "K-1");
    EXPECT_EQ(fields.photoDate, "2010:01:02 03:04:05") << "the file date stands in for a missing photo date";
    // The charset prefix and the surrounding spaces are gone; only the trimmed comment text is
    // kept.
    EXPECT_EQ(fields.userComment, "Holiday at sea");
    // setComment writes the JPEG comment segment, which is read apart from the EXIF user comment.
    EXPECT_EQ(fields.jpegComment, "scanned at 300 dpi");
}

TEST_F(ExifTextTest, CaptionsFromXmpElseIptc)
{
    // A photo manager's XMP, with a caption in two languages, beside IPTC values it takes over.
    const fs::path xmp = jpeg("xmp.jpg", [](Exiv2::Image &image) {
        auto &data = image.xmpData();
        data["Xmp.dc.title"] = "lang=de-DE Am Strand";
        data["Xmp.dc.title"] = "lang=x-default At the beach";
        data["Xmp.dc.description"] = "lang=x-default Two lines\nof <b>sand</b>";
        image.iptcData()["Iptc.Application2.Headline"] = "old headline";
    });
    ExifFields fields = ReadExifFields(xmp);
    // Only XMP and IPTC were written, so hasExif is false even though the captions are still
    // found.
    EXPECT_FALSE(fields.hasExif);
    // The x-default entry wins over the German one, and the XMP title wins over the IPTC headline.
    EXPECT_EQ(fields.title, "At the beach");
    EXPECT_EQ(fields.description, "Two lines of <b>sand</b>") << "a caption stands on one line; escaping is the page's";

    const fs::path iptc = jpeg("iptc.jpg", [](Exiv2::Image &image) {
        image.iptcData()["Iptc.Application2.Headline"] = "Harbour";
        image.iptcData()["Iptc.Application2.Caption"] = " Boats at dawn ";
        image.exifData()["Exif.Image.Make"] = "Cam";
    });
    fields = ReadExifFields(iptc);
    // Without XMP, the IPTC headline becomes the title and the caption, trimmed of its spaces, the
    // description.
    EXPECT_TRUE(fields.hasExif);
    EXPECT_EQ(fields.title, "Harbour");
    EXPECT_EQ(fields.description, "Boats at dawn");

    fields = ReadExifFields(jpeg("none.jpg", [](Exiv2::Image &) {}));
    EXPECT_EQ(fields.title, "");
    EXPECT_EQ(fields.description, "");
}

TEST_F(ExifTextTest, FilesWithoutExifOrUnreadable)
{
    SavePicture(context, Gradient(8, 8), folder / "plain.jpg", {80, {}});
    writeBytes(folder / "picture.pcx", std::string(200, '\x0a'));
    writeBytes(folder / "broken.jpg",
               std::string("\xFF\xD8\xFF\xE1\x00\x10"
                           "Exif\0\0MM\0*\0\0\0\x08",
                           20));
    // Both modes return the same fixed sentence when there is nothing to show.
    EXPECT_EQ(ReadExifText(folder / "plain.jpg", false), "No EXIF Data available");
    EXPECT_EQ(ReadExifText(folder / "plain.jpg", true), "No EXIF Data available");
    EXPECT_EQ(ReadExifText(folder / "picture.pcx", false), "No EXIF Data available");
    // A missing file gives its name followed by an error text instead of an exception.
    EXPECT_THAT(ReadExifText(folder / "missing.jpg", false), StartsWith("File Name: missing.jpg<br>Exif Error: "));
    // ReadExifFields does not throw on a missing file either; it only reports that there is no
    // EXIF.
    EXPECT_FALSE(ReadExifFields(folder / "missing.jpg").hasExif);
    EXPECT_EQ(ReadExifText(folder / "broken.jpg", false),
              "File Name: broken.jpg<br>Exif Error: This does not look like a TIFF image");
    // For each of these files the bytes overload must give exactly the path overload's text,
    // errors included.
    for (const char *name : {"plain.jpg", "picture.pcx", "broken.jpg"})
        EXPECT_EQ(ReadExifText(folder / name, readBytes(folder / name), false), ReadExifText(folder / name, false)) << name;
}

TEST(ExifTextPhotos, ReadsEverySamplePhoto)
{
    TempFolder folder;
    std::set<std::string> summarised;
    for (const fs::path &photo : MakeSamplePhotos(folder.path())) {
        const std::string summary = ReadExifText(photo, false);
        const std::string listing = ReadExifText(photo, true);
        // Called only so that a throw on any sample fails the test; its result is not checked
        // here.
        ReadExifFields(photo);
        // The bytes a decode already read give the very same texts, broken files included.
        const Bytes bytes = readBytes(photo);
        EXPECT_EQ(ReadExifText(photo, bytes, false), summary) << photo;
        EXPECT_EQ(ReadExifText(photo, bytes, true), listing) << photo;
        // A file without EXIF gives the same sentence in both modes; any other file gives a
        // summary named after it and a listing of tag lines or an error.
        const bool none = summary == "No EXIF Data available";
        EXPECT_TRUE(none || summary.starts_with("File Name: " + photo.filename().string())) << summary;
        EXPECT_TRUE(none ? listing == summary : (listing.starts_with("<br>") || listing.find("Exif Error") != std::string::npos))
            << photo;
        // No raw newline may survive in either text; every line break must be "<br>".
        EXPECT_THAT(summary + listing, Not(HasSubstr("\n")));
        // Only photos directly in the folder are collected, and only those whose summary has a
        // Flash line, so that the set shows which files had their tags read.
        if (photo.parent_path() == folder.path() && summary.find("Flash: ") != std::string::npos)
            summarised.insert(photo.filename().string());
    }
    // Broken blocks whose tags can still be read give a summary too; a file without EXIF never does.
    EXPECT_THAT(summarised, IsSupersetOf({"camera.jpg", "gps.jpg", "orientation_portrait_6.jpg", "orientation_landscape_3.jpg"}));
    EXPECT_THAT(summarised, Not(Contains("xmp_no_exif.jpg")));
    EXPECT_THAT(summarised, Not(Contains("corrupted.jpg")));
    EXPECT_THAT(ReadExifText(folder / "camera.jpg", false),
                HasSubstr("<br>Make (Model): Canon (Canon EOS 40D)<br>Dimensions: 96 x 64<br>Exposure Time: 1/160 s"));
    // The comment segment is read from a real camera file as well as from the test's own files.
    EXPECT_EQ(ReadExifFields(folder / "camera.jpg").jpegComment, "comment in GIMP 2.4.5");
    EXPECT_THAT(ReadExifText(folder / "broken_exif_cut_short.jpg", false),
                StartsWith("File Name: broken_exif_cut_short.jpg<br>Exif Error: "));
}

}
