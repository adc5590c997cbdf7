#pragma once

#include <QString>

#include <utility>

// The outcome of the file operations of core, site and commands.
namespace kelmo {

// Success, or why the operation failed: the reason, with the path where the operation names it
// (each operation says what it gives).
struct [[nodiscard]] FileResult {
    // Empty on success.
    QString error;

    bool ok() const { return error.isEmpty(); }

    static FileResult success() { return {}; }
    // The message must not be empty: an empty one would read as success.
    static FileResult failure(QString message) { return {std::move(message)}; }
};

// The message shown for a file that could not be written: what failed ("Cannot save project"),
// the path and the reason, one to a line.
inline QString FailureMessage(const QString &heading, const QString &path, const QString &reason)
{
    return heading + QStringLiteral("\n") + path + QStringLiteral("\n") + reason;
}

// "Cannot read PATH: reason" and "Cannot write PATH: reason", on one line.
inline QString ReadFailedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read %1: %2").arg(path, reason);
}
inline QString WriteFailedMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

// The refusal to replace a file that Kelmo did not write.
inline QString NotOursMessage(const QString &path)
{
    return QStringLiteral("%1 was not written by Kelmo; it is not replaced.").arg(path);
}

}
