/*
 * Decodes PNM pictures of kinds P1 to P6 into 8-bit RGB bitmaps. PnmParser::read parses the header
 * through number(), checks the size and that enough bytes remain, then fills each pixel by kind:
 * packed bits, bitDigit, or sample. Every read goes through the ByteReader in_. maxValue_ is set
 * while the header is read and is used by sample, so sampling must come after the header.
 */
#include "ByteReader.h"

#include <cctype>

namespace kelmo::imaging {
namespace {

class PnmParser {
public:
    explicit PnmParser(ByteView data)
        : in_(data, "PNM")
    {
    }

    Bitmap read(std::uint64_t pixelLimit)
    {
        // The data must start with 'P' followed by a digit.
        if (in_.size() < 2 || in_.u8() != 'P')
            throw ImageError("not a PNM file");
        const int kind = in_.u8() - '0';
        if (kind < 1 || kind > 6)
            throw ImageError("not a PNM file");
        const std::uint64_t width = number(), height = number();
        // P1 and P4 carry no maximum in their header, so a bit counts as a sample with maximum 1.
        maxValue_ = (kind == 1 || kind == 4) ? 1 : number();
        // A maximum of 0 would divide by zero in sample.
        if (maxValue_ == 0 || maxValue_ > 65535)
            in_.fail("maximum value " + std::to_string(maxValue_) + " is out of range");
        CheckPictureSize(width, height, pixelLimit);
        const bool ascii = kind <= 3;
        const int channels = (kind == 3 || kind == 6) ? 3 : 1;
        // The binary kinds need one whitespace byte between the header and the raw data; the text
        // kinds skip spaces in number().
        if (!ascii && !std::isspace(in_.u8()))
            in_.fail("no space after the header");
        // Every text sample takes at least one character; checked before the picture's memory is taken.
        const std::uint64_t sampleBytes = maxValue_ > 255 && !ascii ? 2 : 1;
        // P4 rows are padded to whole bytes, so a width of 10 takes 2 bytes per row. A 100 × 50 P6
        // picture with maximum 65535 needs 100 × 50 × 3 × 2 = 30000 bytes.
        const std::uint64_t needed = kind == 4 ? (width + 7) / 8 * height : width * height * channels * sampleBytes;
        if (needed > in_.remaining())
            in_.truncated();

        Bitmap bitmap(static_cast<int>(width), static_cast<int>(height));
        for (int y = 0; y < bitmap.height; ++y) {
            for (int x = 0; x < bitmap.width; ++x) {
                std::uint8_t *out = bitmap.at(x, y);
                if (kind == 4) {
                    // The byte is only peeked and skipped after its last bit or at the row's end,
                    // so each row starts on a fresh byte.
                    const std::uint8_t byte = in_.peek();
                    // Bits are read from the most significant down, so x = 0 reads bit 7.
                    const bool black = (byte >> (7 - x % 8)) & 1;
                    if (x % 8 == 7 || x == bitmap.width - 1)
                        in_.skip(1);
                    out[0] = out[1] = out[2] = black ? 0 : 255;
                } else if (kind == 1) {
                    out[0] = out[1] = out[2] = bitDigit() ? 0 : 255;
                } else if (channels == 1) {
                    out[0] = out[1] = out[2] = sample(ascii);
                } else {
                    for (int c = 0; c < 3; ++c)
                        out[c] = sample(ascii);
                }
            }
        }
        return bitmap;
    }

private:
    void skipSpaceAndComments()
    {
        while (true) {
            const std::uint8_t c = in_.peek();
            if (c == '#') {
                // A comment is consumed up to and including its newline.
                while (in_.u8() != '\n') { }
            } else if (std::isspace(c)) {
                in_.skip(1);
            } else {
                return;
            }
        }
    }

    std::uint64_t number()
    {
        skipSpaceAndComments();
        if (!std::isdigit(in_.peek()))
            in_.fail("a number was expected");
        std::uint64_t value = 0;
        // The atEnd check lets a number end the data.
        while (!in_.atEnd() && std::isdigit(in_.peek())) {
            value = value * 10 + (in_.u8() - '0');
            // Numbers are capped at 32 bits, so width × height × 3 × 2 in the size check cannot
            // overflow 64 bits.
            if (value > 0xFFFFFFFFu)
                in_.fail("number too large");
        }
        return value;
    }

    // Plain bitmaps may run their digits together without spaces.
    bool bitDigit()
    {
        skipSpaceAndComments();
        const std::uint8_t c = in_.u8();
        if (c != '0' && c != '1')
            in_.fail("a 0 or 1 was expected");
        return c == '1';
    }

    // Values above the maximum are taken as the maximum.
    std::uint8_t sample(bool ascii)
    {
        std::uint64_t value;
        if (ascii)
            value = number();
        else
            value = maxValue_ > 255 ? in_.u16be() : in_.u8();
        value = std::min(value, maxValue_);
        // The rounded scaling maps maximum 1023 and value 512 to (130560 + 511) / 1023 = 128, and
        // maximum 1 maps value 1 to 255.
        return static_cast<std::uint8_t>((value * 255 + maxValue_ / 2) / maxValue_);
    }

    ByteReader in_;
    std::uint64_t maxValue_ = 255;
};

} // namespace

Bitmap DecodePnm(ByteView data, std::uint64_t pixelLimit)
{
    return PnmParser(data).read(pixelLimit);
}

} // namespace kelmo::imaging
