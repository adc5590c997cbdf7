/*
 * Keeps one position in an in-memory file and reads little- or big-endian integers and byte slices
 * from it, with each read advancing that position. Every read checks what it needs against what
 * remains and throws through truncated rather than reading past the end.
 */
#pragma once

#include "Codecs.h"

#include <cstdint>

namespace kelmo::imaging {

// Bounds-checked cursor over a file in memory for the hand-written readers; reading past the
// end throws ImageError naming the format, so truncated files fail cleanly.
class ByteReader {
public:
    ByteReader(ByteView data, const char *format)
        : data_(data)
        , format_(format)
    {
    }

    std::size_t size() const { return data_.size(); }
    std::size_t position() const { return position_; }
    std::size_t remaining() const { return data_.size() - position_; }
    bool atEnd() const { return position_ >= data_.size(); }

    void seek(std::size_t position)
    {
        // Seeking to exactly the end is allowed; this keeps position_ at most size, which
        // remaining() relies on.
        if (position > data_.size())
            truncated();
        position_ = position;
    }
    void skip(std::size_t count)
    {
        if (count > remaining())
            truncated();
        position_ += count;
    }
    std::uint8_t u8()
    {
        if (atEnd())
            truncated();
        return data_[position_++];
    }
    std::uint8_t peek() const
    {
        if (atEnd())
            truncated();
        return data_[position_];
    }
    std::uint16_t u16le()
    {
        // Split into two statements because the order in which the operands of | are evaluated is
        // unspecified; bytes 0x34 0x12 give 0x1234.
        const std::uint16_t low = u8();
        return static_cast<std::uint16_t>(low | (u8() << 8));
    }
    std::uint16_t u16be()
    {
        const std::uint16_t high = u8();
        return static_cast<std::uint16_t>((high << 8) | u8());
    }
    std::uint32_t u32le()
    {
        const std::uint32_t low = u16le();
        return low | (static_cast<std::uint32_t>(u16le()) << 16);
    }
    // 0xFFFFFFFF becomes -1.
    std::int32_t i32le() { return static_cast<std::int32_t>(u32le()); }
    ByteView bytes(std::size_t count)
    {
        if (count > remaining())
            truncated();
        // A view into the same data, not a copy.
        const ByteView view = data_.subspan(position_, count);
        position_ += count;
        return view;
    }

    [[noreturn]] void truncated() const { fail("file is truncated"); }
    [[noreturn]] void fail(const std::string &reason) const
    {
        // With format "BMP", a short file gives "damaged BMP file (file is truncated)".
        throw ImageError(std::string("damaged ") + format_ + " file (" + reason + ")");
    }

private:
    ByteView data_;
    // Only the pointer is kept, so the text must outlive the reader.
    const char *format_;
    std::size_t position_ = 0;
};

} // namespace kelmo::imaging
