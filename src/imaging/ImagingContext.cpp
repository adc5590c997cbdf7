#include "ImagingContext.h"

#include <turbojpeg.h>

namespace kelmo::imaging {
namespace {

void* MakeHandle(void*& slot, tjhandle (*init)()) {
    if (!slot) {
        slot = init();
        if (!slot)
            throw ImageError(std::string("cannot start the JPEG library: ") + tjGetErrorStr2(nullptr));
    }
    return slot;
}

}  // namespace

ImagingContext::~ImagingContext() {
    for (void* handle : {decoder_, encoder_, transformer_})
        if (handle)
            tjDestroy(handle);
}

void* ImagingContext::jpegDecoder() { return MakeHandle(decoder_, tjInitDecompress); }
void* ImagingContext::jpegEncoder() { return MakeHandle(encoder_, tjInitCompress); }
void* ImagingContext::jpegTransformer() { return MakeHandle(transformer_, tjInitTransform); }

}  // namespace kelmo::imaging
