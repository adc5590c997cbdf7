#pragma once

#include <QByteArray>
#include <QString>

// Small text and path helpers shared by every layer above imaging.
namespace kelmo {

// Removes every character with a code below 33 from both ends.
QString TrimText(const QString &text);

// The text with every control character (C0, DEL, C1: a terminal's escapes and line moves) as "?",
// for text from outside that is shown or printed.
QString PrintableText(const QString &text);

// Whether the text is an absolute http:// or https:// address with a host, as it stands (not trimmed).
bool IsAbsoluteWebAddress(const QString &address);

// 1-based position of the first occurrence of search in text; 0 when absent or either is empty.
int PosOf(const QString &search, const QString &text);

// Replaces every occurrence left to right, case-sensitive; the replacement is not searched again.
QString ReplaceAll(const QString &text, const QString &search, const QString &replacement);
QByteArray ReplaceAll(const QByteArray &text, const QByteArray &search, const QByteArray &replacement);

// File name without folder and without its last extension ("a/b.c.jpg" gives "b.c").
QString NameWithoutExtension(const QString &path);

// The path with every trailing separator removed and exactly one appended; "" stays "".
QString NormalizeFolder(const QString &folder);

// Folder part of a path, ending in one separator.
QString FolderOf(const QString &path);

// File name part of a path.
QString FileNameOf(const QString &path);

}
