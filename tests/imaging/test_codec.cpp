// JPEG, PNG, TIFF and JPEG 2000 through their libraries, and the registry that picks a codec.
#include "imaging/PictureIO.h"

#include "ImagingTestSupport.h"
#include "SamplePhotos.h"

#include <gmock/gmock.h>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::HasSubstr;

// Runs action and returns the message of the ImageError it throws. When nothing is thrown, the
// placeholder text makes HasSubstr checks fail with a readable value. Other exception types pass
// through to the test.
std::string FailureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const ImageError &error) {
        return error.what();
    }
    return "(no failure)";
}

// Grey and CMYK JPEGs are made with TurboJPEG directly; Kelmo itself only writes RGB.
Bytes CompressRaw(const std::vector<std::uint8_t> &pixels, int width, int height, int format, int subsampling)
{
    // Pitch 0 tells TurboJPEG that rows are packed at width times the pixel size. TurboJPEG
    // allocates the buffer, which is copied out before tjFree so the handle and memory can both be
    // released.
    tjhandle handle = tjInitCompress();
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(handle, pixels.data(), width, 0, height, format, &buffer, &size, subsampling, 95, 0), 0);
    Bytes out(buffer, buffer + size);
    tjFree(buffer);
    tjDestroy(handle);
    return out;
}

// Rewrites the size in a baseline JPEG's frame header.
Bytes WithFrameSize(Bytes jpeg, int width, int height)
{
    // Looks for the first FF C0 marker. Its frame header then holds length (2 bytes), precision
    // (1), height (2) and width (2), so the height lands big-endian at i + 5 and i + 6 and the
    // width at i + 7 and i + 8. The loop bound keeps i + 8 inside the data.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8), jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8), jpeg[i + 8] = static_cast<std::uint8_t>(width);
            return jpeg;
        }
    // Without a baseline frame header the bytes come back unchanged and the test is marked failed.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(JpegCodec, RoundTripsColourAtHighQuality)
{
    ImagingContext context;
    const Bitmap source = Gradient(64, 48);
    const DecodedPicture decoded = DecodeJpeg(context, EncodeJpeg(context, source, 95), {});
    EXPECT_EQ(decoded.original, (Size{64, 48}));
    // Quality 95 keeps the gradient within a mean byte difference of 3.
    EXPECT_LT(MeanDifference(decoded.bitmap, source), 3.0);
}

TEST(JpegCodec, QualityChangesTheFileAndIsClampedToItsRange)
{
    ImagingContext context;
    const Bitmap source = Gradient(64, 48);
    EXPECT_LT(EncodeJpeg(context, source, 10).size(), EncodeJpeg(context, source, 90).size());
    // Equal bytes show that encoding is repeatable, and that 0 is raised to 1 and 250 lowered to
    // 100 before encoding.
    EXPECT_EQ(EncodeJpeg(context, source, 0), EncodeJpeg(context, source, 1));
    EXPECT_EQ(EncodeJpeg(context, source, 250), EncodeJpeg(context, source, 100));
}

TEST(JpegCodec, TurnsGreyAndCmykIntoRgb)
{
    ImagingContext context;
    // Four grey samples in one row, where pixel 1 holds 100.
    const Bytes grey = CompressRaw({0, 100, 200, 255}, 4, 1, TJPF_GRAY, TJSAMP_GRAY);
    const Bitmap fromGrey = DecodeJpeg(context, grey, {}).bitmap;
    ASSERT_EQ(fromGrey.size(), (Size{4, 1}));
    EXPECT_NEAR(fromGrey.at(1, 0)[0], 100, 3);
    // Red equal to blue shows that the grey value is copied into every channel.
    EXPECT_EQ(fromGrey.at(1, 0)[0], fromGrey.at(1, 0)[2]);

    // Stored inverted as Adobe writes it: each channel is ink × black / 255.
    std::vector<std::uint8_t> cmyk;
    // With a width of 8, the first 64 pixels fill rows 0 to 7 and the next 64 fill rows 8 to 15.
    for (int i = 0; i < 64; ++i)
        cmyk.insert(cmyk.end(), {255, 128, 0, 255});
    for (int i = 0; i < 64; ++i)
        cmyk.insert(cmyk.end(), {255, 255, 255, 128});
    const Bitmap fromCmyk = DecodeJpeg(context, CompressRaw(cmyk, 8, 16, TJPF_CMYK, TJSAMP_444), {}).bitmap;
    ASSERT_EQ(fromCmyk.size(), (Size{8, 16}));
    // Pixel (3, 2) lies in the upper half, giving 255 × 255 / 255 = 255, 128 × 255 / 255 = 128 and
    // 0. Pixel (3, 12) lies in the lower half, where each channel is 255 × 128 / 255 = 128.
    EXPECT_NEAR(fromCmyk.at(3, 2)[0], 255, 4);
    EXPECT_NEAR(fromCmyk.at(3, 2)[1], 128, 4);
    EXPECT_NEAR(fromCmyk.at(3, 2)[2], 0, 4);
    EXPECT_NEAR(fromCmyk.at(3, 12)[1], 128, 4);
}

TEST(JpegCodec, DecodesReducedOnlyWhenTwiceTheTargetRemains)
{
    ImagingContext context;
    const Bytes jpeg = EncodeJpeg(context, Gradient(1600, 1200), 80);
    struct Case {
        Size target;
        Size decoded;
    };
    // Traced from 1600 × 1200: for a 100 × 75 target, an eighth (200 × 150) is exactly twice the
    // target. 101 wide needs 202, so a quarter, 400 × 300, is used. 400 × 300 takes a half and 401
    // wide the full size. 100 × 600 needs a height of 1200, reached only at full size. A zero
    // target leaves the picture at full size.
    const Case cases[] = {
        {{100, 75}, {200, 150}},    {{101, 75}, {400, 300}},      {{400, 300}, {800, 600}}, {{401, 300}, {1600, 1200}},
        {{100, 600}, {1600, 1200}}, {{1600, 1200}, {1600, 1200}}, {{0, 0}, {1600, 1200}},
    };
    for (const Case &c : cases) {
        const DecodedPicture picture = DecodeJpeg(context, jpeg, [&](Size) { return c.target; });
        EXPECT_EQ(picture.bitmap.size(), c.decoded) << c.target.width << "x" << c.target.height;
        // original always reports the stored size, not the decoded one.
        EXPECT_EQ(picture.original, (Size{1600, 1200}));
    }
    // With reducedDecoding turned off, the full size is decoded whatever the target.
    ImagingContext fullOnly(ImagingContext::Options{.reducedDecoding = false});
    EXPECT_EQ(DecodeJpeg(fullOnly, jpeg, [](Size) { return Size{100, 75}; }).bitmap.size(), (Size{1600, 1200}));
}

// As other viewers do, damaged data is shown as far as it decodes, with the library's warning.
TEST(JpegCodec, UsesDamagedFilesWithAWarning)
{
    ImagingContext context;
    const Bytes good = EncodeJpeg(context, Noise(256, 192), 90);
    const DecodedPicture whole = DecodeJpeg(context, good, {});
    EXPECT_EQ(whole.warning, "");

    // Dropping the last two bytes removes only the end marker, so every pixel still decodes and
    // only the warning differs.
    const Bytes withoutEnd(good.begin(), good.end() - 2);
    const DecodedPicture unended = DecodeJpeg(context, withoutEnd, {});
    EXPECT_EQ(unended.bitmap.pixels, whole.bitmap.pixels);
    EXPECT_THAT(unended.warning, HasSubstr("damaged JPEG data, shown as far as it decodes (Premature end of JPEG file)"));

    const Bytes truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() * 3 / 4));
    const DecodedPicture part = DecodeJpeg(context, truncated, {});
    // The cut file still decodes at its full 256 × 192 size.
    EXPECT_EQ(part.bitmap.size(), (Size{256, 192}));
    // 64 rows of 256 pixels at 3 bytes each make 49152 bytes, compared against the whole decode.
    const std::ptrdiff_t firstRows = 256 * 64 * 3;
    EXPECT_TRUE(std::equal(part.bitmap.pixels.begin(), part.bitmap.pixels.begin() + firstRows, whole.bitmap.pixels.begin()))
        << "the rows that were there decode as before";
    EXPECT_THAT(part.warning, HasSubstr("Premature end"));
}

TEST(JpegCodec, RefusesUnreadableAndOversizedFiles)
{
    ImagingContext context;
    const Bytes good = EncodeJpeg(context, Noise(256, 192), 90);
    const Bytes text{'h', 'e', 'l', 'l', 'o'};
    // Five text bytes and the first 100 bytes of a good file both fail as unreadable rather than
    // as damaged.
    EXPECT_THAT(FailureOf([&] { DecodeJpeg(context, text, {}); }), HasSubstr("not a readable JPEG"));
    EXPECT_THAT(FailureOf([&] { DecodeJpeg(context, ByteView(good).first(100), {}); }), HasSubstr("not a readable JPEG"));
    EXPECT_THAT(FailureOf([&] { DecodeJpeg(context, WithFrameSize(good, 60000, 60000), {}); }),
                HasSubstr("60000 x 60000 pixels is larger than the limit of 250 megapixels"));
    ImagingContext strict(ImagingContext::Options{.pixelLimit = 1000});
    EXPECT_THAT(FailureOf([&] { DecodeJpeg(strict, good, {}); }), HasSubstr("limit"));
}

Bytes Png(const std::vector<std::uint8_t> &pixels, int width, int height, std::uint32_t format)
{
    // Uses libpng's simplified API. The first call only measures the encoded size into size, and
    // the buffer is made that big. The write then stores the actual size back, and the buffer is
    // trimmed to it. Row stride 0 means packed rows.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr));
    out.resize(size);
    return out;
}

Bitmap ReadPng(ByteView data, std::uint64_t pixelLimit = kDefaultPixelLimit)
{
    // Each call builds its own context so that a test can set the pixel limit.
    ImagingContext context(ImagingContext::Options{.pixelLimit = pixelLimit});
    return DecodePng(context, data, {}).bitmap;
}

TEST(PngCodec, ReadsColourGreyAndDropsAlpha)
{
    // The transparent pixel keeps its colour: alpha is dropped, not blended.
    const Bytes rgba = Png({10, 20, 30, 255, 200, 100, 50, 0}, 2, 1, PNG_FORMAT_RGBA);
    // The second pixel's alpha is 0, yet its 200, 100, 50 come through unchanged.
    EXPECT_EQ(ReadPng(rgba).pixels, (Bytes{10, 20, 30, 200, 100, 50}));
    const Bytes grey = Png({0, 77}, 2, 1, PNG_FORMAT_GRAY);
    // Each grey value fills all three channels.
    EXPECT_EQ(ReadPng(grey).pixels, (Bytes{0, 0, 0, 77, 77, 77}));
}

TEST(PngCodec, RefusesDamagedAndOversizedFiles)
{
    const Bytes good = Png(std::vector<std::uint8_t>(300, 90), 10, 10, PNG_FORMAT_RGB);
    const Bytes truncated(good.begin(), good.end() - 20);
    // With the last 20 bytes gone, the message only has to mention PNG, not use a fixed wording.
    EXPECT_THAT(FailureOf([&] { ReadPng(truncated); }), HasSubstr("PNG"));
    EXPECT_THAT(FailureOf([&] { ReadPng(Bytes{'G', 'I', 'F'}); }), HasSubstr("not a readable PNG"));
    // 10 × 10 is 100 pixels, one above the limit of 99.
    EXPECT_THAT(FailureOf([&] { ReadPng(good, 99); }), HasSubstr("limit"));
}

// The defaults describe uncompressed 8-bit interleaved RGB.
struct TiffLayout {
    int samples = 3;
    int photometric = PHOTOMETRIC_RGB;
    bool planes = false; // one plane per sample rather than interleaved samples
    int compression = COMPRESSION_NONE;
    int bits = 8; // 16 stores each given value × 257
};

// 8-bit samples given interleaved, written one row per strip in the layout asked for.
Bytes Tiff(const TempFolder &folder, const std::vector<std::uint8_t> &samples, int width, int height, TiffLayout layout = {})
{
    // libtiff writes to a path, so the file goes into the folder and is read back. Each call
    // overwrites the same picture.tif.
    const auto path = folder / "picture.tif";
    TIFF *tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, layout.photometric);
    if (layout.photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout.compression);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, layout.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    const int n = layout.samples;
    std::vector<std::uint8_t> line8(static_cast<std::size_t>(width) * n);
    std::vector<std::uint16_t> line16(line8.size());
    // With planes, each plane is its own pass over every row, taking one sample per pixel into the
    // start of line8. Interleaved data takes a single pass that copies whole rows.
    for (int plane = 0; plane < (layout.planes ? n : 1); ++plane)
        for (int y = 0; y < height; ++y) {
            const std::uint8_t *row = samples.data() + static_cast<std::size_t>(y) * width * n;
            for (int x = 0; x < width; ++x)
                if (layout.planes)
                    line8[x] = row[x * n + plane];
                else
                    std::copy_n(row + x * n, n, line8.data() + x * n);
            for (std::size_t i = 0; i < line8.size(); ++i)
                line16[i] = static_cast<std::uint16_t>(line8[i] * 257);
            void *line = layout.bits == 16 ? static_cast<void *>(line16.data()) : line8.data();
            // The last argument picks the plane for separate planes and is 0 for interleaved data.
            TIFFWriteScanline(tiff, line, y, static_cast<std::uint16_t>(plane));
        }
    TIFFClose(tiff);
    return readBytes(path);
}

DecodedPicture ReadTiff(ByteView data, std::uint64_t pixelLimit = kDefaultPixelLimit)
{
    ImagingContext context(ImagingContext::Options{.pixelLimit = pixelLimit});
    return DecodeTiff(context, data, {});
}

TEST(TiffCodec, ReadsRgbAndRefusesDamagedFiles)
{
    TempFolder folder;
    const std::vector<std::uint8_t> rgb{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // Two rows of two pixels, three bytes each, given in row order.
    const Bytes tiff = Tiff(folder, rgb, 2, 2);
    const Bitmap bitmap = ReadTiff(tiff).bitmap;
    EXPECT_EQ(bitmap.size(), (Size{2, 2}));
    EXPECT_EQ(bitmap.pixels, Bytes(rgb.begin(), rgb.end()));
    // Cutting the file to 12 bytes and to two bytes both fail, the latter as not readable. A limit
    // of 3 is one below the picture's 4 pixels.
    EXPECT_THAT(FailureOf([&] { ReadTiff(ByteView(tiff).first(12)); }), HasSubstr("TIFF"));
    EXPECT_THAT(FailureOf([&] { ReadTiff(Bytes{'I', 'I'}); }), HasSubstr("not a readable TIFF"));
    EXPECT_THAT(FailureOf([&] { ReadTiff(tiff, 3); }), HasSubstr("limit"));
}

TEST(TiffCodec, ReadsCmykInEveryLayoutEditorsWrite)
{
    TempFolder folder;
    // Pure cyan, then half black: red is (255 - C) × (255 - K) / 255.
    const std::vector<std::uint8_t> cmyk{255, 0, 0, 0, 0, 0, 0, 128};
    const std::pair<const char *, TiffLayout> layouts[] = {
        {"8 bits interleaved", {4, PHOTOMETRIC_SEPARATED, false, COMPRESSION_LZW}},
        {"8 bits in planes", {4, PHOTOMETRIC_SEPARATED, true, COMPRESSION_LZW}},
        {"16 bits interleaved", {4, PHOTOMETRIC_SEPARATED, false, COMPRESSION_NONE, 16}},
    };
    for (const auto &[name, layout] : layouts) {
        const DecodedPicture picture = ReadTiff(Tiff(folder, cmyk, 2, 1, layout));
        ASSERT_EQ(picture.bitmap.size(), (Size{2, 1})) << name;
        // Pixel 1 is pure cyan, so red is (255 − 255) × 255 / 255 = 0 and green and blue are 255.
        // Pixel 2 has K = 128, so each channel is 255 × (255 − 128) / 255 = 127.
        EXPECT_EQ(picture.bitmap.pixels, (Bytes{0, 255, 255, 127, 127, 127})) << name;
        // No layout may produce a warning.
        EXPECT_EQ(picture.warning, "") << name;
    }
}

TEST(Jpeg2000Codec, LosslessWithoutRateInBothContainers)
{
    const Bitmap source = Gradient(40, 30);
    // Both containers, with no options or with rate=1, must give back the exact pixels.
    for (auto container : {Jpeg2000Container::Jp2, Jpeg2000Container::Codestream})
        for (const char *options : {"", "rate=1"})
            EXPECT_EQ(DecodeJpeg2000(EncodeJpeg2000(source, container, options), kDefaultPixelLimit).pixels, source.pixels)
                << options;
}

TEST(Jpeg2000Codec, RateSetsTheShareOfTheRawSize)
{
    const Bitmap source = Noise(120, 90);
    // 120 × 90 × 3 = 32400 bytes, so at rate 0.2 the file must fall between 5184 and 6804 bytes.
    const std::size_t raw = source.pixels.size();
    for (double rate : {0.05, 0.2, 0.5}) {
        // std::to_string writes six decimals, so the option text reads like "rate=0.200000".
        const Bytes file = EncodeJpeg2000(source, Jpeg2000Container::Jp2, "rate=" + std::to_string(rate));
        EXPECT_LE(file.size(), raw * rate * 1.05) << rate;
        EXPECT_GE(file.size(), raw * rate * 0.8) << rate;
        EXPECT_EQ(DecodeJpeg2000(file, kDefaultPixelLimit).size(), source.size());
    }
}

TEST(Jpeg2000Codec, WritesThePicturesThumbnailsCanBe)
{
    // Sizes down to a single pixel and a one-row strip still decode at their own size at rate
    // 0.65.
    for (Size size : {Size{1, 1}, Size{2, 3}, Size{110, 1}})
        EXPECT_EQ(DecodeJpeg2000(EncodeJpeg2000(Gradient(size.width, size.height), Jpeg2000Container::Jp2, "rate=0.65"),
                                 kDefaultPixelLimit)
                      .size(),
                  size);
}

TEST(Jpeg2000Codec, RefusesBadOptionsAndDamagedFiles)
{
    const Bitmap source = Gradient(16, 16);
    // Empty, zero, negative and non-numeric rates, an unknown key and trailing characters are each
    // refused with a message about the option text.
    for (const char *options : {"rate=", "rate=0", "rate=-1", "rate=abc", "quality=5", "rate=0.5x"})
        EXPECT_THAT(FailureOf([&] { EncodeJpeg2000(source, Jpeg2000Container::Jp2, options); }), HasSubstr("option text"))
            << options;
    const Bytes good = EncodeJpeg2000(source, Jpeg2000Container::Jp2, "");
    // Half a valid file counts as damaged and four arbitrary bytes as not JPEG 2000. A limit of
    // 100 is below 16 × 16 = 256 pixels.
    EXPECT_THAT(FailureOf([&] { DecodeJpeg2000(ByteView(good).first(good.size() / 2), kDefaultPixelLimit); }),
                HasSubstr("damaged JPEG 2000"));
    EXPECT_THAT(FailureOf([&] { DecodeJpeg2000(Bytes{1, 2, 3, 4}, kDefaultPixelLimit); }), HasSubstr("not a JPEG 2000"));
    EXPECT_THAT(FailureOf([&] { DecodeJpeg2000(good, 100); }), HasSubstr("limit"));
}

TEST(PictureRegistry, ChoosesTheCodecByExtensionInAnyCase)
{
    // Upper-, lower- and mixed-case extensions give the same format name, and pgm, ppm and pnm all
    // report PNM.
    const std::pair<const char *, const char *> cases[] = {
        {"a.jpg", "JPEG"},
        {"a.JPEG", "JPEG"},
        {"a.Jpe", "JPEG"},
        {"a.png", "PNG"},
        {"a.bmp", "BMP"},
        {"a.pcx", "PCX"},
        {"a.pgm", "PNM"},
        {"a.ppm", "PNM"},
        {"a.pnm", "PNM"},
        {"a.tif", "TIFF"},
        {"a.TIFF", "TIFF"},
        {"a.jp2", "JPEG 2000"},
        {"a.jpc", "JPEG 2000 codestream"},
    };
    for (const auto &[name, format] : cases) {
        const PictureFormat *found = FindPictureFormat(name);
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->name, format) << name;
    }
    EXPECT_EQ(FindPictureFormat("a.gif"), nullptr);
    // A name with no dot has no extension, so even "jpg" finds no format.
    EXPECT_EQ(FindPictureFormat("jpg"), nullptr);
}

TEST(PictureRegistry, LoadsAndSavesFiles)
{
    TempFolder folder;
    ImagingContext context;
    const Bitmap source = Gradient(33, 17);
    // For the JPEG 2000 files the option text is empty, which saves them losslessly. That is why
    // they must match exactly, while the JPEG gets a mean tolerance of 4.
    SavePicture(context, source, folder / "out.jpg", {90, {}});
    SavePicture(context, source, folder / "out.jp2", {90, ""});
    SavePicture(context, source, folder / "out.jpc", {90, ""});
    EXPECT_LT(MeanDifference(LoadPicture(context, folder / "out.jpg").bitmap, source), 4.0);
    EXPECT_EQ(LoadPicture(context, folder / "out.jp2").bitmap.pixels, source.pixels);
    EXPECT_EQ(LoadPicture(context, folder / "out.jpc").bitmap.pixels, source.pixels);
    // Three entries show that each save left only its target file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3) << "no temporary files left";
}

TEST(PictureRegistry, ReportsEveryBadFileWithAReason)
{
    TempFolder folder;
    ImagingContext context;
    writeBytes(folder / "empty.jpg", std::string());
    writeBytes(folder / "text.jpg", std::string("just some words"));
    // The codec is chosen by extension, so PNG bytes under a .jpg name reach the JPEG decoder and
    // are refused as not a readable JPEG.
    writeBytes(folder / "png.jpg", Png({1, 2, 3}, 1, 1, PNG_FORMAT_RGB));
    writeBytes(folder / "picture.gif", std::string("GIF89a"));
    struct Case {
        std::string name;
        const char *reason;
    };
    const Case cases[] = {
        {"empty.jpg", "empty"},
        {"text.jpg", "not a readable JPEG"},
        {"png.jpg", "not a readable JPEG"},
        {"picture.gif", "unsupported picture type \".gif\""},
        {"missing.png", "cannot open"},
    };
    for (const Case &c : cases)
        EXPECT_THAT(FailureOf([&] { LoadPicture(context, folder / c.name); }), HasSubstr(c.reason)) << c.name;
    // The test expects saving to PNG to fail with "cannot write PNG", and a save into a folder
    // that does not exist to fail with "cannot write".
    EXPECT_THAT(FailureOf([&] { SavePicture(context, Gradient(2, 2), folder / "out.png", {}); }), HasSubstr("cannot write PNG"));
    EXPECT_THAT(FailureOf([&] { SavePicture(context, Gradient(2, 2), folder / "no" / "out.jpg", {}); }),
                HasSubstr("cannot write"));
}

TEST(PictureRegistry, ReadsEverySamplePhotoOrSaysWhyNot)
{
    TempFolder folder;
    ImagingContext context;
    for (const std::filesystem::path &photo : MakeSamplePhotos(folder.path())) {
        try {
            // Every file is asked for a 110 × 82 target, so JPEGs large enough may decode reduced.
            const DecodedPicture picture = LoadPicture(context, photo, [](Size) { return Size{110, 82}; });
            EXPECT_FALSE(picture.bitmap.empty()) << photo;
        } catch (const ImageError &error) {
            // Any failure must be a JPEG error. The check below allows failures only for
            // corrupted.jpg or for photos from outside the temporary folder.
            EXPECT_THAT(error.what(), HasSubstr("JPEG")) << photo;
            // Broken EXIF data never stops a picture from loading; only its damaged data may.
            EXPECT_TRUE(photo.parent_path() != folder.path() || photo.filename() == "corrupted.jpg") << photo;
        }
    }
}

}
