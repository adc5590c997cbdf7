/*
 * Turns the project's style settings and picture list into the pieces of album pages: switches
 * read from style flags, encoded descriptions and alt text, thumbnail cells, double-size srcset
 * attributes, sharing head lines and the sitemap. The constructor works out once what several
 * pages need: the index name's parts, the own page name, the double-size record when high-density
 * images are on, and the album address. The other methods shown here only read that state and the
 * project. The project and thumbnail sizes are held by reference, so both must outlive the
 * generator.
 */
#include "site/PageGenerator.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"
#include "core/TextUtils.h"

namespace kelmo {

PageGenerator::PageGenerator(const AlbumProject &project, const ThumbnailSizes &thumbnails, const SiteSettings &settings)
    : m_project(project)
    , m_thumbnails(thumbnails)
    , m_settings(settings)
    , m_downloads(project)
{
    // "my.index.html" is "my.index" and "html": only the last dot starts the extension.
    const QString name = project.style.text(keys::indexFileName);
    // With no dot the whole name is the base and the extension is empty. "index." gives base
    // "index" and an empty extension, because mid past the end returns an empty string.
    const qsizetype dot = name.lastIndexOf(u'.');
    m_indexBase = dot < 0 ? name : name.left(dot);
    m_indexExtension = dot < 0 ? QString() : name.mid(dot + 1);
    const QString ownPage = project.style.text(keys::ownPageFile);
    // The none marker is kept exactly as it is; any other value is cut down to its file name,
    // dropping its folders.
    m_ownPageName = ownPage == QLatin1String(kNone) ? ownPage : FileNameOf(ownPage);
    // Otherwise it stays empty, and thumbnailSet and webImageSet test it before asking about any
    // picture.
    if (project.style.flag(keys::highDensityImages))
        m_doubles.emplace(project);
    // It is empty when no usable address is set; sharingLines and sitemap then return nothing.
    m_address = AlbumAddress::of(project.style.text(keys::albumAddress));
}

int PageGenerator::pictureCount() const
{
    return int(m_project.images.size());
}

QStringList PageGenerator::pageHead() const
{
    return PageHead(m_settings, m_project.style.flag(keys::colouredScrollbars), {language(), phonePages()});
}

bool PageGenerator::phonePages() const
{
    return m_project.style.flag(keys::phoneLayout);
}

bool PageGenerator::responsivePages() const
{
    // A framed album never gets responsive index pages, whatever the switch says.
    return m_project.style.flag(keys::responsiveIndex) && !isFramed();
}

bool PageGenerator::keyboardPages() const
{
    return m_project.style.flag(keys::keyboardNavigation);
}

bool PageGenerator::accessibleText() const
{
    return m_project.style.flag(keys::accessibleText);
}

QString PageGenerator::language() const
{
    return TrimText(m_project.style.text(keys::pageLanguage));
}

// The short description as text, else the file name, which is what a reader without the picture
// needs most.
QString PageGenerator::pictureAltText(int picture) const
{
    const QString text = plainAttribute(picture, shortDescription(picture));
    // Falls back to the encoded file name, so the alt attribute is not empty when the description
    // strips to nothing.
    return text.isEmpty() ? EncodeText(m_project.images[std::size_t(picture)].fileName) : text;
}

QString PageGenerator::plainAttribute(int picture, const QString &description) const
{
    return descriptionIsName(picture, description) ? EncodeText(description) : PlainTextAttribute(description);
}

QString PageGenerator::photoPagePath(int picture) const
{
    return QStringLiteral("images/foto") + QString::number(picture) + QStringLiteral(".html");
}

QString PageGenerator::sharedDescription(int picture, const QString &description) const
{
    const QString text = plainAttribute(picture, description);
    // Falls back to the album's index title when the description strips to nothing, for example
    // one made only of tags.
    return text.isEmpty() ? EncodeText(m_project.style.text(keys::indexTitle)) : text;
}

// Absolute addresses are always percent-encoded: a space would end them where they are read.
QStringList PageGenerator::sharingLines(const QString &path, const QString &title, const QString &description, int picture) const
{
    // Without an album address no page gets sharing lines.
    if (!m_address)
        return {};
    SharedPage page;
    page.path = path;
    page.title = title;
    page.description = description;
    // An index outside the picture list, such as -1, gives a shared page with no image fields set.
    if (picture >= 0 && picture < pictureCount()) {
        page.imagePath = QStringLiteral("images/") + UrlEncodedName(m_project.images[std::size_t(picture)].webImageName, true);
        // toInt yields 0 for a value that is not a number.
        page.imageWidth = m_project.webImageWidth(picture).toInt();
        page.imageHeight = m_project.webImageHeight(picture).toInt();
    }
    return m_address->headLines(page);
}

QStringList PageGenerator::sitemap(const QStringList &albumPages) const
{
    if (!m_address)
        return {};
    QStringList paths;
    // Album page names are always percent-encoded, whatever the urlEncode setting. Every photo
    // page follows as images/foto0.html, images/foto1.html and so on.
    for (const QString &name : albumPages)
        paths << UrlEncodedName(name, true);
    for (int picture = 0; picture < pictureCount(); ++picture)
        paths << photoPagePath(picture);
    return m_address->sitemap(paths);
}

QString PageGenerator::cellCaption(int picture, bool descriptions) const
{
    // The caption needs both switches: descriptions must be shown and phone pages must be on.
    if (!descriptions || !phonePages())
        return {};
    return QStringLiteral("<div class=\"shortTP shortCell\">") + descriptionText(picture, shortDescription(picture)) +
        QStringLiteral("</div>");
}

QString PageGenerator::footerLine() const
{
    return FooterLine(!m_project.style.flag(keys::footerWithoutLink));
}

bool PageGenerator::isFramed() const
{
    return m_project.style.flag(keys::framedAlbum);
}

// A description that only repeats the file name (with or without its extension) tells the reader
// nothing; under the switch the pages show none. The project keeps the text.
QString PageGenerator::shortDescription(int picture) const
{
    const QString description = m_project.shortDescription(picture);
    if (!m_project.style.flag(keys::hideFileNameCaptions))
        return description;
    const QString text = TrimText(description);
    const QString &fileName = m_project.images[std::size_t(picture)].fileName;
    // Example: file "IMG_01.jpg" with description " img_01 " trims to "img_01". That matches
    // "IMG_01" without regard to case, so the pages show no description.
    for (const QString &name : {fileName, NameWithoutExtension(fileName)}) {
        if (text.compare(TrimText(name), Qt::CaseInsensitive) == 0)
            return {};
    }
    return description;
}

// Descriptions are the author's markup. A picture's file name is not, yet it is the default short
// description and may be copied into either; a description that still holds a name that could
// read as markup is therefore shown as text. Every other description keeps its markup.
bool PageGenerator::descriptionIsName(int picture, const QString &description) const
{
    const QString name = TrimText(NameWithoutExtension(m_project.images[std::size_t(picture)].fileName));
    // Example: file "a<b.jpg" with description "Photo a<b" gives true, so the whole description is
    // encoded as text. A name such as "sunset", with no "<" or "&", never counts.
    return (name.contains(u'<') || name.contains(u'&')) && description.contains(name, Qt::CaseInsensitive);
}

QString PageGenerator::descriptionText(int picture, const QString &description) const
{
    return descriptionIsName(picture, description) ? EncodeText(description) : EncodeMarkup(description);
}

QString PageGenerator::descriptionAttribute(int picture, const QString &description) const
{
    return AttributeValue(descriptionText(picture, description));
}

QStringList PageGenerator::copyrightBlock(bool paragraphOnOneLine) const
{
    const QString copyright = EncodeMarkup(m_project.style.text(keys::copyright));
    const QStringList paragraph = {QStringLiteral("<p>"), copyright, QStringLiteral("</p>")};
    // With paragraphOnOneLine the three parts join into the single line "<p>…</p>"; otherwise they
    // stay three lines between the markers.
    return QStringList{QStringLiteral("<!-- begin copyright -->")}
    << (paragraphOnOneLine ? QStringList{paragraph.join(QString())} : paragraph) << QStringLiteral("<!-- end copyright -->");
}

QString PageGenerator::thumbnailName(int picture) const
{
    return urlName(FileNameOf(m_project.images[std::size_t(picture)].thumbnailPath));
}

namespace {

QString doubleSizeSet(const QString &folder, const QString &fileName)
{
    // Always percent-encoded: a space would end the address inside srcset.
    return QStringLiteral(" srcset=\"") + folder + UrlEncodedName(DoubleSizeName(fileName), true) + QStringLiteral(" 2x\"");
}

}

QString PageGenerator::thumbnailSet(const QString &folder, int picture) const
{
    // Empty unless the high-density record exists and says this picture's double-size thumbnail
    // was made and its name is free.
    if (!m_doubles || !m_doubles->thumbnail(picture))
        return {};
    return doubleSizeSet(folder, FileNameOf(m_project.images[std::size_t(picture)].thumbnailPath));
}

QString PageGenerator::webImageSet(int picture) const
{
    if (!m_doubles || !m_doubles->webImage(picture))
        return {};
    // The web image's srcset carries no folder prefix, unlike the thumbnail's.
    return doubleSizeSet(QString(), m_project.images[std::size_t(picture)].webImageName);
}

NavigationButtons PageGenerator::buttons() const
{
    return NavigationButtons::ofSet(m_project.style.integer(keys::navigationButtonSet));
}

QString PageGenerator::thumbnailCell(int picture, bool lazy) const
{
    const QSize size = m_thumbnails.sizeOf(picture);
    // A framed album opens the photo page in the main_screen frame. Viewer pages tag the link with
    // the picture's index. Otherwise the link is plain.
    const QString target = isFramed() ? QStringLiteral(".html\" target=\"main_screen\">")
        : viewerPages()               ? QStringLiteral(".html\" data-pic=\"") + QString::number(picture) + QStringLiteral("\">")
                                      : QStringLiteral(".html\">");
    return QStringLiteral("<a href=\"./images/foto") + QString::number(picture) + target +
        QStringLiteral("<img src=\"./thumbs/") + thumbnailName(picture) + QStringLiteral("\"") +
        thumbnailSet(QStringLiteral("./thumbs/"), picture) + QStringLiteral(" title=\"") +
        descriptionAttribute(picture, shortDescription(picture)) + QStringLiteral("\" alt=\"") +
        (accessibleText() ? pictureAltText(picture) : QStringLiteral("Picture ") + QString::number(picture + 1)) +
        QStringLiteral("\" width=\"") + QString::number(size.width()) + QStringLiteral("\" height=\"") +
        QString::number(size.height()) + (lazy && accessibleText() ? QStringLiteral("\" loading=\"lazy") : QString()) +
        QStringLiteral("\" border=\"0\"></a>");
}

}
