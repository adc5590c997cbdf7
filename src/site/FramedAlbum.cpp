/*
 * Builds the two top pages of the framed album. The frameset splits the window into a menu frame
 * menuWidth pixels wide and a main frame. The menu page is a table of thumbnails, and it also
 * drives the writing of each photo page through writePhoto. The menu frame's width is worked out
 * from the thumbnail size, spacing and menu columns, so it changes whenever those settings do.
 */
#include "site/PageGenerator.h"

#include "core/AlbumProject.h"
#include "core/AppInfo.h"

#include <algorithm>

namespace kelmo {

namespace {

const QString kFrameLook = QStringLiteral("framespacing=\"0\" frameborder=\"no\" border=\"0\"");

}

// The width of one menu column's cell, times the menu columns, plus 25. With border 1, widest
// thumbnail 120 and space 5, a column takes 2+120+10 = 132, and two columns give 289.
int PageGenerator::menuWidth() const
{
    const StyleSettings &s = m_project.style;
    return (2 * s.integer(keys::cellBorderWidth) + m_thumbnails.maxWidth + 2 * s.integer(keys::thumbnailSpaceAround)) *
        s.integer(keys::menuColumns) +
        25;
}

QStringList PageGenerator::frameset() const
{
    const StyleSettings &s = m_project.style;
    const QString width = QString::number(menuWidth());
    // Any side other than Right puts the menu first; the cols order and the order of the two frame
    // tags follow the same flag.
    const bool menuLeft = s.choice<MenuSide>(keys::menuSide) != MenuSide::Right;
    const QString ownPage = urlName(m_ownPageName.trimmed());
    // The main frame opens the own page only when it is on, named and not kNone; otherwise it
    // opens the first photo page.
    const bool showOwnPage = m_ownPageName != QLatin1String(kNone) && s.flag(keys::useOwnPage) && !m_ownPageName.isEmpty();

    QStringList page;
    page
        << QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"%1\">").arg(QLatin1String(kFramesetDtd))
        << HtmlStartTag(language()) + QStringLiteral("<head>");
    if (m_settings.addCharSet)
        page << CharSetLine(m_settings.charSet);
    const QString title = EncodeText(s.text(keys::indexTitle));
    page << GeneratorLine() << QStringLiteral("<title>") + title + QStringLiteral("</title>")
         << sharingLines(UrlEncodedName(indexPageName(0), true), title, title, 0) << QStringLiteral("</head>");
    page << (menuLeft ? QStringLiteral("<frameset cols=\"") + width + QStringLiteral(",*\" ")
                      : QStringLiteral("<frameset cols=\"*,") + width + QStringLiteral("\" ")) +
            kFrameLook + u'>';
    const QString menu = QStringLiteral("<frame name=\"menu\" src=\"menu.html\" ") + kFrameLook +
        QStringLiteral(" scrolling=\"auto\" title=\"menu\">");
    const QString main = QStringLiteral("<frame name=\"main_screen\" src=\"") +
        (showOwnPage ? ownPage : QStringLiteral("./images/foto0.html")) + QStringLiteral("\" ") + kFrameLook +
        QStringLiteral(" scrolling=\"auto\" title=\"main_screen\">");
    if (menuLeft)
        page << menu << main;
    else
        page << main << menu;
    page << QStringLiteral("<noframes><body>") << QStringLiteral("Your browser does not support frames.")
         << QStringLiteral("</body></noframes>") << QStringLiteral("</frameset>") << QStringLiteral("</html>");
    return page;
}

QStringList PageGenerator::menuPage(const PhotoPageWriter &writePhoto) const
{
    const StyleSettings &s = m_project.style;
    // At least one column, which keeps the row count below from dividing by zero.
    const int columns = std::max(1, s.integer(keys::menuColumns));
    const int pictures = pictureCount();
    const bool descriptions = s.flag(keys::menuShortDescriptions);
    const auto descriptionPlace = s.choice<ShortDescriptionPlace>(keys::shortDescriptionPlace);
    const QString cellClass = s.flag(keys::cellUseBackgroundImage) ? QStringLiteral("<td class=\"tdThumbIm\">")
                                                                   : QStringLiteral("<td class=\"tdThumb\">");
    const bool useOwnPage = s.flag(keys::useOwnPage);

    QStringList page = pageHead();
    page << QStringLiteral("<title>Menu</title>")
         << sharingLines(QStringLiteral("menu.html"), QStringLiteral("Menu"), EncodeText(s.text(keys::indexTitle)), 0)
         << QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">") << QStringLiteral("</head>")
         << QStringLiteral("<body class=\"bodyTP\">");
    if (s.flag(keys::menuAddTitle))
        page << QStringLiteral("<div class=\"titleMN\">") + EncodeMarkup(s.text(keys::menuTitle)) + QStringLiteral("</div><br>");
    if (useOwnPage) {
        const bool link = s.flag(keys::linkToOwnPage) && m_ownPageName != QLatin1String(kNone) && !m_ownPageName.isEmpty();
        const QString ownLink = link ? QStringLiteral("<a href=\"") + urlName(m_ownPageName.trimmed()) +
                QStringLiteral("\" target=\"main_screen\">") + s.text(keys::ownPageLinkText) + QStringLiteral("</a>")
                                     : QString();
        page << QStringLiteral("<center>") + ownLink + QStringLiteral("</center><br>");
    }
    page << QStringLiteral("<table align=\"center\" summary=\"\">") << QStringLiteral("<tbody>");

    // Thumbnails and descriptions keep separate counters. Each description row uses up at most one
    // row's worth of descriptions, so whether it sits above or below, it covers the same pictures
    // as the thumbnail row beside it.
    int picture = 0;
    int described = 0;
    const auto descriptionLine = [&] {
        QString line = QStringLiteral("<tr>");
        for (int column = 0; column < columns && described < pictures; ++column, ++described)
            line += QStringLiteral("<td class=\"shortTP\">") + descriptionText(described, shortDescription(described)) +
                QStringLiteral("</td>");
        page << line + QStringLiteral("</tr>");
    };
    // Rows are rounded up: 7 pictures in 3 columns make 3 rows, the last holding one cell.
    const int rows = (pictures + columns - 1) / columns;
    for (int row = 0; row < rows; ++row) {
        if (descriptions && descriptionPlace == ShortDescriptionPlace::Above)
            descriptionLine();
        for (int column = 0; column < columns && picture < pictures; ++column, ++picture) {
            const QString cell = cellClass + thumbnailCell(picture, row > 0) + QStringLiteral("</td>");
            // With one column each cell gets its own row; otherwise the first column opens the row
            // and the last column closes it.
            if (columns < 2)
                page << QStringLiteral("<tr>") + cell + QStringLiteral("</tr>");
            else if (column == 0)
                page << QStringLiteral("<tr>") + cell;
            else if (column == columns - 1)
                page << cell + QStringLiteral("</tr>");
            else
                page << cell;
            // Each photo page is written right after its cell, in menu order.
            if (writePhoto)
                writePhoto(picture);
        }
        if (descriptions && descriptionPlace == ShortDescriptionPlace::Below)
            descriptionLine();
    }
    page << QStringLiteral("</tbody>") << QStringLiteral("</table>");
    if (s.flag(keys::menuExtraCode) && !m_project.extraLines.isEmpty())
        page << extraDataBlock(true);
    if (s.flag(keys::menuCopyright))
        page << copyrightBlock(false);
    page << footerLine() << QStringLiteral("</body></html>");
    // Drops the lines that pieces with nothing to add left empty.
    page.removeAll(QString());
    return page;
}

}
