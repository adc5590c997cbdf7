#pragma once

#include "imaging/Bitmap.h"
#include "imaging/Codecs.h"

#include <filesystem>
#include <fstream>
#include <string>

// A file's bytes read and written whole, for the picture tests that work on std::filesystem paths
// (TestSupport.h has the same for Qt paths).
inline void writeBytes(const std::filesystem::path &path, kelmo::imaging::ByteView bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void writeBytes(const std::filesystem::path &path, const std::string &text)
{
    writeBytes(path, kelmo::imaging::ByteView(reinterpret_cast<const std::uint8_t *>(text.data()), text.size()));
}

inline kelmo::imaging::Bytes readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return kelmo::imaging::Bytes(std::istreambuf_iterator<char>(in), {});
}
