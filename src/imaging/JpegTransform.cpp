#include "JpegTransform.h"

#include "FileIO.h"

#include <turbojpeg.h>

#include <memory>

namespace kelmo::imaging {
namespace {

int Operation(JpegTransform transform) {
    switch (transform) {
        case JpegTransform::Rotate90: return TJXOP_ROT90;
        case JpegTransform::Rotate270: return TJXOP_ROT270;
        case JpegTransform::FlipHorizontal: return TJXOP_HFLIP;
        case JpegTransform::FlipVertical: return TJXOP_VFLIP;
    }
    return TJXOP_NONE;
}

struct TjFree {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

}  // namespace

Bytes TransformJpeg(ImagingContext& context, ByteView jpeg, JpegTransform transform) {
    tjhandle handle = context.jpegTransformer();
    tjtransform how{};
    how.op = Operation(transform);
    how.options = TJXOPT_TRIM;
    unsigned char* raw = nullptr;
    unsigned long size = 0;
    const int status = tjTransform(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &raw, &size, &how, 0);
    std::unique_ptr<unsigned char, TjFree> buffer(raw);
    if (status != 0)
        ThrowUnlessHarmlessJpegWarning(handle, "cannot transform the JPEG file");
    if (!buffer || size == 0)
        throw ImageError("cannot transform the JPEG file (no output)");
    return Bytes(buffer.get(), buffer.get() + size);
}

std::string TransformJpegFile(ImagingContext& context, const std::filesystem::path& path, JpegTransform transform) {
    try {
        const Bytes transformed = TransformJpeg(context, ReadFileBytes(path), transform);
        ReplaceFile(path, transformed);
        return {};
    } catch (const std::bad_alloc&) {
        return "not enough memory to transform " + path.filename().string();
    } catch (const std::exception& error) {
        return error.what();
    }
}

}  // namespace kelmo::imaging
