/*
 * Reads, writes and assembles the text that the preview and code views show. TextFile decodes
 * bytes as UTF-8 and falls back to Latin-1 when decoding reports an error, remembering which one
 * so that write encodes the same way; lines splits on any line-break style. PreviewPages::of
 * builds the page paths from the style settings, HtmlViewLines joins the readable pages under
 * comment headers, and EnsureEmptyPage places the generated empty page in the data folder.
 */
#include "publish/PreviewPages.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/StyleRegistry.h"
#include "core/StyleSettings.h"
#include "site/PagePieces.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace kelmo {

std::optional<TextFile> TextFile::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder's error flag is only known after decoding. On error the whole byte array is
    // decoded again as Latin-1, which maps every byte to a character, so once the file opens, read
    // returns a value.
    TextFile result{utf8(bytes), true};
    if (utf8.hasError())
        result = {QString::fromLatin1(bytes), false};
    return result;
}

FileResult TextFile::write(const QString &path) const
{
    return WriteFileAtomically(path, utf8 ? text.toUtf8() : text.toLatin1());
}

QStringList TextFile::lines() const
{
    // "\r\n" comes first in the alternation, so a CRLF counts as one break, not two: "a\r\nb\r\n"
    // splits into "a", "b", "", and the trailing empty entry is then dropped.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // A closing line break ends the last line; it starts no new one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

PreviewPages PreviewPages::of(const StyleSettings &style)
{
    const QString album = style.text(keys::albumFolder);
    // The braces follow the field order index, firstPhoto, menu, stylesheet. The first photo lies
    // under the images folder, not the album folder, and is always "foto0.html". Folder texts are
    // joined without a separator, so they are expected to end with one.
    return {album + style.text(keys::indexFileName), style.text(keys::imagesFolder) + QStringLiteral("foto0.html"),
            album + QStringLiteral("menu.html"), album + QStringLiteral("maincss.css")};
}

QStringList HtmlViewLines(const PreviewPages &pages, bool framed)
{
    const auto linesOf = [](const QString &path) {
        const std::optional<TextFile> file = TextFile::read(path);
        return file ? file->lines() : QStringList();
    };
    // Only the header wording differs between framed and unframed albums; each empty QString adds
    // a blank line.
    QStringList lines{framed ? QStringLiteral("<!-- index.html file -->") : QStringLiteral("<!-- first index.html file -->"),
                      QString()};
    lines << linesOf(pages.index) << QString();
    if (framed)
        lines << QStringLiteral("<!-- menu.html file -->") << linesOf(pages.menu) << QString();
    // No blank line follows the first photo page: it ends the list.
    lines << QStringLiteral("<!-- first Photo.html file -->") << QString() << linesOf(pages.firstPhoto);
    return lines;
}

QStringList EmptyPageLines()
{
    return {
        QStringLiteral("<html><head><title>Empty</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral(".par{text-align:center}"),
        QStringLiteral("h1{color:silver}"),
        QStringLiteral("h2{color:black}"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body bgcolor=\"white\">"),
        QStringLiteral("<div class=\"par\">"),
        QStringLiteral("<h1>You are using %1 %2</h1>").arg(QLatin1String(kProgramName), QLatin1String(kVersion)),
        QStringLiteral("<h2>Create or open an Album file</h2>"),
        QStringLiteral("</div>"),
        QStringLiteral("</body></html>"),
    };
}

QString EnsureEmptyPage(const QString &dataFolder)
{
    // Joined without a separator, so dataFolder must end with one.
    const QString path = dataFolder + QStringLiteral("__temp.html");
    // Built once and used both for the comparison and the write, so "ours" means byte-for-byte
    // what would be written.
    const QByteArray page = PageBytes(EmptyPageLines());
    QFile existing(path);
    if (existing.exists()) {
        // Only a regular file of exactly Kelmo's content is Kelmo's; it needs no writing.
        const bool ours = QFileInfo(path).isFile() && existing.open(QIODevice::ReadOnly) && existing.readAll() == page;
        return ours ? path : QString();
    }
    // Written only when no file exists there; a failed write gives an empty path.
    return ReplaceFile(path, page).ok() ? path : QString();
}

}
