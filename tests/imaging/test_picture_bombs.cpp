// Small files that declare huge pictures: each is read or refused within a small memory budget.
// The reading runs in a forked child whose address space is limited, so running out of memory
// shows as a failed child instead of taking the test program down.
#include "imaging/PictureIO.h"

#include "ImagingTestSupport.h"

#include <gmock/gmock.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelmo::imaging;
using namespace kelmo::imaging::test;

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr std::size_t kBudget = 160u << 20;

std::size_t AddressSpaceInUse()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024;
    return 0;
}

// Runs work in a child allowed only budget bytes of address space beyond what it starts with;
// returns what work returned, or why the child did not finish.
std::string InChildWithMemoryBudget(const std::function<std::string()> &work, std::size_t budget)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        const rlimit limit{AddressSpaceInUse() + budget, AddressSpaceInUse() + budget};
        setrlimit(RLIMIT_AS, &limit);
        std::string result;
        try {
            result = work();
        } catch (const std::bad_alloc &) {
            result = "out of memory";
        }
        [[maybe_unused]] const ssize_t written = ::write(pipe[1], result.data(), result.size());
        _exit(0);
    }
    ::close(pipe[1]);
    std::string result;
    char buffer[512];
    ssize_t count;
    while ((count = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(count));
    ::close(pipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "child ended by signal " + std::to_string(WTERMSIG(status));
    return result;
}

// What a thumbnail pass makes of the file: "read W x H" or "refused: reason".
std::string ReadForThumbnail(const std::filesystem::path &path)
{
    try {
        ImagingContext context;
        const DecodedPicture picture = LoadPicture(context, path, [](Size) { return Size{110, 110}; });
        return "read " + std::to_string(picture.original.width) + " x " + std::to_string(picture.original.height);
    } catch (const ImageError &error) {
        return std::string("refused: ") + error.what();
    }
}

// 15000 x 15000 in run-length BMP: a few runs, a delta that jumps far, and the end code.
Bytes RunLengthBmp()
{
    const std::uint32_t offset = 14 + 40 + 8;
    ByteWriter w;
    w.text("BM").u32(0).u32(0).u32(offset);
    w.u32(40).u32(15000).u32(15000).u16(1).u16(8).u32(1).u32(0).u32(2835).u32(2835).u32(2).u32(0);
    w.u32(0x000000).u32(0xFFFFFF);
    for (int i = 0; i < 200; ++i)
        w.bytes({255, 1, 0, 2, 255, 255});
    w.bytes({0, 1});
    return w.data();
}

// 15000 x 15000 grey with every pixel 0: about 220 KB of deflate data for 225 MB of pixels.
void WriteDeflateBomb(const std::filesystem::path &path)
{
    std::FILE *file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, 15000, 15000, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const std::vector<png_byte> row(15000, 0);
    for (int y = 0; y < 15000; ++y)
        png_write_row(png, row.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// An uncompressed 15000 x 15000 RGB TIFF whose one strip claims 675 MB in a 186-byte file.
Bytes TinyTiff()
{
    ByteWriter w;
    w.text("II").u16(42).u32(8);
    const std::pair<int, std::uint32_t> entries[] = {
        {256, 15000}, {257, 15000}, {258, 8}, {259, 1}, {262, 2}, {273, 150}, {277, 3}, {278, 15000}, {279, 675'000'000},
    };
    w.u16(static_cast<int>(std::size(entries)));
    for (const auto &[tag, value] : entries) {
        const bool shortValue = tag == 258 || tag == 259 || tag == 262 || tag == 277;
        w.u16(tag).u16(shortValue ? 3 : 4).u32(1).u32(value);
    }
    w.u32(0);
    while (w.size() < 186)
        w.u8(0x80);
    return w.data();
}

TEST(PictureBombs, AreReadOrRefusedWithinASmallBudget)
{
    TempFolder folder;
    writeBytes(folder / "runs.bmp", RunLengthBmp());
    WriteDeflateBomb(folder / "bomb.png");
    writeBytes(folder / "tiny.tif", TinyTiff());
    ASSERT_LT(std::filesystem::file_size(folder / "runs.bmp"), 2000u);
    ASSERT_LT(std::filesystem::file_size(folder / "bomb.png"), 700'000u);
    ASSERT_EQ(std::filesystem::file_size(folder / "tiny.tif"), 186u);

    EXPECT_THAT(InChildWithMemoryBudget([&] { return ReadForThumbnail(folder / "runs.bmp"); }, kBudget),
                HasSubstr("bytes of run-length data cannot fill a picture of 15000 x 15000 pixels"));
    // Deflate can fill it, so it is read, averaged down while reading.
    EXPECT_EQ(InChildWithMemoryBudget([&] { return ReadForThumbnail(folder / "bomb.png"); }, kBudget), "read 15000 x 15000");
    EXPECT_THAT(InChildWithMemoryBudget([&] { return ReadForThumbnail(folder / "tiny.tif"); }, kBudget),
                StartsWith("refused: damaged TIFF file ("));
}

// The budget itself is real: reading the whole bomb at full size does not fit in it.
TEST(PictureBombs, TheBudgetIsTooSmallForAFullSizeRead)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer ends the process on an allocation it cannot serve";
#endif
    TempFolder folder;
    WriteDeflateBomb(folder / "bomb.png");
    const std::string result = InChildWithMemoryBudget(
        [&] {
            ImagingContext context(ImagingContext::Options{.reducedDecoding = false});
            try {
                LoadPicture(context, folder / "bomb.png", [](Size) { return Size{110, 110}; });
                return std::string("read");
            } catch (const ImageError &error) {
                return std::string(error.what());
            }
        },
        kBudget);
    EXPECT_EQ(result, "out of memory");
}

}
