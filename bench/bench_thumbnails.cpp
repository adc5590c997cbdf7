// Times Kelmo's thumbnail and web-image passes over a set of generated 12-24 megapixel JPEGs:
// without and with DCT-scaled decoding, and on the worker pool. Prints medians and ratios.
//
//   bench_thumbnails [pictures=12] [repeats=3] [folder]
//   bench_thumbnails make PICTURES FOLDER [WIDTH HEIGHT]
//                                              only makes pictures (4000 x 3000), for other tools
//
// The pictures are made in folder (default: a new temporary folder, removed afterwards).

#include "imaging/PictureJobs.h"
#include "imaging/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kelmo::imaging;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Camera-like content: soft light, textured surfaces at several scales and sensor noise, so that
// the files are as costly to decode as real photographs of their size (about 3-6 MB at quality 90).
Bitmap Photograph(int width, int height, unsigned seed)
{
    Bitmap bitmap(width, height);
    std::minstd_rand random(seed);
    // phase shifts the light and texture patterns per seed and takes 17 values, 0 to 16.
    const float phase = static_cast<float>(seed % 17);
    for (int y = 0; y < height; ++y) {
        std::uint8_t *p = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            const float fx = static_cast<float>(x) / width, fy = static_cast<float>(y) / height;
            // light stays between 0.1 and 1.0: 0.55 plus or minus 0.45.
            const float light = 0.55f + 0.45f * std::sin(3.0f * fx + phase) * std::cos(2.0f * fy);
            const float texture = std::sin(x * 0.21f + std::sin(y * 0.05f) * 6.0f) * std::cos(y * 0.17f + phase);
            const float fine = std::sin((x ^ y) * 0.9f);
            for (int c = 0; c < 3; ++c) {
                // The channels take 0.6, 0.7 and 0.8 of the light, plus texture, the fine pattern
                // and noise from -12 to 12; the clamp keeps the sum within a byte.
                const float value = 255.0f * light * (0.6f + 0.1f * c) + 40.0f * texture + 12.0f * fine +
                    static_cast<float>(random() % 25) - 12.0f;
                *p++ = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
            }
        }
    }
    return bitmap;
}

// Past this many, pictures are one of the first ones again with their own number stamped in a
// corner, so that thousands are made in seconds and still no two files are the same.
constexpr int kDistinctPhotographs = 64;

void StampNumber(Bitmap &bitmap, int number)
{
    constexpr int kSquare = 6;
    // Up to sixteen 6 x 6 squares along the top rows show one bit of number each, white for 1 and
    // black for 0, e.g. number 70 (binary 1000110) whitens squares 1, 2 and 6. The loop stops
    // early on a picture too narrow or too short for them, and each row is filled as 3 bytes per
    // pixel.
    for (int bit = 0; bit < 16 && (bit + 1) * kSquare <= bitmap.width && kSquare <= bitmap.height; ++bit) {
        const std::uint8_t value = (number >> bit) & 1 ? 255 : 0;
        for (int y = 0; y < kSquare; ++y)
            std::fill_n(bitmap.at(bit * kSquare, y), kSquare * 3, value);
    }
}

std::vector<fs::path> MakePictures(const fs::path &folder, int count, std::vector<Size> sizes, int quality)
{
    ImagingContext context;
    std::vector<fs::path> paths;
    for (int i = 0; i < count; ++i) {
        // Sizes are used in turn; with four sizes, picture 5 gets the second.
        const Size size = sizes[i % sizes.size()];
        const fs::path path = folder / ("photo_" + std::to_string(i) + ".jpg");
        // A file already in the folder is reused, so a given folder is filled only once across
        // runs.
        if (!fs::exists(path)) {
            const bool distinct = i < kDistinctPhotographs;
            Bitmap picture = distinct ? Photograph(size.width, size.height, static_cast<unsigned>(i) + 1)
                                      : LoadPicture(context, paths[static_cast<std::size_t>(i % kDistinctPhotographs)]).bitmap;
            if (!distinct)
                StampNumber(picture, i);
            SavePicture(context, picture, path, {quality, {}});
        }
        paths.push_back(path);
    }
    return paths;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle value: of four times, the third smallest.
    return values[values.size() / 2];
}

double Seconds(const std::function<void()> &run, int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    // The median keeps a single slow run from skewing the figure.
    return Median(times);
}

// Both passes of the album commands: all thumbnails, then all web images.
void MakeAlbum(const WorkerPool &pool, const std::vector<fs::path> &pictures, const fs::path &out)
{
    ThumbnailSettings thumbnail;
    thumbnail.maxSize = 120;
    WebImageSettings web;
    int failures = 0;
    // Each failed picture adds one, and both passes share the counter.
    const auto count = [&](std::size_t, PictureOutcome &outcome) { failures += !outcome.ok(); };
    pool.run(
        pictures.size(),
        [&](ImagingContext &context, std::size_t i) {
            return MakeThumbnailFile(context, pictures[i], out / ThumbnailFileName(pictures[i], "th_", false), thumbnail);
        },
        count);
    pool.run(
        pictures.size(),
        [&](ImagingContext &context, std::size_t i) {
            return MakeWebImageFile(context, pictures[i], out / WebImageFileName(pictures[i], false), web);
        },
        count);
    if (failures)
        std::fprintf(stderr, "%d pictures failed\n", failures);
}

} // namespace

int main(int argc, char **argv)
{
    // make takes a count and a folder, with an optional width and height: 4 or 6 arguments in all.
    if ((argc == 4 || argc == 6) && std::string(argv[1]) == "make") {
        fs::create_directories(argv[3]);
        const Size size = argc == 6 ? Size{std::atoi(argv[4]), std::atoi(argv[5])} : Size{4000, 3000};
        // The count is at least 1, and these pictures use quality 85; the timed ones below use 90.
        MakePictures(argv[3], std::max(1, std::atoi(argv[2])), {size}, 85);
        return 0;
    }
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // A folder given on the command line is kept; only a folder made here is removed at the end.
    const bool ownFolder = argc <= 3;
    const fs::path folder =
        ownFolder ? fs::temp_directory_path() / ("kelmo-bench-" + std::to_string(std::random_device{}())) : fs::path(argv[3]);
    fs::create_directories(folder / "out");

    std::printf("making %d pictures in %s\n", count, folder.string().c_str());
    // 12, 16, 20 and 24 megapixels
    const std::vector<fs::path> pictures =
        MakePictures(folder, count, {{4000, 3000}, {4608, 3456}, {5472, 3648}, {6000, 4000}}, 90);
    std::uintmax_t bytes = 0;
    for (const fs::path &p : pictures)
        bytes += fs::file_size(p);
    // Sizes are shown in megabytes of 10^6 bytes, in total and per picture.
    std::printf("%.1f MB of JPEG, %.1f MB per picture\n\n", bytes / 1e6, bytes / 1e6 / count);

    // The second value turns DCT-scaled decoding on; both keep the default pixel limit.
    const ImagingContext::Options full{kDefaultPixelLimit, false};
    const ImagingContext::Options reduced{kDefaultPixelLimit, true};
    const WorkerPool pool;

    // The baseline decodes every picture once at full size on one thread, and the other rows are
    // shown as multiples of it.
    const double decode = Seconds(
        [&] {
            ImagingContext context(full);
            for (const fs::path &p : pictures)
                LoadPicture(context, p);
        },
        repeats);
    // Every run writes into the same out folder, overwriting the previous run's files.
    // WorkerPool(1, ...) uses one thread; the last timing uses WorkerPool(0, ...) and is labelled
    // with the thread count of the default pool.
    const double fullOne = Seconds([&] { MakeAlbum(WorkerPool(1, full), pictures, folder / "out"); }, repeats);
    const double reducedOne = Seconds([&] { MakeAlbum(WorkerPool(1, reduced), pictures, folder / "out"); }, repeats);
    const double reducedPool = Seconds([&] { MakeAlbum(WorkerPool(0, reduced), pictures, folder / "out"); }, repeats);

    const auto row = [&](const char *name, double seconds) {
        std::printf("%-52s %8.2f s %8.0f ms/picture %6.2fx decode\n", name, seconds, seconds * 1000 / count, seconds / decode);
    };
    std::printf("median of %d runs; thumbnails 120 px + web images 800 px, Lanczos3, quality 65\n", repeats);
    row("full decode of every picture once, 1 thread", decode);
    row("thumbnails + web images, full decode, 1 thread", fullOne);
    row("thumbnails + web images, DCT-scaled decode, 1 thread", reducedOne);
    std::printf("%-52s %8.2f s %8.0f ms/picture %6.2fx decode  (%u threads)\n",
                "thumbnails + web images, DCT-scaled decode, pool", reducedPool, reducedPool * 1000 / count, reducedPool / decode,
                pool.threadCount());
    // Each figure is a ratio of medians, e.g. 12 s with full decoding and 4 s with scaled decoding
    // give a DCT speed-up of 3.00x.
    std::printf("\nDCT scaling speed-up: %.2fx   pool speed-up: %.2fx   together: %.2fx\n", fullOne / reducedOne,
                reducedOne / reducedPool, fullOne / reducedPool);

    if (ownFolder)
        fs::remove_all(folder);
    return 0;
}
