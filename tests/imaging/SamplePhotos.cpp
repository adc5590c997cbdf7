/*
 * Builds the sample JPEG set described in SamplePhotos.h inside the given folder. Good samples are
 * gradients saved through SavePicture and then retagged by Exiv2 through Tag. Broken ones take a
 * hand-made TIFF block, built with ByteWriter through Tiff and Entry, and splice it into an APP1
 * segment of one plain encoded JPEG via WithExifSegment. The plain file is read and deleted before
 * the broken files are written, so it is not left among the samples.
 */
#include "SamplePhotos.h"

#include "imaging/ImagingContext.h"
#include "imaging/PictureIO.h"

#include "ImagingTestSupport.h"

#include <exiv2/exiv2.hpp>

#include <functional>

namespace kelmo::imaging::test {
namespace {

namespace fs = std::filesystem;

// One IFD entry: tag, type, count and the value or its offset.
struct Entry {
    // type and count follow the TIFF field rules. value holds the data itself when it fits in four
    // bytes, and otherwise an offset from the start of the block.
    int tag, type;
    std::uint32_t count, value;
};

constexpr int kAscii = 2, kLong = 4, kRational = 5;
constexpr int kMake = 0x010F, kModel = 0x0110, kXResolution = 0x011A, kExifIfd = 0x8769;

// A little-endian TIFF block with IFD0 at offset 8: declared entries, then the entries given.
Bytes Tiff(int declared, std::initializer_list<Entry> entries, std::uint32_t next = 0)
{
    ByteWriter tiff;
    // "II" marks little-endian order, 42 is the TIFF marker, and 8 is IFD0's offset right after
    // this header. declared is written as the entry count whatever the number of entries that
    // follow, so a block can claim more entries than it holds.
    tiff.text("II").u16(42).u32(8).u16(declared);
    for (const Entry &entry : entries)
        tiff.u16(entry.tag).u16(entry.type).u32(entry.count).u32(entry.value);
    // Each entry takes 12 bytes, so Tiff(1, {one entry}) yields 8 + 2 + 12 + 4 = 26 bytes. next is
    // the offset of a following IFD, and 0 means none.
    tiff.u32(next);
    return tiff.data();
}

std::uint32_t Text4(const char (&text)[4])
{
    // Packs the first three characters little-endian into the low bytes and leaves the top byte
    // zero. An ASCII entry with count 4 therefore holds three letters and their terminator inline.
    return std::uint32_t(std::uint8_t(text[0])) | std::uint32_t(std::uint8_t(text[1])) << 8 |
        std::uint32_t(std::uint8_t(text[2])) << 16;
}

// Broken EXIF blocks as cameras and editors have written them; the picture itself is fine.
const struct {
    const char *name;
    // The block goes into the APP1 segment as it is, so an empty one leaves the segment holding
    // only its Exif header. In the cases below, a next-IFD offset of 8 points back at IFD0 itself.
    // The huge-count entry's offset, 26, equals the length of its own one-entry block, and
    // 0x20000000 rationals of 8 bytes each come to 2^32 bytes.
    Bytes tiff;
} kBrokenExif[] = {
    {"broken_exif_empty.jpg", {}},
    {"broken_exif_cut_short.jpg", Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}},
    {"broken_exif_entry_count.jpg", Tiff(0xFFFF, {{kMake, kAscii, 4, Text4("abc")}})},
    {"broken_exif_ifd_loop.jpg", Tiff(1, {{kMake, kAscii, 4, Text4("abc")}}, 8)},
    {"broken_exif_value_outside.jpg", Tiff(1, {{kMake, kAscii, 50, 0x7FFFFFF0}})},
    {"broken_exif_sub_ifd_type.jpg", Tiff(2, {{kMake, kAscii, 4, Text4("abc")}, {kExifIfd, kAscii, 4, Text4("xyz")}})},
    {"broken_exif_sub_ifd_outside.jpg", Tiff(1, {{kExifIfd, kLong, 1, 0xFFFFFF00}})},
    {"broken_exif_empty_strings.jpg", Tiff(2, {{kMake, kAscii, 0, 0}, {kModel, kAscii, 1, 0}})},
    {"broken_exif_huge_count.jpg", Tiff(1, {{kXResolution, kRational, 0x20000000, 26}})},
};

// The JPEG with an APP1 "Exif" segment holding tiff right after its start of image.
Bytes WithExifSegment(const Bytes &jpeg, const Bytes &tiff)
{
    // The big-endian length counts its own 2 bytes, the 6-byte Exif header and the block. A
    // 26-byte block gives 34, written 0x00 0x22. The block must stay under 65528 bytes for the
    // length to fit.
    const std::size_t length = 2 + 6 + tiff.size();
    // The first two bytes of jpeg, its start-of-image marker, stay in front so that the new
    // segment comes right after them.
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    const std::uint8_t head[] = {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length & 0xFF), 'E', 'x', 'i', 'f', 0, 0};
    out.insert(out.end(), std::begin(head), std::end(head));
    out.insert(out.end(), tiff.begin(), tiff.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

void Tag(const fs::path &path, const std::function<void(Exiv2::Image &)> &change)
{
    // Opens the file in place. Reading first keeps the metadata already there, and writeMetadata
    // stores the changed set back into the same file.
    auto image = Exiv2::ImageFactory::open(path.string());
    image->readMetadata();
    change(*image);
    image->writeMetadata();
}

}

std::vector<fs::path> MakeSamplePhotos(const fs::path &folder)
{
    ImagingContext context;
    std::vector<fs::path> made;
    // The path is pushed before saving, so the returned list keeps the order the files were made
    // in, and save can hand the new path to Tag.
    const auto save = [&](const char *name, int width, int height) {
        made.push_back(folder / name);
        SavePicture(context, Gradient(width, height), made.back(), {85, {}});
        return made.back();
    };
    Tag(save("camera.jpg", 96, 64), [](Exiv2::Image &image) {
        Exiv2::ExifData &exif = image.exifData();
        exif["Exif.Image.Make"] = "Canon";
        exif["Exif.Image.Model"] = "Canon EOS 40D";
        exif["Exif.Photo.DateTimeOriginal"] = "2008:05:30 15:56:01";
        exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 160);
        exif["Exif.Photo.FNumber"] = Exiv2::URational(71, 10);
        exif["Exif.Photo.ISOSpeedRatings"] = std::uint16_t(100);
        exif["Exif.Photo.Flash"] = std::uint16_t(9);
        image.setComment("comment in GIMP 2.4.5");
    });
    Tag(save("gps.jpg", 128, 80), [](Exiv2::Image &image) {
        Exiv2::ExifData &exif = image.exifData();
        exif["Exif.Image.Make"] = "NIKON";
        exif["Exif.Photo.Flash"] = std::uint16_t(16);
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        exif["Exif.GPSInfo.GPSLatitude"] = "43/1 28/1 281/100";
    });
    // Each orientation is copied into its lambda, which Tag calls at once.
    for (const auto &[name, orientation] : {std::pair{"orientation_portrait_6.jpg", 6}, {"orientation_landscape_3.jpg", 3}})
        Tag(save(name, 96, 64), [orientation](Exiv2::Image &image) {
            image.exifData()["Exif.Image.Orientation"] = std::uint16_t(orientation);
            image.exifData()["Exif.Photo.Flash"] = std::uint16_t(0);
        });
    Tag(save("xmp_no_exif.jpg", 64, 96), [](Exiv2::Image &image) { image.xmpData()["Xmp.dc.title"] = "only XMP"; });

    // plain.jpg is read into memory and deleted at once: it only feeds the broken samples and must
    // not stay in the folder among them.
    SavePicture(context, Gradient(80, 64), folder / "plain.jpg", {85, {}});
    const Bytes plain = readBytes(folder / "plain.jpg");
    fs::remove(folder / "plain.jpg");
    for (const auto &broken : kBrokenExif) {
        made.push_back(folder / broken.name);
        writeBytes(made.back(), WithExifSegment(plain, broken.tiff));
    }
    made.push_back(folder / "corrupted.jpg");
    // Keeps the first half of the plain JPEG's bytes, rounded down for an odd size, so the file
    // starts validly and then ends in the middle of its data.
    writeBytes(made.back(), ByteView(plain.data(), plain.size() / 2));

    // An empty path skips the extra folder. Otherwise its entries are added in whatever order
    // directory_iterator yields them, and only those with the exact lower-case extension ".jpg".
    const fs::path extra = KELMO_PHOTOS;
    if (!extra.empty()) {
        for (const auto &entry : fs::directory_iterator(extra)) {
            if (entry.path().extension() == ".jpg")
                made.push_back(entry.path());
        }
    }
    return made;
}

}
