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
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason() { return std::strerror(errno); }

FilePtr Open(const fs::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return FilePtr(_wfopen(path.c_str(), wideMode.c_str()));
#else
    return FilePtr(std::fopen(path.c_str(), mode));
#endif
}

// A name nobody else uses in the target's folder; "x" makes the open fail rather than reuse one.
FilePtr CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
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

}  // namespace

Bytes ReadFileBytes(const fs::path& path) {
    FilePtr file = Open(path, "rb");
    if (!file)
        throw ImageError("cannot open " + path.string() + ": " + Reason());
    Bytes bytes;
    std::error_code unknown;
    bytes.reserve(static_cast<std::size_t>(fs::file_size(path, unknown)));
    char buffer[1 << 16];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        bytes.insert(bytes.end(), buffer, buffer + count);
    if (std::ferror(file.get()))
        throw ImageError("cannot read " + path.string() + ": " + Reason());
    return bytes;
}

void ReplaceFile(const fs::path& path, ByteView bytes) {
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

}  // namespace kelmo::imaging
