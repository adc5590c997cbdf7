#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelmo::imaging {

// Leaves new elements of a vector uninitialised: pixel and file buffers are always overwritten,
// and zero-filling them first cost as much as the decoding itself.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U> &) noexcept { }

    template <typename U> void construct(U *place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(place)) U;
    }
    template <typename U, typename... Args> void construct(U *place, Args &&...args)
    {
        ::new (static_cast<void *>(place)) U(std::forward<Args>(args)...);
    }
};

// File contents and pixel rows; growing one leaves the new bytes undefined until written.
using Bytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size &, const Size &) = default;
};

// A picture as 24-bit RGB, rows top to bottom without padding. A new bitmap's pixels are undefined.
struct Bitmap {
    int width = 0;
    int height = 0;
    Bytes pixels;

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w)
        , height(h)
        , pixels(static_cast<std::size_t>(w) * h * 3)
    {
    }

    bool empty() const { return width <= 0 || height <= 0; }
    Size size() const { return {width, height}; }
    std::uint8_t *row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width * 3; }
    const std::uint8_t *row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width * 3; }
    std::uint8_t *at(int x, int y) { return row(y) + static_cast<std::size_t>(x) * 3; }
    const std::uint8_t *at(int x, int y) const { return row(y) + static_cast<std::size_t>(x) * 3; }
};

// Thrown by the codecs and the file writers; what() is a sentence fit for the user.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Pictures above this many pixels are refused before any pixel memory is taken.
inline constexpr std::uint64_t kDefaultPixelLimit = 250'000'000;

} // namespace kelmo::imaging
