#include "publish/RemoteListing.h"

#include <cstddef>
#include <cstdint>

namespace {

// Whatever a server sends, an entry has a name and a size that is known (not negative) or -1.
void check(const std::optional<kelmo::RemoteEntry> &entry)
{
    if (entry && (entry->name.isEmpty() || entry->size < -1))
        __builtin_trap();
}

}

// Reads each line of the input in every listing style and as an MLSD line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        for (kelmo::ListingStyle style :
             {kelmo::ListingStyle::AutoDetect, kelmo::ListingStyle::Unix, kelmo::ListingStyle::MsDos, kelmo::ListingStyle::Vms,
              kelmo::ListingStyle::NetWare, kelmo::ListingStyle::NetPresenz, kelmo::ListingStyle::NetTerm})
            check(kelmo::ParseListLine(line, style));
        check(kelmo::ParseMlsdLine(line));
    }
    return 0;
}
