/*
 * Shared building blocks for the generated pages. It has text encoders for element text, markup,
 * attributes, URLs, CSS URLs and JSON strings, and it takes the site settings from the program
 * settings. It decides which pictures have double-size thumbnails and web images, and builds the
 * standard head, footer and keyboard script. It also turns page lines into CRLF-ended UTF-8
 * written to disk. The encoders are free functions that keep no state; DoubleSizeNames and
 * MadeDoubles are built from the project in their constructors.
 */
#include "site/PagePieces.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProgramSettings.h"
#include "core/TextUtils.h"
#include "core/WrittenFiles.h"
#include "imaging/PictureSizes.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <map>

namespace kelmo {

namespace {

// Walks the text one UTF-16 unit at a time. With escapeMarkup the five markup characters become
// entities. In both modes units below 32 become a space, ASCII stays, and anything from 128 up
// becomes a decimal reference, so "é" gives "&#233;". EncodeMarkup therefore keeps tags but still
// returns pure ASCII.
QString encode(const QString &text, bool escapeMarkup)
{
    QString out;
    // The input size is a lower bound, since every unit yields at least one character.
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (escapeMarkup) {
            switch (unit) {
            case u'<': out += QLatin1String("&lt;"); continue;
            case u'>': out += QLatin1String("&gt;"); continue;
            case u'&': out += QLatin1String("&amp;"); continue;
            case u'"': out += QLatin1String("&quot;"); continue;
            case u'\'': out += QLatin1String("&#39;"); continue;
            default: break;
            }
        }
        if (unit < 32)
            out += u' ';
        else if (unit < 128)
            out += c;
        else
            out += QLatin1String("&#") + QString::number(unit) + u';';
    }
    return out;
}

}

SiteSettings SiteSettings::from(const ProgramSettings &settings)
{
    SiteSettings site;
    site.urlEncode = settings.urlEncode;
    site.addCharSet = settings.addCharSet;
    site.charSet = NormalizedCharSet(settings.charSet);
    site.formattedCss = settings.formattedCss;
    site.exifBackground = settings.exifBackground;
    return site;
}

QString NormalizedCharSet(const QString &charSet)
{
    // An empty or single-space setting means none was chosen, and UTF-8 is used instead.
    return charSet.isEmpty() || charSet == QLatin1String(" ") ? QStringLiteral("UTF-8") : charSet;
}

QString EncodeText(const QString &text)
{
    return encode(text, true);
}

QString EncodeMarkup(const QString &text)
{
    return encode(text, false);
}

QString PlainTextAttribute(const QString &markup)
{
    // A tag is "<" followed by a letter, "/", "!" or "?". A "<" before a space or digit, as in "a
    // < b", counts as text and comes out as "&lt;".
    static const QRegularExpression tag(QStringLiteral("<[A-Za-z/!?][^>]*>"));
    // Anchored at the start because it is matched against the text from each "&" onward.
    static const QRegularExpression reference(QStringLiteral("^&(#[0-9]+|#[xX][0-9A-Fa-f]+|[A-Za-z][A-Za-z0-9]*);"));
    // Tags become spaces so the words on either side stay apart; simplified then trims the text
    // and collapses runs of whitespace.
    const QString text = QString(markup).replace(tag, QStringLiteral(" ")).simplified();
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            // Example: "Sun &amp; sea & sky" keeps "&amp;" as written and turns the lone "&" into
            // "&amp;".
            const QRegularExpressionMatch kept = reference.match(QStringView(text).mid(i));
            if (kept.hasMatch()) {
                out += kept.captured(0);
                // Minus one because the loop's own increment then steps past the reference's last
                // character.
                i += kept.capturedLength(0) - 1;
                continue;
            }
        }
        out += EncodeText(QString(text[i]));
    }
    return out;
}

QString AttributeValue(const QString &text)
{
    // Only double quotes change, so the text must already be encoded for everything else.
    QString value = text;
    return value.replace(u'"', QLatin1String("&quot;"));
}

QString UrlEncodedName(const QString &fileName, bool urlEncode)
{
    // Besides the unreserved characters, the sub-delimiters and "@" that a path segment allows and
    // that mean nothing in an attribute stay readable.
    const QByteArray keep = urlEncode ? QByteArrayLiteral("!$'()*+,;=@") : QByteArrayLiteral("!$'()*+,;=@ ");
    // toPercentEncoding works on the UTF-8 bytes and always keeps letters, digits and "-._~".
    // Without urlEncode spaces also stay, so "my photo.jpg" stays as it is; with urlEncode it
    // becomes "my%20photo.jpg".
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName, keep));
}

QString JsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    const auto escaped = [&](char16_t unit) { out += QStringLiteral("\\u%1").arg(unsigned(unit), 4, 16, QLatin1Char('0')); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            escaped(unit);
            escaped(text[++i].unicode());
        } else if (QChar::isSurrogate(unit)) {
            escaped(u'\uFFFD');
        } else if (unit == u'"' || unit == u'\\') {
            out += u'\\';
            out += QChar(unit);
        } else if (unit < 0x20 || unit >= 0x7F || unit == u'<' || unit == u'>' || unit == u'&') {
            escaped(unit);
        } else {
            out += QChar(unit);
        }
    }
    return out + u'"';
}

QString DoubleSizeName(const QString &fileName)
{
    return PathText(imaging::DoubleSizeFileName(FsPath(fileName)));
}

QString OutputStem(const QString &originalPath)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // Case-folded on platforms where file names usually compare without case, so stems that differ
    // only in case count as one.
    return NameWithoutExtension(originalPath).toCaseFolded();
#else
    return NameWithoutExtension(originalPath);
#endif
}

DoubleSizeNames::DoubleSizeNames(const AlbumProject &project)
{
    QSet<QString> stems;
    stems.reserve(qsizetype(project.images.size()));
    for (const ImageEntry &entry : project.images)
        stems.insert(OutputStem(entry.originalPath));
    m_free.reserve(project.images.size());
    for (const ImageEntry &entry : project.images)
        m_free.push_back(!stems.contains(OutputStem(DoubleSizeName(entry.originalPath))));
}

MadeDoubles::MadeDoubles(const AlbumProject &project)
{
    const DoubleSizeNames free(project);
    // The record's names alone: the pages ask nothing of the files themselves.
    std::map<QString, QSet<QString>> thumbnails;
    const QStringList webImages = WrittenFiles(project.style.text(keys::imagesFolder)).names(WrittenKind::WebImage);
    const QSet<QString> madeWebImages(webImages.cbegin(), webImages.cend());
    for (std::size_t i = 0; i < project.images.size(); ++i) {
        const ImageEntry &entry = project.images[i];
        const QString folder = FolderOf(entry.thumbnailPath);
        auto made = thumbnails.find(folder);
        if (made == thumbnails.end()) {
            const QStringList names = WrittenFiles(folder).names(WrittenKind::Thumbnail);
            made = thumbnails.emplace(folder, QSet<QString>(names.cbegin(), names.cend())).first;
        }
        // A picture counts as having a double only when its double-size name is free and the
        // record lists that file.
        const bool own = free.free(int(i));
        m_thumbnails.push_back(own && made->second.contains(DoubleSizeName(FileNameOf(entry.thumbnailPath))));
        m_webImages.push_back(own && madeWebImages.contains(DoubleSizeName(entry.webImageName)));
    }
}

QString CssUrlName(const QString &fileName)
{
    // Keeps fewer characters than UrlEncodedName: apostrophes, parentheses and ";" are encoded,
    // since quotes and parentheses delimit a CSS url() value.
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName, QByteArrayLiteral("!$*+,=@")));
}

QString CharSetLine(const QString &charSet)
{
    return QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") + EncodeText(charSet) +
        QStringLiteral("\">");
}

QString GeneratorLine()
{
    return QStringLiteral("<meta name=\"Generator\" content=\"%1 %2 by %3\">")
        .arg(QLatin1String(kProgramName), QLatin1String(kVersion), QLatin1String(kMakerName));
}

QString HtmlStartTag(const QString &lang)
{
    // An empty language gives a bare html tag with no lang attribute.
    return lang.isEmpty() ? QStringLiteral("<html>") : QStringLiteral("<html lang=\"") + EncodeText(lang) + QStringLiteral("\">");
}

QStringList PageHead(const SiteSettings &settings, bool scrollbarColours, const HeadExtras &extras)
{
    QStringList head;
    // Scrollbar colours only work in quirks mode, which a doctype without system identifier keeps.
    if (scrollbarColours)
        head << QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    else
        head << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"%1\">")
                    .arg(QLatin1String(kLooseDtd));
    // The head element is left open; no closing tag is added here.
    head << HtmlStartTag(extras.lang) + QStringLiteral("<head>");
    if (settings.addCharSet)
        head << CharSetLine(settings.charSet);
    head << GeneratorLine();
    if (extras.viewport)
        head << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    return head;
}

QString KeyNavigationScript()
{
    // Keys are ignored with any modifier, after another handler has prevented them, and in
    // editable elements and form controls. Otherwise the arrows, Home, End and Escape follow the
    // page's link element with rel prev, next, first, last or index, and do nothing when the page
    // has no such link.
    return QStringLiteral(
        "<script type=\"text/javascript\">document.addEventListener(\"keydown\",function(e){"
        "var t=e.target;if(e.defaultPrevented||e.altKey||e.ctrlKey||e.metaKey||e.shiftKey||t.isContentEditable||"
        "/^(INPUT|TEXTAREA|SELECT|BUTTON)$/.test(t.tagName))return;"
        "var r={ArrowLeft:\"prev\",ArrowRight:\"next\",Home:\"first\",End:\"last\",Escape:\"index\"}[e.key];"
        "var l=r&&document.querySelector(\"link[rel=\"+r+\"]\");if(l){e.preventDefault();location.href=l.href;}});"
        "</script>");
}

QString FooterLine(bool withLink)
{
    if (!withLink)
        return QStringLiteral("<div class=\"recl\">%1 %2</div>").arg(QLatin1String(kProgramName), QLatin1String(kVersion));
    return QStringLiteral("<div class=\"recl\"><a href=\"%1\" target=\"_blank\">%2 %3</a></div>")
        .arg(QLatin1String(kHomePageAddress), QLatin1String(kProgramName), QLatin1String(kVersion));
}

QByteArray PageBytes(const QStringList &lines)
{
    QString text;
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    text.reserve(size);
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text.toUtf8();
}

FileResult WritePage(const QString &path, const QStringList &lines)
{
    // Replaced, not synced: pages are made again by every run, and a link in the album folder must
    // not carry a page into the file it points to.
    return ReplaceFile(path, PageBytes(lines));
}

}
