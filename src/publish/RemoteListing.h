#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One line of a server's directory listing, read by the listing style of its server type.
namespace kelmo {

struct RemoteEntry {
    QString name;
    bool isFolder = false;
    qint64 size = -1; // -1 when the listing does not tell
    QString type; // "Folder", "File", "Link"
    QString modified; // as the server wrote it
    QString attributes;
    QString owner;
    QString group;
    QString description;
    friend bool operator==(const RemoteEntry &, const RemoteEntry &) = default;
};

// The listing styles; the account's server type picks one (see ListingStyleForServerType).
enum class ListingStyle { AutoDetect, Unix, MsDos, Vms, NetWare, NetPresenz, NetTerm };

ListingStyle ListingStyleForServerType(int serverType);

// Nothing for lines that name no entry ("total 12", blank lines, headers) and for "." and "..".
std::optional<RemoteEntry> ParseListLine(const QString &line, ListingStyle style);
// One line of an MLSD answer ("type=file;size=12; name").
std::optional<RemoteEntry> ParseMlsdLine(const QString &line);

}
