/*
 * Picture effects for thumbnails that change in place a Bitmap of packed 8-bit RGB pixels, three
 * bytes each. The effects sit in kThumbnailEffects in their stored order. ApplyThumbnailEffect
 * checks the index, skips an empty picture and clamps the amount to 1..25 before calling one. Most
 * effects map each channel through MapChannels, which clamps the result to a byte. The blurs read
 * a copy of the picture, so every output pixel is computed from unchanged input.
 */
#include "ThumbnailEffects.h"

#include <algorithm>
#include <cstdint>

namespace kelmo::imaging {
namespace {

std::uint8_t Clamp(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

template <typename ChannelMap> void MapChannels(Bitmap &picture, ChannelMap map)
{
    for (std::uint8_t &value : picture.pixels)
        value = Clamp(map(value));
}

void Grey(Bitmap &picture, int)
{
    for (std::size_t i = 0; i + 2 < picture.pixels.size(); i += 3) {
        std::uint8_t *p = &picture.pixels[i];
        // Weights are in thousandths, with +500 to round; they add up to 1000, so the result never
        // exceeds 255. Pure red 255,0,0 gives (76245+500)/1000 = 76.
        const auto grey = static_cast<std::uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
        p[0] = p[1] = p[2] = grey;
    }
}

void Lighten(Bitmap &picture, int strength)
{
    // Moves each channel strength/255 of the way to white, so 255 stays 255. Brighter at amount 25
    // gives strength 200, which turns black into 200.
    MapChannels(picture, [strength](int c) { return c + strength * (255 - c) / 255; });
}

void Darken(Bitmap &picture, int strength)
{
    // Scales each channel down by strength/255 towards black: 255 with strength 200 gives 255 -
    // 200 = 55.
    MapChannels(picture, [strength](int c) { return c - strength * c / 255; });
}

void Brighter(Bitmap &picture, int amount)
{
    Lighten(picture, 8 * amount);
}
void Darker(Bitmap &picture, int amount)
{
    Darken(picture, 8 * amount);
}

void GreyBrighter(Bitmap &picture, int amount)
{
    Grey(picture, amount);
    Brighter(picture, amount);
}

void GreyDarker(Bitmap &picture, int amount)
{
    Grey(picture, amount);
    Darker(picture, amount);
}

void Invert(Bitmap &picture, int)
{
    MapChannels(picture, [](int c) { return 255 - c; });
}

void Mosaic(Bitmap &picture, int amount)
{
    // Each pixel takes the colour of the top-left pixel of its amount × amount block. That corner
    // maps to itself and is never overwritten, so copying in place reads correct values. Through
    // ApplyThumbnailEffect the amount is at least 1, which keeps the modulo defined.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            std::copy_n(picture.at(x - x % amount, y - y % amount), 3, picture.at(x, y));
}

// The level is the step between the remaining tones, so a larger amount leaves fewer of them:
// amount 1 keeps steps of 11, amount 25 (step 256) leaves black and white per channel.
void Posterize(Bitmap &picture, int amount)
{
    const int step = amount * 255 / 25 + 1;
    MapChannels(picture, [step](int c) { return (c + step / 2) / step * step; });
}

// Each pixel becomes the rounded mean of the four pixels `distance` away diagonally, read from
// the unchanged picture; positions beyond the border are clamped to it.
void SplitBlurOnce(Bitmap &picture, int distance)
{
    // A copy, so neighbours already written in this pass do not feed later pixels.
    const Bitmap source = picture;
    const int maxX = picture.width - 1, maxY = picture.height - 1;
    for (int y = 0; y < picture.height; ++y) {
        const int up = std::max(y - distance, 0), down = std::min(y + distance, maxY);
        for (int x = 0; x < picture.width; ++x) {
            const int left = std::max(x - distance, 0), right = std::min(x + distance, maxX);
            const std::uint8_t *a = source.at(left, up);
            const std::uint8_t *b = source.at(right, up);
            const std::uint8_t *c = source.at(left, down);
            const std::uint8_t *d = source.at(right, down);
            std::uint8_t *out = picture.at(x, y);
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<std::uint8_t>((a[k] + b[k] + c[k] + d[k] + 2) / 4);
        }
    }
}

void SplitBlur(Bitmap &picture, int amount)
{
    SplitBlurOnce(picture, amount);
}

void GaussianBlur(Bitmap &picture, int amount)
{
    // Runs amount + 1 passes of the diagonal mean at distance 3: amount 1 blurs twice, amount 25
    // blurs 26 times.
    for (int pass = 0; pass <= amount; ++pass)
        SplitBlurOnce(picture, 3);
}

void Saturation(Bitmap &picture, int amount)
{
    // level is the share of each channel's distance from the pixel's mean that stays, in 255ths.
    // Amount 1 gives 245; amount 25 gives 0, which leaves pure grey.
    const int level = 255 - amount * 255 / 25;
    for (std::size_t i = 0; i + 2 < picture.pixels.size(); i += 3) {
        std::uint8_t *p = &picture.pixels[i];
        const int mean = (p[0] + p[1] + p[2]) / 3;
        for (int k = 0; k < 3; ++k)
            p[k] = Clamp(mean + level * (p[k] - mean) / 255);
    }
}

// One smoothing pass: the rounded mean of a pixel and its four direct neighbours, borders clamped.
void AntiAliasOnce(Bitmap &picture)
{
    const Bitmap source = picture;
    const int maxX = picture.width - 1, maxY = picture.height - 1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t *neighbours[5] = {source.at(x, y), source.at(std::max(x - 1, 0), y),
                                                 source.at(std::min(x + 1, maxX), y), source.at(x, std::max(y - 1, 0)),
                                                 source.at(x, std::min(y + 1, maxY))};
            std::uint8_t *out = picture.at(x, y);
            for (int k = 0; k < 3; ++k) {
                int sum = 0;
                for (const std::uint8_t *n : neighbours)
                    sum += n[k];
                // Adding 2 rounds the division by five to the nearest value.
                out[k] = static_cast<std::uint8_t>((sum + 2) / 5);
            }
        }
    }
}

void AntiAlias(Bitmap &picture, int amount)
{
    for (int pass = 0; pass < amount; ++pass)
        AntiAliasOnce(picture);
}

void None(Bitmap &, int)
{
}

} // namespace

const std::array<ThumbnailEffect, 13> kThumbnailEffects{{
    None,
    Grey,
    GreyBrighter,
    GreyDarker,
    Invert,
    Mosaic,
    Posterize,
    SplitBlur,
    GaussianBlur,
    Saturation,
    AntiAlias,
    Brighter,
    Darker,
}};

void ApplyThumbnailEffect(Bitmap &picture, int effectIndex, int amount)
{
    if (effectIndex < 0 || effectIndex >= static_cast<int>(kThumbnailEffects.size()) || picture.empty())
        return;
    kThumbnailEffects[effectIndex](picture, std::clamp(amount, 1, 25));
}

} // namespace kelmo::imaging
