// The hand-written BMP, PCX and PNM readers, fed with small files built byte by byte.
#include "ImagingTestSupport.h"

#include <gmock/gmock.h>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::HasSubstr;

// The readers' default pixel limit; only the huge-dimension cases go past it.
constexpr std::uint64_t kLimit = kDefaultPixelLimit;

// A damaged file, and a word of the reason its reader gives for refusing it.
struct Refusal {
    // Labels the case in failure messages; reason only has to appear somewhere in the error text,
    // not match it whole.
    const char *name;
    Bytes file;
    const char *reason;
};

// Each file must throw ImageError with the reason in its message; a decode that returns is
// recorded as a failure under the case name, and an exception of another type is not caught here,
// so it ends the test with an error.
void ExpectRefusals(Bitmap (*decode)(ByteView, std::uint64_t), std::span<const Refusal> cases)
{
    for (const Refusal &c : cases) {
        try {
            decode(c.file, kLimit);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const ImageError &error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason)) << c.name;
        }
    }
}

// Pixels as "RRGGBB" words, row by row, for readable expectations.
std::vector<std::string> Hex(const Bitmap &bitmap)
{
    std::vector<std::string> out;
    // Steps through the pixels three bytes at a time as red, green and blue, so a 2 x 2 bitmap
    // gives four words in row order.
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 3) {
        // Six hex digits and the terminating null fit in 8 bytes.
        char text[8];
        std::snprintf(text, sizeof text, "%02X%02X%02X", bitmap.pixels[i], bitmap.pixels[i + 1], bitmap.pixels[i + 2]);
        out.emplace_back(text);
    }
    return out;
}

// Describes the 40-byte info header that Bmp writes; a negative height asks for top-down rows, and
// the masks go with compression 3, the bit-field case.
struct BmpLayout {
    int width;
    int height;
    int bitsPerPixel;
    int compression = 0;
    std::vector<std::uint32_t> palette = {}; // 0x00RRGGBB
    std::vector<std::uint32_t> masks = {}; // written after a 40-byte header
};

Bytes Bmp(const BmpLayout &layout, std::initializer_list<int> pixelData)
{
    // Pixel data starts after the 14-byte file header, the 40-byte info header and 4 bytes per
    // mask and palette entry: two palette entries give 14 + 40 + 8 = 62.
    const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(4 * (layout.masks.size() + layout.palette.size()));
    ByteWriter w;
    // The file header is the signature, the file size, a reserved word and the pixel offset.
    w.text("BM").u32(offset + static_cast<std::uint32_t>(pixelData.size())).u32(0).u32(offset);
    w.u32(40).u32(static_cast<std::uint32_t>(layout.width)).u32(static_cast<std::uint32_t>(layout.height));
    // Planes, depth and compression, followed by an image size of 0 and the resolution in both
    // directions.
    w.u16(1).u16(layout.bitsPerPixel).u32(layout.compression).u32(0).u32(2835).u32(2835);
    // The palette count tells the reader how many 4-byte entries follow; the important-colour
    // count is 0.
    w.u32(static_cast<std::uint32_t>(layout.palette.size())).u32(0);
    for (std::uint32_t mask : layout.masks)
        w.u32(mask);
    for (std::uint32_t colour : layout.palette)
        w.u32(colour);
    // Pixel bytes are written exactly as given, row padding and run-length codes included, so each
    // case spells out its own layout.
    w.bytes(pixelData);
    return w.data();
}

TEST(BmpReader, ReadsEveryDepthAndRowOrder)
{
    struct Case {
        const char *name;
        Bytes file;
        std::vector<std::string> expected;
    };
    const std::vector<std::uint32_t> twoColours = {0x000000, 0xFFFFFF};
    // In the 24-bit cases each 2-pixel row is 6 bytes of blue, green and red padded to 8;
    // bottom-up, the second stored row is shown on top, so its 255, 0, 0 becomes the first word,
    // 0000FF.
    const Case cases[] = {
        {"24 bits bottom-up, rows padded to 4 bytes",
         Bmp({2, 2, 24}, {0, 0, 255, 0, 255, 0, 0, 0, /* bottom row */ 255, 0, 0, 1, 2, 3, 0, 0}),
         {"0000FF", "030201", "FF0000", "00FF00"}},
        {"24 bits top-down",
         Bmp({2, -2, 24}, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 1, 2, 3, 0, 0}),
         {"FF0000", "00FF00", "0000FF", "030201"}},
        {"1 bit", Bmp({3, 1, 1, 0, twoColours}, {0b1010'0000, 0, 0, 0}), {"FFFFFF", "000000", "FFFFFF"}},
        {"4 bits", Bmp({3, 1, 4, 0, {0x112233, 0x445566, 0x778899}}, {0x21, 0x00, 0, 0}), {"778899", "445566", "112233"}},
        {"8 bits, index past the palette reads black",
         Bmp({2, 1, 8, 0, {0x102030, 0x405060}}, {1, 200, 0, 0}),
         {"405060", "000000"}},
        {"16 bits 5-5-5", Bmp({2, 1, 16}, {0x00, 0x7C, 0x1F, 0x00}), {"FF0000", "0000FF"}},
        {"16 bits 5-6-5 bit fields",
         Bmp({2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}}, {0x00, 0xF8, 0xE0, 0x07}),
         {"FF0000", "00FF00"}},
        {"32 bits", Bmp({1, 1, 32}, {0x30, 0x20, 0x10, 0xFF}), {"102030"}},
        {"RLE8 runs, literal, delta and end codes",
         Bmp({4, 2, 8, 1, {0x000000, 0xFF0000, 0x0000FF}}, {4, 1, 0, 0, /* top row */ 0, 3, 2, 1, 2, 0, 0, 1}),
         {"0000FF", "FF0000", "0000FF", "000000", "FF0000", "FF0000", "FF0000", "FF0000"}},
        {"RLE8 delta skips pixels",
         Bmp({3, 1, 8, 1, {0x000000, 0x00FF00}}, {0, 2, 2, 0, 1, 1, 0, 1}),
         {"000000", "000000", "00FF00"}},
        {"RLE4 alternating run and literal",
         Bmp({4, 2, 4, 2, {0x000000, 0xFF0000, 0x00FF00}}, {4, 0x12, 0, 0, 0, 3, 0x21, 0x20, 0, 1}),
         {"00FF00", "FF0000", "00FF00", "000000", "FF0000", "00FF00", "FF0000", "00FF00"}},
    };
    // In the 4-bit case the high nibble comes first, so 0x21 gives indices 2 then 1. In RLE8, the
    // run 4, 1 fills the bottom row and 0, 0 ends it, then 0, 3 starts a three-index literal
    // padded to an even length and 0, 1 ends the bitmap; the top row's fourth pixel is never
    // written and reads 000000.
    for (const Case &c : cases)
        EXPECT_EQ(Hex(DecodeBmp(c.file, kLimit)), c.expected) << c.name;
}

TEST(BmpReader, ReadsOs2CoreHeaderWithThreeBytePalette)
{
    // An OS/2 core header is 12 bytes with 16-bit width and height, and its palette entries are
    // three bytes of blue, green and red, so the offset is 14 + 12 + 6 = 32 and index 1 reads
    // 405060.
    ByteWriter w;
    w.text("BM").u32(0).u32(0).u32(14 + 12 + 6);
    w.u32(12).u16(2).u16(1).u16(1).u16(8);
    w.bytes({0x30, 0x20, 0x10, 0x60, 0x50, 0x40});
    w.bytes({1, 0, 0, 0});
    EXPECT_EQ(Hex(DecodeBmp(w.data(), kLimit)), (std::vector<std::string>{"405060", "102030"}));
}

TEST(BmpReader, DropsRunsThatOverrunRowsAndPicture)
{
    // A run of 255 in a 2-pixel row, a delta far past the end, then more runs.
    const Bytes file = Bmp({2, 2, 8, 1, {0x000000, 0xFFFFFF}}, {255, 1, 0, 0, 255, 1, 0, 2, 200, 200, 9, 1, 0, 1});
    // Runs are clipped to their row and the delta past the picture is ignored rather than refused:
    // the first 255-run whitens the bottom row, the second whitens the top, and the 9-pixel run
    // after the delta lands nowhere.
    EXPECT_EQ(Hex(DecodeBmp(file, kLimit)), (std::vector<std::string>{"FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF"}));
}

TEST(BmpReader, RefusesDamagedFiles)
{
    // Four rows of 12 bytes are needed and only 3 are given.
    Bytes truncated = Bmp({4, 4, 24}, {1, 2, 3});
    const Refusal cases[] = {
        {"not a bitmap", Bytes{'G', 'I', 'F', '8'}, "not a BMP file"},
        {"header cut short", Bytes{'B', 'M', 0, 0, 0}, "truncated"},
        {"pixel rows cut short", truncated, "truncated"},
        {"run-length data without end", Bmp({4, 4, 8, 1, {0}}, {2, 0}), "truncated"},
        {"zero width", Bmp({0, 4, 24}, {}), "no pixels"},
        {"huge dimensions", Bmp({100000, 100000, 24}, {0, 0, 0, 0}), "limit"},
        {"unsupported depth", Bmp({1, 1, 7}, {0, 0, 0, 0}), "unsupported"},
        {"top-down run-length", Bmp({1, -1, 8, 1, {0}}, {0, 1}), "top-down"},
    };
    ExpectRefusals(DecodeBmp, cases);
}

Bytes Pcx(int width, int height, int planes, std::initializer_list<int> data, bool withPalette)
{
    ByteWriter w;
    // The 128-byte header: marker 0x0A, version, run-length encoding, 8 bits per plane sample, the
    // window as last column and row, the resolution, and a 48-byte 16-colour palette left at zero.
    w.u8(0x0A).u8(5).u8(1).u8(8).u16(0).u16(0).u16(width - 1).u16(height - 1).u16(72).u16(72).zeros(48);
    // Reserved byte, plane count and bytes per line rounded up to an even number (width 3 gives
    // 4), then palette info and filler; the bytes-per-line word sits at offset 66.
    w.u8(0).u8(planes).u16(width + width % 2).u16(1).zeros(58);
    w.bytes(data);
    // A byte of 12 precedes the 256-colour palette; entry i is i, 255 - i, i / 2, so index 10
    // reads 0AF505.
    if (withPalette) {
        w.u8(12);
        for (int i = 0; i < 256; ++i)
            w.u8(i).u8(255 - i).u8(i / 2);
    }
    return w.data();
}

TEST(PcxReader, ReadsPalettedAndThreePlanePictures)
{
    // Rows are padded to an even byte count; the run 0xC3 repeats the next byte 3 times.
    const Bytes paletted = Pcx(3, 2, 1, {0xC3, 10, 0, 0xC4, 20}, true);
    // Row one is a run of three 10s and a literal 0 as its pad; row two is a run of four 20s,
    // which covers three pixels and the pad.
    EXPECT_EQ(Hex(DecodePcx(paletted, kLimit)),
              (std::vector<std::string>{"0AF505", "0AF505", "0AF505", "14EB0A", "14EB0A", "14EB0A"}));

    // A run may carry on into the next row; planes are red, green, blue in turn.
    const Bytes trueColour = Pcx(1, 2, 3, {0xC2, 0xFF, 0xC2, 0x80, 0xC6, 0x10, 0xC2, 0x20}, false);
    // Each row holds three 2-byte plane lines: the run of six 0x10 bytes finishes row one's blue
    // plane and pad and fills row two's red and green planes, which leaves 0x20 for row two's
    // blue.
    EXPECT_EQ(Hex(DecodePcx(trueColour, kLimit)), (std::vector<std::string>{"FF8010", "101020"}));

    const Bytes grey = Pcx(2, 1, 1, {0x40, 0x41}, false);
    // A single plane without a palette reads as grey, each byte copied into all three channels.
    EXPECT_EQ(Hex(DecodePcx(grey, kLimit)), (std::vector<std::string>{"404040", "414141"}));
}

TEST(PcxReader, RefusesDamagedFiles)
{
    Bytes narrowRows = Pcx(8, 1, 1, {0xC8, 1}, false);
    // Offset 66 is the low byte of bytes per line, so the rows now hold 2 bytes for a width of 8.
    narrowRows[66] = 2;
    // The runs-cut-short case needs 48 bytes for 4 rows of three 4-byte plane lines, but its one
    // run gives only 5.
    const Refusal cases[] = {
        {"not a PCX", Bytes(200, 0x0B), "not a PCX"},
        {"runs cut short", Pcx(4, 4, 3, {0xC5, 1}, false), "truncated"},
        {"run byte without value", Pcx(2, 1, 1, {0xC2}, false), "truncated"},
        {"huge dimensions", Pcx(65535, 65535, 3, {0}, false), "limit"},
        {"rows shorter than the width", narrowRows, "shorter"},
        {"four-bit planes",
         [] {
             Bytes b = Pcx(2, 1, 1, {0}, false);
             // Offset 3 is the bits per plane sample, now 4 instead of 8.
             b[3] = 4;
             return b;
         }(),
         "unsupported"},
    };
    ExpectRefusals(DecodePcx, cases);
}

Bytes Text(const std::string &text)
{
    return Bytes(text.begin(), text.end());
}

TEST(PnmReader, ReadsAllSixKinds)
{
    struct Case {
        const char *name;
        Bytes file;
        std::vector<std::string> expected;
    };
    Bytes p5 = Text("P5\n2 1\n255\n");
    p5.insert(p5.end(), {0x00, 0x80});
    Bytes p6 = Text("P6 1 1 255\n");
    p6.insert(p6.end(), {0x10, 0x20, 0x30});
    Bytes p6Wide = Text("P6 1 1 65535\n");
    // Two-byte samples are big-endian: FFFF, 8000 and 0000 read as FF, 80 and 00.
    p6Wide.insert(p6Wide.end(), {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00});
    Bytes p4 = Text("P4\n10 1\n");
    // A 10-pixel P4 row takes two bytes and 1 bits are black, so the first and tenth bits give the
    // two black pixels and the last six bits are padding.
    p4.insert(p4.end(), {0b1000'0000, 0b0100'0000});
    // In P1 a 1 is black; in P3 with a maximum of 15, 15 becomes FF, 7 becomes 7 * 255 / 15 = 119,
    // which is 77, and 99 is clamped to FF.
    const Case cases[] = {
        {"P1 with a comment and digits run together", Text("P1\n# tiny\n3 1\n101"), {"000000", "FFFFFF", "000000"}},
        {"P2 scaled from a maximum of 1000", Text("P2 2 1 1000 0 1000"), {"000000", "FFFFFF"}},
        {"P3 values above the maximum are clamped", Text("P3 1 1 15\n15 7 99\n"), {"FF77FF"}},
        {"P4 rows padded to whole bytes",
         p4,
         {"000000", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "FFFFFF", "000000"}},
        {"P5", p5, {"000000", "808080"}},
        {"P6", p6, {"102030"}},
        {"P6 with two-byte samples", p6Wide, {"FF8000"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Hex(DecodePnm(c.file, kLimit)), c.expected) << c.name;
}

TEST(PnmReader, RefusesDamagedFiles)
{
    // 99999999999 is more than 4294967295, the largest 32-bit value; the binary and text cut-short
    // cases need 48 bytes and 6 samples and give 3 and 4.
    const Refusal cases[] = {
        {"not a PNM", Text("P9 1 1 255 0"), "not a PNM"},
        {"binary samples cut short", Text("P6 4 4 255\nabc"), "truncated"},
        {"text samples cut short", Text("P3 2 1 255 1 2 3 4"), "truncated"},
        {"maximum of zero", Text("P5 1 1 0 x"), "out of range"},
        {"huge dimensions", Text("P6 100000 100000 255\n"), "limit"},
        {"number beyond 32 bits", Text("P6 99999999999 1 255\n"), "too large"},
        {"letters instead of a size", Text("P2 a b"), "number was expected"},
        {"header only", Text("P5"), "truncated"},
    };
    ExpectRefusals(DecodePnm, cases);
}

// Every file below needs all of its bytes, so each shorter prefix must fail cleanly.
TEST(OwnReaders, RefuseEveryTruncation)
{
    struct Case {
        Bitmap (*decode)(ByteView, std::uint64_t);
        Bytes file;
    };
    // The RLE file ends with 0, 1, so every prefix lacks the end code; the 24-bit file is two rows
    // of 9 bytes padded to 12.
    const Case cases[] = {
        {DecodeBmp, Bmp({3, 2, 8, 1, {0x000000, 0xFFFFFF}}, {3, 1, 0, 0, 0, 3, 1, 0, 1, 0, 0, 1})},
        {DecodeBmp, Bmp({3, 2, 24}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0})},
        {DecodePcx, Pcx(3, 2, 3, {0xCC, 1, 0xCC, 2}, false)},
        {DecodePnm, Text("P3 2 1 255 1 2 3 4 5 6")},
        {DecodePnm,
         [] {
             Bytes b = Text("P6 2 1 255\n");
             b.insert(b.end(), 6, 7);
             return b;
         }()},
    };
    for (const Case &c : cases) {
        // The whole file must decode first, or the failures of its prefixes would prove nothing.
        ASSERT_NO_THROW(c.decode(c.file, kLimit));
        // Lengths run from 0 up to one byte short; the full length is left out because it must
        // succeed.
        for (std::size_t length = 0; length < c.file.size(); ++length)
            EXPECT_THROW(c.decode(ByteView(c.file.data(), length), kLimit), ImageError) << "length " << length;
    }
}

}
