/*
 * Builds each photo page of the album as a list of lines: the head with optional sharing and
 * keyboard links, the title, the thumbnail strip, the navigation bars, the web image, a download
 * link, the long description, the EXIF block and the footer. photoPage sets that order and calls
 * the helpers here, which read the project's style settings and picture list through
 * PageGenerator. Photo pages are named "foto<i>.html" and sit one folder below the index pages, so
 * links to shared files and back to the index start with "../". Picture indexes and index page
 * numbers are zero-based throughout.
 */
#include "site/PageGenerator.h"

#include "core/AlbumProject.h"

namespace kelmo {

namespace {

// The EXIF text a picture carries when none was read; a picture holding exactly this text gets no
// EXIF block.
const QString kNoExif = QStringLiteral("No EXIF Data available");

// Picture 0 gives "foto0.html", with no padding; every link between photo pages is built from this
// function, so a change here renames all of them at once.
QString photoPageName(int picture)
{
    return QStringLiteral("foto") + QString::number(picture) + QStringLiteral(".html");
}

QString photoLink(int picture, const QString &content)
{
    return QStringLiteral("<a href=\"") + photoPageName(picture) + QStringLiteral("\">") + content + QStringLiteral("</a>");
}

QString headLink(const char *rel, const QString &href)
{
    return QStringLiteral("<link rel=\"") + QLatin1String(rel) + QStringLiteral("\" href=\"") + href + QStringLiteral("\">");
}

QString buttonImage(const QString &image, const QString &label)
{
    // The label goes through AttributeValue, so only its double quotes are escaped; an empty label
    // gives an empty alt.
    return QStringLiteral("<img src=\"../") + image + QStringLiteral("\" border=\"0\" alt=\"") + AttributeValue(label) +
        QStringLiteral("\">");
}

QString spaced(const QString &label)
{
    // Text links are padded with non-breaking spaces so that neighbouring captions do not run
    // together.
    return QStringLiteral("&nbsp;") + label + QStringLiteral("&nbsp;");
}

// The EXIF text comes from the picture file, so each of its lines is escaped; only the line breaks
// the reader put in stay markup. withoutGps drops the listing's GPS lines, which a text read
// before the switch was on still holds.
QString escapedExif(const QString &text, bool withoutGps)
{
    // Splitting on the reader's "<br>" before escaping keeps those breaks as markup, while any
    // other "<" or "&" in a line shows as text.
    QStringList lines = text.split(QStringLiteral("<br>"));
    if (withoutGps)
        lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("GPS")); });
    for (QString &line : lines)
        line = EncodeText(line);
    return lines.join(QStringLiteral("<br>"));
}

}

// An empty result means no long description block; photoPage also uses it to choose what a shared
// link describes. The EXIF-instead switch hides the text even when long descriptions are on.
QString PageGenerator::shownLongDescription(int picture) const
{
    const StyleSettings &s = m_project.style;
    if (!s.flag(keys::addLongDescriptions) || s.flag(keys::exifInsteadOfLongDescription))
        return {};
    return m_project.images[std::size_t(picture)].descriptions.heldLongDescription();
}

// i is the picture, p the index page that lists it, and position is 0 for the bar above the
// picture and anything else for the one below. Captions are encoded for markup, while drawn
// buttons get the caption text as typed.
QString PageGenerator::photoNavigationBar(int i, int p, int position) const
{
    const StyleSettings &s = m_project.style;
    const bool images = s.flag(keys::navigationButtons);
    const QString first = EncodeMarkup(s.text(keys::firstCaption));
    const QString previous = EncodeMarkup(s.text(keys::previousCaption));
    const QString next = EncodeMarkup(s.text(keys::nextCaption));
    const QString last = EncodeMarkup(s.text(keys::lastCaption));
    const QString home = EncodeMarkup(s.text(keys::indexCaption));
    const NavigationButtons b = buttons();
    const int lastPicture = pictureCount() - 1;
    // Responsive pages draw the buttons, labelled by the captions as the author wrote them.
    const bool drawn = responsivePages();
    const auto button = [&](ButtonKind kind, const QString &label, bool enabled, const QString &image) {
        return drawn ? SvgButton(kind, label, enabled) : image;
    };

    // Four class names, image or text bar by top (T) or bottom (B), so the stylesheet can style
    // each one apart.
    QString bar = QStringLiteral("<div class=\"") +
        QLatin1String(images ? (position == 0 ? "navIMGT" : "navIMGB") : (position == 0 ? "navTextT" : "navTextB")) +
        QStringLiteral("\">");
    // At the first picture the first button is shown disabled, unlinked and with an empty alt; in
    // text mode the caption stands unlinked.
    if (i > 0)
        bar += photoLink(
            0, images ? button(ButtonKind::First, s.text(keys::firstCaption), true, buttonImage(b.first, first)) : spaced(first));
    else
        bar += images ? button(ButtonKind::First, s.text(keys::firstCaption), false, buttonImage(b.firstdis, QString()))
                      : spaced(first);
    if (i > 0)
        bar += photoLink(i - 1,
                         images ? button(ButtonKind::Previous, s.text(keys::previousCaption), true,
                                         QStringLiteral("<img src=\"../") + b.previous +
                                             QStringLiteral("\" border = \"0\" alt = \" ") + AttributeValue(previous) +
                                             QStringLiteral("\">"))
                                : spaced(previous));
    // Next and last need a following picture; on the last picture only a disabled last button
    // remains.
    if (i < lastPicture) {
        bar += photoLink(
            i + 1, images ? button(ButtonKind::Next, s.text(keys::nextCaption), true, buttonImage(b.next, next)) : spaced(next));
        bar += photoLink(lastPicture,
                         images ? button(ButtonKind::Last, s.text(keys::lastCaption), true, buttonImage(b.last, last))
                                : spaced(last));
    } else {
        bar +=
            images ? button(ButtonKind::Last, s.text(keys::lastCaption), false, buttonImage(b.lastdis, QString())) : spaced(last);
    }
    // A framed album shows its index in another frame, so the bar then carries no index link.
    if (!isFramed()) {
        const QString indexPage = photoIndexLink(p);
        // Index pages after the first add their one-based number to the button label: p 1 gives "
        // 2", the second index page. Text mode shows the caption alone.
        const QString number = p > 0 ? u' ' + QString::number(p + 1) : QString();
        const QString content = images
            ? button(ButtonKind::Home, s.text(keys::indexCaption) + number, true, buttonImage(b.home, home + number))
            : spaced(home);
        bar += QStringLiteral("<a href=\"../") + indexPage + QStringLiteral("\">") + content + QStringLiteral("</a><br><br>");
    }
    return bar + QStringLiteral("</div>");
}

// Page 0 uses the first index page's own name; p 2 asks indexLink for page 3.
QString PageGenerator::photoIndexLink(int p) const
{
    return p > 0 ? indexLink(p + 1) : firstIndexLink();
}

// The rel names are the ones the key script follows; first and prev appear only when an earlier
// picture exists, next and last only when a later one does.
QStringList PageGenerator::keyboardLines(int i, int p) const
{
    const int lastPicture = pictureCount() - 1;
    QStringList lines;
    if (i > 0)
        lines << headLink("first", photoPageName(0)) << headLink("prev", photoPageName(i - 1));
    if (i < lastPicture)
        lines << headLink("next", photoPageName(i + 1)) << headLink("last", photoPageName(lastPicture));
    // A framed photo page has no index page to go back to.
    if (!isFramed())
        lines << headLink("index", QStringLiteral("../") + photoIndexLink(p));
    return lines << KeyNavigationScript();
}

// Five cells centred on picture i, wrapping round either end of the album.
QString PageGenerator::thumbnailStrip(int i) const
{
    const StyleSettings &s = m_project.style;
    const int count = pictureCount();
    const QString previous = AttributeValue(s.text(keys::previousCaption));
    const QString next = AttributeValue(s.text(keys::nextCaption));
    QString strip = phonePages() ? QStringLiteral("<div><table align=\"center\" summary=\"\" class=\"strip\"><tr>")
                                 : QStringLiteral("<div><table align=\"center\" summary=\"\"><tr>");
    for (int offset = -2; offset <= 2; ++offset) {
        // The double modulo keeps negative offsets in range: with 5 pictures and i 0, offset -2
        // gives (-2 % 5 + 5) % 5 = 3. With fewer than five pictures some repeat; with two, i 0
        // shows 0, 1, 0, 1, 0.
        const int j = ((i + offset) % count + count) % count;
        const QSize size = m_thumbnails.sizeOf(j);
        const QString image = QStringLiteral("<img src=\"../thumbs/") + thumbnailName(j) + QStringLiteral("\"") +
            thumbnailSet(QStringLiteral("../thumbs/"), j) + QStringLiteral(" border=\"0\" width=\"") +
            QString::number(size.width()) + QStringLiteral("\" height=\"") + QString::number(size.height()) +
            QStringLiteral("\" alt=\"");
        strip += QStringLiteral("<td class=\"tdThumbNav\">");
        // With accessible text every cell carries its picture's own alt text; otherwise the centre
        // cell is labelled "active" and the others by the previous or next caption for their side.
        // The centre cell is never a link.
        if (accessibleText())
            strip += offset == 0 ? image + pictureAltText(j) + QStringLiteral("\">")
                                 : photoLink(j, image + pictureAltText(j) + QStringLiteral("\">"));
        else if (offset == 0)
            strip += image + QStringLiteral("active\">");
        else
            strip += photoLink(j, image + (offset < 0 ? previous : next) + QStringLiteral("\">"));
        strip += QStringLiteral("</td>");
    }
    return strip + QStringLiteral("</tr></table></div><br>");
}

// Returns the whole page, one entry per line, in the order it appears; i is the picture and p the
// index page listing it.
QStringList PageGenerator::photoPage(int i, int p) const
{
    const StyleSettings &s = m_project.style;
    const ImageEntry &image = m_project.images[std::size_t(i)];
    const QString shortText = shortDescription(i);
    const bool framed = isFramed();
    // The thumbnail strip is never placed on framed pages.
    const bool strip = !framed && s.flag(keys::thumbnailStrip);
    const auto stripPlace = s.choice<StripPlace>(keys::thumbnailStripPlace);
    // Framed albums get navigation bars only when menu navigation is also on.
    const bool bars = s.flag(keys::addNavigation) && (!framed || s.flag(keys::menuNavigation));
    const auto barPlace = s.choice<VerticalPlace>(keys::navigationPlace);

    const QString pageTitle = EncodeText(shortText);
    const QString longText = shownLongDescription(i);
    const bool showsLongText = !longText.isEmpty();
    QStringList page = pageHead();
    page << QStringLiteral("<title>") + pageTitle + QStringLiteral("</title>");
    // A shared link tells no more than the page does.
    if (m_address)
        page << sharingLines(photoPagePath(i), pageTitle, sharedDescription(i, showsLongText ? longText : shortText), i);
    page << QStringLiteral("<link rel=stylesheet type=\"text/css\" href=\"../maincss.css\">");
    if (viewerPages())
        page << viewerLinks(QStringLiteral("../"));
    if (keyboardPages())
        page << keyboardLines(i, p);
    page << QStringLiteral("</head><body class=\"bodyPP\">");
    if (s.flag(keys::photoAddTitle)) {
        // A numbered title appends the one-based picture number to the caption: caption "Photo "
        // and picture 0 give "Photo 1".
        const QString title = s.flag(keys::photoTitleWithNumber) ? EncodeMarkup(s.text(keys::photoTitle)) + QString::number(i + 1)
                                                                 : descriptionText(i, shortText);
        page << QStringLiteral("<div class=\"titlePP\">") + title + QStringLiteral("</div><br>");
    }
    if (strip && stripPlace == StripPlace::Top)
        page << thumbnailStrip(i);
    if (bars && (barPlace == VerticalPlace::Top || barPlace == VerticalPlace::Both))
        page << photoNavigationBar(i, p, 0);

    // A copied original is already as sharp as it gets.
    const QString doubled = s.flag(keys::resizeImages) ? webImageSet(i) : QString();
    // The size fields are numbers the project file may hold anything in.
    QString picture = QStringLiteral("<img src=\"") + urlName(image.webImageName) + QStringLiteral("\"") + doubled +
        QStringLiteral(" width=\"") + EncodeText(m_project.webImageWidth(i)) + QStringLiteral("\" height=\"") +
        EncodeText(m_project.webImageHeight(i)) + QStringLiteral("\" border=\"0\"");
    // data-pic carries the zero-based picture index for the viewer markup added by viewerLinks and
    // viewerScripts.
    if (viewerPages())
        picture += QStringLiteral(" data-pic=\"") + QString::number(i) + u'"';
    // Without accessible text, the alt names the next caption because clicking the picture opens
    // the next page; the last picture then has no alt.
    if (accessibleText())
        picture += QStringLiteral(" alt=\"") + pictureAltText(i) + u'"';
    else if (i < pictureCount() - 1)
        picture += QStringLiteral(" alt=\"") + AttributeValue(s.text(keys::nextCaption)) + u'"';
    // Every picture but the last links to the following photo page.
    if (i < pictureCount() - 1)
        page << QStringLiteral("<div class=\"foto\">") + photoLink(i + 1, picture + u'>') + QStringLiteral("</div>");
    else
        page << QStringLiteral("<div class=\"foto\">") + picture + QStringLiteral("></div>");

    if (bars && (barPlace == VerticalPlace::Bottom || barPlace == VerticalPlace::Both))
        page << photoNavigationBar(i, p, 1);
    // A negative size from originalCopy means no downloadable copy. The name is URL-encoded
    // whatever the urlEncode setting says.
    if (const qint64 size = m_downloads.originalCopy(i); size >= 0)
        page << QStringLiteral("<p class=\"download\"><a href=\"") + QLatin1String(kDownloadCopiesFolder) + u'/' +
                UrlEncodedName(image.fileName, true) + QStringLiteral("\" download>Download the original</a> (") +
                DownloadSizeText(size) + QStringLiteral(")</p>");
    if (showsLongText)
        page << QStringLiteral("<!-- begin long description -->")
             << QStringLiteral("<div class=\"longPP\">") + descriptionText(i, longText) + QStringLiteral("</div>")
             << QStringLiteral("<!-- end long description -->");
    // The EXIF block needs the setting on and real EXIF text; stripGps drops GPS lines from texts
    // read before that switch.
    if (s.flag(keys::addExif) && image.exifText != kNoExif)
        page << QStringLiteral("<!-- begin EXIF data -->")
             << QStringLiteral("<div class=\"EXIFPP\">") + escapedExif(image.exifText, s.flag(keys::stripGps)) +
                QStringLiteral("</div>")
             << QStringLiteral("<!-- end EXIF data -->");
    if (strip && stripPlace == StripPlace::Bottom)
        page << thumbnailStrip(i);
    if (s.flag(keys::copyrightOnAllPages))
        page << copyrightBlock(true);
    page << footerLine();
    if (viewerPages())
        page << viewerScripts(QStringLiteral("../"));
    page << QStringLiteral("</body></html>");
    return page;
}

}
