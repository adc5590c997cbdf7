/*
 * Removes GPS metadata from an encoded picture held in memory, using Exiv2. WithoutGps erases keys
 * by prefix from the EXIF and XMP data through EraseWhere, and writes the bytes back only when
 * something was erased.
 */
#include "PublishedCopy.h"

#include "Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

#include <memory>
#include <string_view>

namespace kelmo::imaging {

namespace {

template <typename Data> bool EraseWhere(Data &data, std::string_view prefix)
{
    bool erased = false;
    for (auto it = data.begin(); it != data.end();) {
        if (std::string_view(it->key()).starts_with(prefix)) {
            // erase returns the following element, so the iterator is not advanced again.
            it = data.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    return erased;
}

} // namespace

std::optional<Bytes> WithoutGps(ByteView file)
{
    PrepareExiv2();
    try {
        std::unique_ptr<Exiv2::Image> image(Exiv2::ImageFactory::open(file.data(), static_cast<long>(file.size())).release());
        image->readMetadata();
        const bool exif = EraseWhere(image->exifData(), "Exif.GPSInfo.");
        const bool xmp = EraseWhere(image->xmpData(), "Xmp.exif.GPS");
        // When nothing was erased the file is not rewritten at all.
        if (!exif && !xmp)
            return std::nullopt;
        return WriteMetadataBack(*image);
    } catch (const Exiv2::AnyError &error) {
        // A format Exiv2 does not recognise yields nothing, and any other Exiv2 error becomes an
        // ImageError.
        if (error.code() == Exiv2::kerMemoryContainsUnknownImageType)
            return std::nullopt;
        throw ImageError(std::string("its GPS position could not be removed (") + error.what() + ")");
    }
}

} // namespace kelmo::imaging
