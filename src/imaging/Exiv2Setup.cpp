#include "Exiv2Setup.h"

#include <exiv2/exiv2.hpp>

#include <mutex>

namespace kelmo::imaging {
namespace {

std::mutex xmpMutex;

void LockXmp(void *, bool lock)
{
    if (lock)
        xmpMutex.lock();
    else
        xmpMutex.unlock();
}

} // namespace

// Exiv2's XMP toolkit needs one initialisation with a lock before threads use it; its log is muted
// so that broken files do not print to the terminal.
void PrepareExiv2()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(LockXmp, nullptr);
    });
}

Bytes WriteMetadataBack(Exiv2::Image &image)
{
    image.writeMetadata();
    Exiv2::BasicIo &io = image.io();
    if (io.open() != 0)
        throw ImageError("cannot read the rewritten picture back");
    Bytes out(io.size());
    const long read = io.read(out.data(), static_cast<long>(out.size()));
    io.close();
    if (read != static_cast<long>(out.size()))
        throw ImageError("cannot read the rewritten picture back");
    return out;
}

} // namespace kelmo::imaging
