#pragma once

#include "core/AppInfo.h"

#include <QString>

#include <optional>

// A file the user may leave unchosen. The stored files spell "none" as kNone ("[none]"), which is
// not the empty value they may also hold; in memory it is nothing.
namespace kelmo {

using OptionalFile = std::optional<QString>;

inline OptionalFile FileFromStored(const QString &stored)
{
    return stored == QLatin1String(kNone) ? OptionalFile() : OptionalFile(stored);
}

inline QString StoredFile(const OptionalFile &file)
{
    return file.value_or(QString::fromLatin1(kNone));
}

}
