/*
 * Holds one thread's TurboJPEG handles and a pool of spare byte buffers. Each handle is created on
 * first request and destroyed with the context. takeBuffer and takeBitmap draw from the pool and
 * recycle puts buffers back. The pool never keeps more than kMostSpares buffers; when it
 * overflows, the smallest one is dropped.
 */
#include "ImagingContext.h"

#include <turbojpeg.h>

#include <algorithm>

namespace kelmo::imaging {
namespace {

// A picture's work needs a handful of buffers at once; more spares would only hold memory.
constexpr std::size_t kMostSpares = 8;

// The handle is created only while slot is still null, so each kind is made at most once per
// context. A failed init leaves slot null and throws, so a later call tries again.
void *MakeHandle(void *&slot, tjhandle (*init)())
{
    if (!slot) {
        slot = init();
        if (!slot)
            throw ImageError(std::string("cannot start the JPEG library: ") + tjGetErrorStr2(nullptr));
    }
    return slot;
}

} // namespace

ImagingContext::~ImagingContext()
{
    for (void *handle : {decoder_, encoder_, transformer_})
        if (handle)
            tjDestroy(handle);
}

void *ImagingContext::jpegDecoder()
{
    return MakeHandle(decoder_, tjInitDecompress);
}
void *ImagingContext::jpegEncoder()
{
    return MakeHandle(encoder_, tjInitCompress);
}
void *ImagingContext::jpegTransformer()
{
    return MakeHandle(transformer_, tjInitTransform);
}

// The smallest spare that holds size bytes, else the largest; it is emptied first so that
// growing it copies nothing.
Bytes ImagingContext::takeBuffer(std::size_t size)
{
    Bytes buffer;
    if (!spare_.empty()) {
        const auto fits = [size](const Bytes &b) { return b.capacity() >= size; };
        const auto better = [&](const Bytes &a, const Bytes &b) {
            if (fits(a) != fits(b))
                return fits(a);
            return fits(a) ? a.capacity() < b.capacity() : a.capacity() > b.capacity();
        };
        // For size 100 with spares of capacity 50, 120 and 300, the fitting spares (120 and 300)
        // rank before 50, and the smaller of them, 120, is chosen. With only 50 and 80 available,
        // none fits and 80 is taken.
        const auto chosen = std::min_element(spare_.begin(), spare_.end(), better);
        buffer = std::move(*chosen);
        spare_.erase(chosen);
        buffer.clear();
    }
    buffer.resize(size);
    return buffer;
}

Bitmap ImagingContext::takeBitmap(int width, int height)
{
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.pixels = takeBuffer(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    return bitmap;
}

void ImagingContext::recycle(Bytes &&buffer)
{
    // A buffer with no capacity holds no memory worth keeping.
    if (buffer.capacity() == 0)
        return;
    spare_.push_back(std::move(buffer));
    // The moved-from buffer is reset so the caller is left holding a known empty vector.
    buffer = {};
    // A ninth spare pushes out the smallest one, so the larger allocations are the ones kept.
    if (spare_.size() > kMostSpares)
        spare_.erase(std::min_element(spare_.begin(), spare_.end(),
                                      [](const Bytes &a, const Bytes &b) { return a.capacity() < b.capacity(); }));
}

} // namespace kelmo::imaging
