#include "site/PageGenerator.h"

#include "core/AlbumProject.h"

namespace kelmo {

namespace {

QString buttonImage(const QString &image, const QString &label, const char *close = "\">")
{
    return QStringLiteral("<img src=\"./") + image + QStringLiteral("\" border=\"0\" alt=\"") + label +
           QLatin1String(close);
}

QString linked(const QString &href, const QString &content)
{
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + content + QStringLiteral("</a>");
}

}

bool PageGenerator::hasIndexExtension() const
{
    return m_project.style.text(styleKey("Options", "iname")).contains(u'.');
}

QString PageGenerator::indexFileName(int number) const
{
    return m_indexBase + QString::number(number) + u'.' + m_indexExtension;
}

QString PageGenerator::indexLink(int number) const
{
    return urlName(indexFileName(number));
}

QString PageGenerator::firstIndexLink() const
{
    return urlName(m_indexBase + u'.' + m_indexExtension);
}

QString PageGenerator::indexPageName(int page) const
{
    return page == 0 ? m_project.style.text(styleKey("Options", "iname")) : indexFileName(page + 1);
}

QString PageGenerator::pageNavigationBar(int p, int n, const QString &className) const
{
    const StyleSettings &s = m_project.style;
    const int style = s.integer(styleKey("MainPage", "TPNavPages"));
    if (n <= 1 || style < 0 || style > 2)
        return {};
    const QString word = EncodeText(s.text(styleKey("MainPage", "NextP")));
    const QString firstLabel = AttributeValue(s.text(styleKey("PhotoPage", "PPFirstNav")));
    const QString previousLabel = AttributeValue(s.text(styleKey("PhotoPage", "PPPrevNav")));
    const QString nextLabel = AttributeValue(s.text(styleKey("PhotoPage", "PPNextNav")));
    const QString lastLabel = AttributeValue(s.text(styleKey("PhotoPage", "PPLastNav")));
    const NavigationButtons images = buttons();
    const QString firstPage = firstIndexLink();

    QString bar;
    if (style == 0) {
        bar = QStringLiteral("<div class=\"") + className + QStringLiteral("\">");
        for (int j = 0; j < n; ++j) {
            const QString k = QString::number(j + 1);
            if (j == p)
                bar += QStringLiteral("<i>") + word + QStringLiteral(" #") + k + QStringLiteral("</i><br>");
            else if (j == 0)
                bar += linked(firstPage, word + QStringLiteral("#1")) + QStringLiteral("<br>");
            else
                bar += linked(indexLink(j + 1), word + QStringLiteral(" #") + k) + QStringLiteral("<br>");
        }
        bar += QStringLiteral("</div>");
    } else if (style == 1) {
        bar = QStringLiteral("<div class=\"") + className + QStringLiteral("\">");
        const QString nextAndLast = linked(indexLink(p + 2), buttonImage(images.next, nextLabel)) +
                                    linked(indexLink(n), buttonImage(images.last, lastLabel));
        const QString first = linked(firstPage, buttonImage(images.first, firstLabel));
        if (p == 0)
            bar += buttonImage(images.firstdis, firstLabel) + nextAndLast;
        else if (p < n - 1)
            bar += first + linked(indexLink(p), buttonImage(images.previous, previousLabel, "\"/>")) + nextAndLast;
        else
            bar += first + linked(indexLink(p), buttonImage(images.previous, previousLabel)) +
                   buttonImage(images.lastdis, lastLabel);
        bar += QStringLiteral("</div>");
    } else {
        bar = QStringLiteral("<p class=\"") + className + QStringLiteral("\">");
        for (int j = 0; j < n; ++j) {
            const QString k = QString::number(j + 1);
            if (j == p)
                bar += QStringLiteral("<i> ") + k + QStringLiteral(" </i>");
            else if (j == 0)
                bar += linked(indexLink(p), buttonImage(images.previous, previousLabel)) +
                       linked(firstPage, QStringLiteral("&nbsp;&nbsp;[1]"));
            else if (j == n - 1)
                bar += linked(indexLink(j + 1), QStringLiteral(" [") + k + u']') +
                       linked(indexLink(p + 2), QStringLiteral("&nbsp;&nbsp;") + buttonImage(images.next, nextLabel));
            else
                bar += linked(indexLink(j + 1), QStringLiteral(" [") + k + u']');
        }
        bar += QStringLiteral("</p>");
    }
    // Page 0 is reached by the index page name itself.
    return bar.replace(indexLink(1), urlName(m_project.style.text(styleKey("Options", "iname"))));
}

QStringList PageGenerator::extraDataBlock() const
{
    const QStringList &text = m_project.extraLines;
    const QString opening = text.value(0).toLower();
    const bool wrapped = !opening.contains(QLatin1String("<div")) && !opening.contains(QLatin1String("<p"));
    QStringList block;
    if (wrapped)
        block << QStringLiteral("<p>");
    block << QStringLiteral("<!-- begin extra data -->");
    for (const QString &line : text)
        block << EncodeMarkup(line);
    block << QStringLiteral("<!-- end extra data -->");
    if (wrapped)
        block << QStringLiteral("</p>");
    // The block is one item of the page that ends in its own line break.
    block << QString();
    return block;
}

QStringList PageGenerator::indexPage(int p, int first, int n, const PhotoPageWriter &writePhoto) const
{
    const StyleSettings &s = m_project.style;
    const QString title = EncodeText(s.text(styleKey("MainPage", "title")));
    const int navigation = s.integer(styleKey("MainPage", "TPNavPages"));
    const int barPlace = s.integer(styleKey("MainPage", "TPNavPagesVPos"));
    const int columns = s.integer(styleKey("MainPage", "col"));
    const int rows = s.integer(styleKey("MainPage", "row"));
    const bool descriptions = s.flag(styleKey("MainPage", "withcap"));
    const int descriptionPlace = s.integer(styleKey("MainPage", "TPPositionShortDes"));
    const bool extra = p == 0 && s.flag(styleKey("Extra", "add")) && !m_project.extraLines.isEmpty();
    const int extraPlace = s.integer(styleKey("Extra", "rbPosExtra"));
    const int pictures = pictureCount();

    QStringList page = pageHead();
    page << (p == 0 ? QStringLiteral("<title>") + title + QStringLiteral("</title>")
                    : QStringLiteral("<title>") + title + QStringLiteral(" #") + QString::number(p + 1) +
                          QStringLiteral("</title>"));
    page << QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"maincss.css\">") << QStringLiteral("</head>")
         << QStringLiteral("<body class=\"bodyTP\">");
    if (navigation == 1 && (barPlace == 0 || barPlace == 2))
        page << pageNavigationBar(p, n, QStringLiteral("navPagesB"));
    if (s.flag(styleKey("MainPage", "TPAddTitle"))) {
        page << (p == 0 ? QStringLiteral("<div class=\"titleTP\">") + title + QStringLiteral("</div><br>")
                        : QStringLiteral("<div class=\"titleTP\">") + title + u' ' + QString::number(p + 1) +
                              QStringLiteral(" # ") + QString::number(n) + QStringLiteral("</div><br>"));
    }
    if (extra && extraPlace == 0)
        page << extraDataBlock();
    page << QStringLiteral("<table align=\"center\" summary=\"\">") << QStringLiteral(" <tbody>");

    const QString cellClass = s.flag(styleKey("MainPage", "UsebgimTC")) ? QStringLiteral("   <td class=\"tdThumbIm\">")
                                                                      : QStringLiteral("   <td class=\"tdThumb\">");
    int picture = first;
    int described = first;
    const auto descriptionRow = [&] {
        page << QStringLiteral("  <tr>");
        for (int column = 0; column < columns && described < pictures; ++column, ++described)
            page << QStringLiteral("   <td class=\"shortTP\">") +
                        descriptionText(described, shortDescription(described)) + QStringLiteral("</td>");
        page << QStringLiteral("  </tr>");
    };
    for (int row = 0; row < rows; ++row) {
        if (descriptions && descriptionPlace == 1)
            descriptionRow();
        page << QStringLiteral("  <tr>");
        for (int column = 0; column < columns && picture < pictures; ++column, ++picture) {
            page << cellClass + thumbnailCell(picture) + QStringLiteral("</td>");
            if (writePhoto)
                writePhoto(picture);
        }
        page << QStringLiteral("  </tr>");
        if (descriptions && descriptionPlace == 0)
            descriptionRow();
        if (picture >= pictures)
            break;
    }

    page << QStringLiteral(" </tbody>") << QStringLiteral("</table>");
    if (barPlace == 1 || barPlace == 2)
        page << pageNavigationBar(p, n, QStringLiteral("navPagesT"));
    if (s.flag(styleKey("Common", "useCR")))
        page << QStringLiteral("<!-- begin copyright -->") << QStringLiteral("<p>")
             << EncodeMarkup(s.text(styleKey("MainPage", "copyr"))) << QStringLiteral("</p>")
             << QStringLiteral("<!-- end copyright -->");
    if (extra && extraPlace == 1)
        page << extraDataBlock();
    page << FooterLine() << QStringLiteral("</body>") << QStringLiteral("</html>");
    return page;
}

}
