/*
 * Builds the index pages. For page p of n, starting at picture first, indexPage joins the head,
 * the sharing lines, the page-navigation bar, the thumbnails (as a table, or as a grid for
 * responsive pages), the zip link and the extra code. File numbers count from 1 while pages count
 * from 0: page 0 uses the configured index file name and page p the numbered name p+1, so every
 * link to number 1 is rewritten to that name once a bar is built. The thumbnail builders call
 * writePhoto for each picture they place, so photo pages are written in index order.
 */
#include "site/PageGenerator.h"

#include "core/AlbumProject.h"

#include <algorithm>

namespace kelmo {

namespace {

// href and content go in as given; callers pass URL-encoded links and ready markup.
QString linked(const QString &href, const QString &content)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + content + QStringLiteral("</a>");
}

}

bool PageGenerator::hasIndexExtension() const
{
    return m_project.style.text(keys::indexFileName).contains(u'.');
}

QString PageGenerator::indexFileName(int number) const
{
    // Example: base "index" and extension "html" give index3.html for number 3.
    return m_indexBase + QString::number(number) + u'.' + m_indexExtension;
}

QString PageGenerator::indexLink(int number) const
{
    return urlName(indexFileName(number));
}

QString PageGenerator::firstIndexLink() const
{
    // The unnumbered name, base and extension alone, used for links to the first page.
    return urlName(m_indexBase + u'.' + m_indexExtension);
}

QString PageGenerator::indexPageName(int page) const
{
    // Page 0 is the configured name as it stands; page 1 is number 2, so page p is number p+1.
    return page == 0 ? m_project.style.text(keys::indexFileName) : indexFileName(page + 1);
}

QString PageGenerator::pageBarButton(ButtonKind kind, StyleKey label, bool enabled, const char *close) const
{
    if (responsivePages())
        return SvgButton(kind, m_project.style.text(label), enabled);
    // Without responsive pages this is an image button whose alt is the label; close is appended
    // as given to end the tag.
    return QStringLiteral("<img src=\"./") + buttons().image(kind, enabled) + QStringLiteral("\" border=\"0\" alt=\"") +
        AttributeValue(m_project.style.text(label)) + QLatin1String(close);
}

// "Page #1" ... with the current page in italics, one a line.
QString PageGenerator::textPageBar(int p, int n) const
{
    const QString word = EncodeText(m_project.style.text(keys::pageCaption));
    QString bar;
    for (int j = 0; j < n; ++j) {
        const QString k = QString::number(j + 1);
        // p is the current page, counted from 0, and is left unlinked; the link to page j goes to
        // number j+1.
        if (j == p)
            bar += QStringLiteral("<i>") + word + QStringLiteral(" #") + k + QStringLiteral("</i><br>");
        else if (j == 0)
            bar += linked(firstIndexLink(), word + QStringLiteral("#1")) + QStringLiteral("<br>");
        else
            bar += linked(indexLink(j + 1), word + QStringLiteral(" #") + k) + QStringLiteral("<br>");
    }
    return bar;
}

// First, previous, next and last buttons; the ends show the disabled first or last image.
QString PageGenerator::buttonPageBar(int p, int n) const
{
    const StyleKey firstLabel = keys::firstCaption;
    const StyleKey previousLabel = keys::previousCaption;
    const StyleKey nextLabel = keys::nextCaption;
    const StyleKey lastLabel = keys::lastCaption;
    // Next goes to page p+1 (number p+2) and Last to page n-1 (number n). The first page shows
    // these after a disabled First; middle pages show them after First and Previous.
    const QString nextAndLast = linked(indexLink(p + 2), pageBarButton(ButtonKind::Next, nextLabel)) +
        linked(indexLink(n), pageBarButton(ButtonKind::Last, lastLabel));
    const QString first = linked(firstIndexLink(), pageBarButton(ButtonKind::First, firstLabel));
    if (p == 0)
        return pageBarButton(ButtonKind::First, firstLabel, false) + nextAndLast;
    // With n = 3 and p = 1, Previous links number 1, and Next and Last link number 3. The last
    // page has no Next: Previous is followed by a disabled Last.
    if (p < n - 1)
        return first + linked(indexLink(p), pageBarButton(ButtonKind::Previous, previousLabel, true, "\"/>")) + nextAndLast;
    return first + linked(indexLink(p), pageBarButton(ButtonKind::Previous, previousLabel)) +
        pageBarButton(ButtonKind::Last, lastLabel, false);
}

// Page numbers in brackets, the previous arrow before the first and the next arrow after the last.
QString PageGenerator::bothPageBar(int p, int n) const
{
    QString bar;
    for (int j = 0; j < n; ++j) {
        const QString k = QString::number(j + 1);
        // The previous arrow sits before [1] only when page 0 is not current, and the next arrow
        // follows the last number only when the last page is not current. So indexLink(p) and
        // indexLink(p + 2) always name existing pages.
        if (j == p)
            bar += QStringLiteral("<i> ") + k + QStringLiteral(" </i>");
        else if (j == 0)
            bar += linked(indexLink(p), pageBarButton(ButtonKind::Previous, keys::previousCaption)) +
                linked(firstIndexLink(), QStringLiteral("&nbsp;&nbsp;[1]"));
        else if (j == n - 1)
            bar += linked(indexLink(j + 1), QStringLiteral(" [") + k + u']') +
                linked(indexLink(p + 2), QStringLiteral("&nbsp;&nbsp;") + pageBarButton(ButtonKind::Next, keys::nextCaption));
        else
            bar += linked(indexLink(j + 1), QStringLiteral(" [") + k + u']');
    }
    return bar;
}

QString PageGenerator::pageNavigationBar(int p, int n, const QString &className) const
{
    const auto style = m_project.style.choice<PageNavigation>(keys::pageNavigation);
    // A single page needs no bar, and an unknown style gives none either.
    if (n <= 1)
        return {};
    QString parts;
    switch (style) {
    case PageNavigation::Text: parts = textPageBar(p, n); break;
    case PageNavigation::Buttons: parts = buttonPageBar(p, n); break;
    case PageNavigation::Both: parts = bothPageBar(p, n); break;
    default: return {};
    }
    // The Both style goes in a paragraph, the others in a division.
    const QLatin1String element(style == PageNavigation::Both ? "p" : "div");
    // Example: when indexLink(1) is index1.html, every link to it becomes the configured name,
    // such as index.html.
    QString bar = QStringLiteral("<") + element + QStringLiteral(" class=\"") + className + QStringLiteral("\">") + parts +
        QStringLiteral("</") + element + u'>';
    // Page 0 is reached by the index page name itself.
    return bar.replace(indexLink(1), urlName(m_project.style.text(keys::indexFileName)));
}

// The menu always puts the code in a paragraph inside the markers; the index page puts one around
// the markers only when the code does not open a paragraph or division itself, and ends the block
// with an empty line.
QStringList PageGenerator::extraDataBlock(bool inMenu) const
{
    const QStringList &text = m_project.extraLines;
    QStringList code;
    for (const QString &line : text)
        code << EncodeMarkup(line);
    const QString begin = QStringLiteral("<!-- begin extra data -->");
    const QString end = QStringLiteral("<!-- end extra data -->");
    if (inMenu)
        return QStringList{begin, QStringLiteral("<p>")} + code + QStringList{QStringLiteral("</p>"), end};
    // Only the first line is checked, lowercased, so "<DIV class=x>" counts as opening a division.
    // With no lines it reads as empty and the block gets wrapped.
    const QString opening = text.value(0).toLower();
    const bool wrapped = !opening.contains(QLatin1String("<div")) && !opening.contains(QLatin1String("<p"));
    QStringList block = QStringList{begin} + code + QStringList{end};
    if (wrapped) {
        block.prepend(QStringLiteral("<p>"));
        block.append(QStringLiteral("</p>"));
    }
    // The trailing empty line stays, since indexPage does not remove empty lines.
    return block << QString();
}

QStringList PageGenerator::thumbnailTable(int first, const PhotoPageWriter &writePhoto) const
{
    const StyleSettings &s = m_project.style;
    // columns and rows come straight from the settings, so a page shows at most columns × rows
    // pictures from first.
    const int columns = s.integer(keys::indexColumns);
    const int rows = s.integer(keys::indexRows);
    const bool descriptions = s.flag(keys::addShortDescriptions);
    const auto descriptionPlace = s.choice<ShortDescriptionPlace>(keys::shortDescriptionPlace);
    const int pictures = pictureCount();
    QStringList page;
    page << (phonePages() ? QStringLiteral("<table align=\"center\" summary=\"\" class=\"thumbs\">")
                          : QStringLiteral("<table align=\"center\" summary=\"\">"))
         << QStringLiteral(" <tbody>");

    const QString cellClass = s.flag(keys::cellUseBackgroundImage) ? QStringLiteral("   <td class=\"tdThumbIm\">")
                                                                   : QStringLiteral("   <td class=\"tdThumb\">");
    // Separate counters for thumbnails and descriptions, as in the menu: each description row
    // takes up to one row's pictures.
    int picture = first;
    int described = first;
    const auto descriptionRow = [&] {
        page << QStringLiteral("  <tr>");
        for (int column = 0; column < columns && described < pictures; ++column, ++described)
            page << QStringLiteral("   <td class=\"shortTP\">") + descriptionText(described, shortDescription(described)) +
                    QStringLiteral("</td>");
        page << QStringLiteral("  </tr>");
    };
    for (int row = 0; row < rows; ++row) {
        if (descriptions && descriptionPlace == ShortDescriptionPlace::Above)
            descriptionRow();
        page << QStringLiteral("  <tr>");
        for (int column = 0; column < columns && picture < pictures; ++column, ++picture) {
            page << cellClass + thumbnailCell(picture, row > 0) + cellCaption(picture, descriptions) + QStringLiteral("</td>");
            if (writePhoto)
                writePhoto(picture);
        }
        page << QStringLiteral("  </tr>");
        if (descriptions && descriptionPlace == ShortDescriptionPlace::Below)
            descriptionRow();
        // Stops after the row that places the last picture, so no empty rows follow; a full page
        // ends after rows rows.
        if (picture >= pictures)
            break;
    }

    page << QStringLiteral(" </tbody>") << QStringLiteral("</table>");
    return page;
}

// Each cell holds its thumbnail and, when shown, its caption; the stylesheet lays the cells out.
// A cell of the justified rows carries its thumbnail's aspect ratio.
QStringList PageGenerator::thumbnailGrid(int first, const PhotoPageWriter &writePhoto) const
{
    const StyleSettings &s = m_project.style;
    const int columns = s.integer(keys::indexColumns);
    const bool squares = s.flag(keys::squareThumbnails);
    const bool descriptions = s.flag(keys::addShortDescriptions);
    const bool above = s.choice<ShortDescriptionPlace>(keys::shortDescriptionPlace) == ShortDescriptionPlace::Above;
    // last caps the page at columns × rows pictures: with 4 columns, 3 rows and first at 12 of 30,
    // the page holds pictures 12 to 23.
    const int last = std::min(pictureCount(), first + columns * s.integer(keys::indexRows));
    const QString cellClass = s.flag(keys::cellUseBackgroundImage) ? QStringLiteral("  <div class=\"tdThumbIm\"")
                                                                   : QStringLiteral("  <div class=\"tdThumb\"");
    QStringList page{squares ? QStringLiteral("<div class=\"grid squares\">") : QStringLiteral("<div class=\"grid justified\">")};
    for (int picture = first; picture < last; ++picture) {
        const QSize size = m_thumbnails.sizeOf(picture);
        // Width over height, or 1.0 when a side is unknown. A 120 × 90 thumbnail gives --r:1.3333
        // with five significant digits.
        const double ratio = size.width() > 0 && size.height() > 0 ? double(size.width()) / size.height() : 1.0;
        const QString caption = descriptions ? QStringLiteral("<div class=\"shortTP\">") +
                descriptionText(picture, shortDescription(picture)) + QStringLiteral("</div>")
                                             : QString();
        // True from the second row on, the same as row > 0 in the table.
        const QString thumbnail = thumbnailCell(picture, picture - first >= columns);
        page << cellClass + (squares ? QString() : QStringLiteral(" style=\"--r:") + QString::number(ratio, 'g', 5) + u'"') +
                u'>' + (above ? caption + thumbnail : thumbnail + caption) + QStringLiteral("</div>");
        if (writePhoto)
            writePhoto(picture);
    }
    return page << QStringLiteral("</div>");
}

QStringList PageGenerator::indexPage(int p, int first, int n, const PhotoPageWriter &writePhoto) const
{
    const StyleSettings &s = m_project.style;
    const QString title = EncodeText(s.text(keys::indexTitle));
    const auto navigation = s.choice<PageNavigation>(keys::pageNavigation);
    const auto barPlace = s.choice<VerticalPlace>(keys::pageNavigationPlace);
    // The extra code appears only on the first page.
    const bool extra = p == 0 && s.flag(keys::addExtraCode) && !m_project.extraLines.isEmpty();
    const auto extraPlace = s.choice<ExtraPlace>(keys::extraCodePlace);

    // Later pages add their number counted from 1: p = 1 gives "title #2".
    const QString pageTitle = p == 0 ? title : title + QStringLiteral(" #") + QString::number(p + 1);
    QStringList page = pageHead();
    page << QStringLiteral("<title>") + pageTitle + QStringLiteral("</title>");
    // The link preview names this page's file and passes first as its picture.
    page << sharingLines(UrlEncodedName(indexPageName(p), true), pageTitle, title, first);
    page << QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">");
    if (viewerPages())
        page << viewerLinks(QString());
    page << QStringLiteral("</head>") << QStringLiteral("<body class=\"bodyTP\">");
    // Only the button bar can sit at the top; the bottom bar takes any style.
    if (navigation == PageNavigation::Buttons && (barPlace == VerticalPlace::Top || barPlace == VerticalPlace::Both))
        page << pageNavigationBar(p, n, QStringLiteral("navPagesB"));
    if (s.flag(keys::indexAddTitle)) {
        page << (p == 0 ? QStringLiteral("<div class=\"titleTP\">") + title + QStringLiteral("</div><br>")
                        : QStringLiteral("<div class=\"titleTP\">") + title + u' ' + QString::number(p + 1) +
                         QStringLiteral(" # ") + QString::number(n) + QStringLiteral("</div><br>"));
    }
    if (extra && extraPlace == ExtraPlace::Start)
        page << extraDataBlock(false);
    page << (responsivePages() ? thumbnailGrid(first, writePhoto) : thumbnailTable(first, writePhoto));
    if (barPlace == VerticalPlace::Bottom || barPlace == VerticalPlace::Both)
        page << pageNavigationBar(p, n, QStringLiteral("navPagesT"));
    // The zip link appears only when MadeDownloads found the zip Kelmo wrote still as written. For
    // example, a size of 23,000,000 bytes reads 23 MB.
    if (const qint64 size = m_downloads.albumZip(); size >= 0)
        page << QStringLiteral("<p class=\"download\"><a href=\"") + QLatin1String(kAlbumZipName) +
                QStringLiteral("\" download>Download all pictures (zip, ") + DownloadSizeText(size) + QStringLiteral(")</a></p>");
    if (s.flag(keys::copyrightOnAllPages))
        page << copyrightBlock(false);
    if (extra && extraPlace == ExtraPlace::End)
        page << extraDataBlock(false);
    page << footerLine();
    if (viewerPages())
        page << viewerScripts(QString());
    page << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

}
