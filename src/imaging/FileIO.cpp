/*
 * Reads whole files into memory and replaces files by writing beside them and then renaming. A
 * read first rejects anything but a regular file by its status. On POSIX it then opens without
 * blocking and checks the opened descriptor again, and it reads no more than the size seen at the
 * open. A write goes to a fresh temporary name in the target's folder, takes over the old file's
 * permissions and is renamed over it; on failure the temporary is removed and ImageError carries
 * the system's reason.
 */
#include "FileIO.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kelmo::imaging {
namespace {

namespace fs = std::filesystem;

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Reason()
{
    // Must be called straight after the failing call, before anything else can change errno.
    return std::strerror(errno);
}

FilePtr Open(const fs::path &path, const char *mode)
{
#ifdef _WIN32
    // The mode letters are ASCII, so widening them byte by byte gives the same mode.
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
        // For photo.jpg this gives a name like photo.jpg.kelmo-<random>-<count>.tmp; the
        // process-wide counter keeps names from one process apart even when the random numbers
        // repeat.
        temporary += ".kelmo-" + std::to_string(seed()) + "-" + std::to_string(counter++) + ".tmp";
        if (FilePtr file = Open(temporary, "wbx"))
            return file;
        // Only a name clash is retried; any other error, or 100 clashes, ends in the throw below.
        if (errno != EEXIST)
            break;
    }
    throw ImageError("cannot write to the folder of " + target.string() + ": " + Reason());
}

struct FileKind {
    fs::file_type type;
    const char *name;
};

constexpr FileKind kNotRegular[] = {
    {fs::file_type::directory, "a folder"},   {fs::file_type::character, "a character device"},
    {fs::file_type::block, "a block device"}, {fs::file_type::fifo, "a FIFO"},
    {fs::file_type::socket, "a socket"},
};

// The open file and its size when it was opened; only a regular file is opened.
FilePtr OpenRegular(const fs::path &path, std::uintmax_t &size)
{
    RequireRegularFile(path);
#ifdef _WIN32
    FilePtr file = Open(path, "rb");
    std::error_code unknown;
    size = file ? fs::file_size(path, unknown) : 0;
    if (!file || unknown)
        throw ImageError("cannot open " + path.string() + ": " + Reason());
    return file;
#else
    // Not blocking, in case a FIFO took the file's place since its status was read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ImageError("cannot open " + path.string() + ": " + Reason());
    struct stat status { };
    // fstat checks the object actually opened, not whatever the path named when its status was
    // read.
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    FilePtr file(regular ? ::fdopen(fd, "rb") : nullptr);
    if (!file) {
        // The reason is taken before close, which could change errno.
        const std::string reason = regular ? Reason() : "it is not a regular file";
        ::close(fd);
        throw ImageError("cannot read " + path.string() + ": " + reason);
    }
    size = static_cast<std::uintmax_t>(status.st_size);
    return file;
#endif
}

} // namespace

std::string NotRegularFileReason(const fs::path &path)
{
    std::error_code unknown;
    const fs::file_type type = fs::status(path, unknown).type();
    // A path that is missing, or whose status cannot be read, gives no reason here, so the open
    // that follows reports its own error.
    if (unknown || type == fs::file_type::regular || type == fs::file_type::not_found)
        return {};
    for (const FileKind &kind : kNotRegular) {
        if (kind.type == type)
            return std::string("it is ") + kind.name + ", not a regular file";
    }
    return "it is not a regular file";
}

void RequireRegularFile(const fs::path &path)
{
    if (const std::string reason = NotRegularFileReason(path); !reason.empty())
        throw ImageError("cannot read " + path.string() + ": " + reason);
}

Bytes ReadFileBytes(const fs::path &path, Bytes buffer)
{
    std::uintmax_t size = 0;
    FilePtr file = OpenRegular(path, size);
    // What grew since the open is not read: a file that never ends would never be done.
    buffer.resize(static_cast<std::size_t>(size));
    // The second resize trims the buffer to what was actually read, in case the file shrank after
    // the open.
    buffer.resize(std::fread(buffer.data(), 1, buffer.size(), file.get()));
    if (std::ferror(file.get()))
        throw ImageError("cannot read " + path.string() + ": " + Reason());
    return buffer;
}

void ReplaceFile(const fs::path &path, ByteView bytes)
{
    fs::path temporary;
    FilePtr file = CreateTemporaryBeside(path, temporary);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // release hands the FILE to fclose so the deleter does not close it again; a failing fclose
    // counts, since buffered data may only fail there.
    written = std::fclose(file.release()) == 0 && written;
    std::error_code ignored;
    if (!written) {
        const std::string reason = Reason();
        fs::remove(temporary, ignored);
        throw ImageError("cannot write " + path.string() + ": " + reason);
    }
    const fs::file_status existing = fs::status(path, ignored);
    // A target that did not exist keeps the temporary's default permissions.
    if (fs::exists(existing))
        fs::permissions(temporary, existing.permissions(), ignored);
    std::error_code renamed;
    // Renaming replaces an existing file of that name, so readers see either the old file or the
    // whole new one.
    fs::rename(temporary, path, renamed);
    if (renamed) {
        fs::remove(temporary, ignored);
        throw ImageError("cannot replace " + path.string() + ": " + renamed.message());
    }
}

} // namespace kelmo::imaging
