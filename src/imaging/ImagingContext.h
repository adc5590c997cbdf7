#pragma once

#include "Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelmo::imaging {

// The working objects of one thread: JPEG library handles that are costly to create, spare
// buffers, and the load limits. Not shareable between threads; make one per worker and reuse it
// for every picture.
class ImagingContext {
public:
    struct Options {
        std::uint64_t pixelLimit = kDefaultPixelLimit;
        // Let the decoders scale down while reading (JPEG by 1/2, 1/4 or 1/8, PNG and TIFF by
        // whole-block averages) when the caller's target allows it.
        bool reducedDecoding = true;
    };

    ImagingContext()
        : ImagingContext(Options{})
    {
    }
    explicit ImagingContext(Options options)
        : options_(options)
    {
    }
    ~ImagingContext();
    ImagingContext(const ImagingContext &) = delete;
    ImagingContext &operator=(const ImagingContext &) = delete;

    const Options &options() const { return options_; }

    // TurboJPEG handles, made on first use.
    void *jpegDecoder();
    void *jpegEncoder();
    void *jpegTransformer();

    // Big buffers go back here when a picture is done and come out again for the next one, so
    // their memory stays mapped instead of faulting in afresh page by page. A buffer taken is
    // size bytes long with undefined contents; one never given back is simply not reused.
    Bytes takeBuffer(std::size_t size);
    Bitmap takeBitmap(int width, int height);
    void recycle(Bytes &&buffer);
    void recycle(Bitmap &&bitmap) { recycle(std::move(bitmap.pixels)); }

private:
    Options options_;
    std::vector<Bytes> spare_;
    void *decoder_ = nullptr;
    void *encoder_ = nullptr;
    void *transformer_ = nullptr;
};

} // namespace kelmo::imaging
