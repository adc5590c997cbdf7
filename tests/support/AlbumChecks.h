#pragma once

#include <QString>
#include <QStringList>

// Checks over a generated album as a browser reads it: every page's tags with their attributes
// decoded, and every local link resolved to a file.

// Each local href and src of the album's pages and each url() of its stylesheets that names no
// file, as "page -> link". A link is read as a browser reads it: character references decoded,
// "\" taken as "/", the query and fragment cut off, then percent-decoded as UTF-8. A link with a
// scheme other than http, https or mailto counts as unresolved.
QStringList UnresolvedLinks(const QString &albumFolder);

// Markup in the album's pages that the page writers never write: a tag outside their set, an
// event-handler attribute, a "<" that opens no tag, a script other than their own. Each finding
// names its page.
QStringList ForeignMarkup(const QString &albumFolder);
