/*
 * Shared helpers for the imaging tests: a temporary folder that removes itself, generators of
 * repeatable test bitmaps (ramps, seeded noise, flat colour, grey rows), comparisons that reduce
 * two bitmaps to one worst or mean byte difference, and a little-endian byte builder for hand-made
 * file headers. The generators and RedChannel treat Bitmap::pixels as three bytes per pixel in row
 * order. Every function is inline so any test file can include the header.
 */
#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"

#include "FileBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>

namespace kelmo::imaging::test {

// A fresh folder for one test, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        // Two draws from random_device are joined into the name, so folders made by tests running
        // at the same time are unlikely to clash.
        path_ = std::filesystem::temp_directory_path() / ("kelmo-imaging-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        // Owner rights are added to the folder first so remove_all can still list and delete its
        // entries when a test has taken them away. Errors go into the error_code, so the
        // destructor does not throw filesystem errors.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is barred so that two objects never remove the same folder.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::filesystem::path operator/(const std::string &name) const { return path_ / name; }
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Smooth colour ramps in three directions: every pixel differs, and lossy codecs keep them well.
inline Bitmap Gradient(int width, int height)
{
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t *p = bitmap.at(x, y);
            // Each channel scales a position to 0..255, and max(..., 1) keeps one-pixel sizes from
            // dividing by zero. The blue ramp's largest sum x + 2y is width + 2·height − 3: at
            // pixel (47, 31) of a 48 × 32 bitmap that is 109 of 109, giving 255.
            p[0] = static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / std::max(height - 1, 1));
            p[2] = static_cast<std::uint8_t>((x + 2 * y) * 255 / std::max(width + 2 * height - 3, 1));
        }
    return bitmap;
}

// Detail that no codec can squeeze much.
inline Bitmap Noise(int width, int height)
{
    Bitmap bitmap(width, height);
    // The fixed seed 7 makes every call of the same size yield the same bytes. The shift drops the
    // low 8 bits, and the cast keeps bits 8 to 15 of each draw.
    std::minstd_rand random(7);
    for (std::uint8_t &value : bitmap.pixels)
        value = static_cast<std::uint8_t>(random() >> 8);
    return bitmap;
}

inline Bitmap Filled(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Bitmap bitmap(width, height);
    for (int i = 0; i < width * height; ++i) {
        bitmap.pixels[i * 3] = r;
        bitmap.pixels[i * 3 + 1] = g;
        bitmap.pixels[i * 3 + 2] = b;
    }
    return bitmap;
}

// A one-row grey bitmap from the given values.
inline Bitmap GreyRow(std::initializer_list<int> values)
{
    // Each value goes into all three channels, so the row reads as grey. Values outside 0..255
    // wrap through the cast.
    Bitmap bitmap(static_cast<int>(values.size()), 1);
    int i = 0;
    for (int v : values)
        for (int c = 0; c < 3; ++c)
            bitmap.pixels[i++] = static_cast<std::uint8_t>(v);
    return bitmap;
}

// Takes every third byte starting at 0, which gives one value per pixel in row order.
inline std::vector<int> RedChannel(const Bitmap &bitmap)
{
    std::vector<int> values;
    for (std::size_t i = 0; i < bitmap.pixels.size(); i += 3)
        values.push_back(bitmap.pixels[i]);
    return values;
}

inline int MaxDifference(const Bitmap &a, const Bitmap &b)
{
    // 256 is one above the largest possible byte difference, so a size mismatch fails any
    // tolerance check.
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        worst = std::max(worst, std::abs(a.pixels[i] - b.pixels[i]));
    return worst;
}

inline double MeanDifference(const Bitmap &a, const Bitmap &b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(a.pixels[i] - b.pixels[i]);
    // b must hold at least as many bytes as a. An empty a gives 0 rather than a division by zero.
    return a.pixels.empty() ? 0 : sum / static_cast<double>(a.pixels.size());
}

// Little-endian byte builder for hand-made file headers.
class ByteWriter {
public:
    ByteWriter &u8(int v)
    {
        // Only the low 8 bits of v are kept.
        bytes_.push_back(static_cast<std::uint8_t>(v));
        return *this;
    }
    // The low byte comes first, and u32 writes its low half first, so u32(8) gives 08 00 00 00.
    ByteWriter &u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    ByteWriter &u32(std::uint32_t v) { return u16(static_cast<int>(v & 0xFFFF)).u16(static_cast<int>(v >> 16)); }
    ByteWriter &text(const std::string &s)
    {
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    ByteWriter &bytes(std::initializer_list<int> values)
    {
        for (int v : values)
            u8(v);
        return *this;
    }
    ByteWriter &zeros(std::size_t count)
    {
        bytes_.insert(bytes_.end(), count, 0);
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    const Bytes &data() const { return bytes_; }
    Bytes &data() { return bytes_; }

private:
    Bytes bytes_;
};

}
