#include "FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

namespace kelmo::imaging {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason()
{
    return std::strerror(errno);
}

FilePtr Open(const fs::path &path, const char *mode)
{
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return FilePtr(_wfopen(path.c_str(), wideMode.c_str()));
#else
    return FilePtr(std::fopen(path.c_str(), mode));
#endif
}

// A name nobody else uses in the target's folder; "x" makes the open fail rather than reuse one.
FilePtr CreateTemporaryBeside(const fs::path &target, fs::path &temporary)
{
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target;
        temporary += ".kelmo-" + std::to_string(seed()) + "-" + std::to_string(counter++) + ".tmp";
        if (FilePtr file = Open(temporary, "wbx"))
            return file;
        if (errno != EEXIST)
            break;
    }
    throw ImageError("cannot write to the folder of " + target.string() + ": " + Reason());
}

} // namespace

Bytes ReadFileBytes(const fs::path &path, Bytes buffer)
{
    FilePtr file = Open(path, "rb");
    if (!file)
        throw ImageError("cannot open " + path.string() + ": " + Reason());
    std::error_code unknown;
    const std::uintmax_t expected = fs::file_size(path, unknown);
    // The size is a first guess only: the file may change while it is read.
    buffer.resize(unknown ? 0 : static_cast<std::size_t>(expected));
    buffer.resize(std::fread(buffer.data(), 1, buffer.size(), file.get()));
    if (buffer.size() == expected || unknown) {
        char chunk[1 << 16];
        std::size_t count;
        while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
            buffer.insert(buffer.end(), chunk, chunk + count);
    }
    if (std::ferror(file.get()))
        throw ImageError("cannot read " + path.string() + ": " + Reason());
    return buffer;
}

void ReplaceFile(const fs::path &path, ByteView bytes)
{
    fs::path temporary;
    FilePtr file = CreateTemporaryBeside(path, temporary);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    written = std::fclose(file.release()) == 0 && written;
    std::error_code ignored;
    if (!written) {
        const std::string reason = Reason();
        fs::remove(temporary, ignored);
        throw ImageError("cannot write " + path.string() + ": " + reason);
    }
    const fs::file_status existing = fs::status(path, ignored);
    if (fs::exists(existing))
        fs::permissions(temporary, existing.permissions(), ignored);
    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        throw ImageError("cannot replace " + path.string() + ": " + renamed.message());
    }
}

} // namespace kelmo::imaging
