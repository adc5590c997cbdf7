#pragma once

#include "Bitmap.h"

#include <cstdint>

namespace kelmo::imaging {

// The working objects of one thread: JPEG library handles that are costly to create, plus the
// load limits. Not shareable between threads; make one per worker and reuse it for every picture.
class ImagingContext {
public:
    struct Options {
        std::uint64_t pixelLimit = kDefaultPixelLimit;
        // Let the JPEG decoder scale down by 1/2, 1/4 or 1/8 when the caller's target allows it.
        bool reducedJpegDecoding = true;
    };

    ImagingContext() : ImagingContext(Options{}) {}
    explicit ImagingContext(Options options) : options_(options) {}
    ~ImagingContext();
    ImagingContext(const ImagingContext&) = delete;
    ImagingContext& operator=(const ImagingContext&) = delete;

    const Options& options() const { return options_; }

    // TurboJPEG handles, made on first use.
    void* jpegDecoder();
    void* jpegEncoder();
    void* jpegTransformer();

private:
    Options options_;
    void* decoder_ = nullptr;
    void* encoder_ = nullptr;
    void* transformer_ = nullptr;
};

}  // namespace kelmo::imaging
