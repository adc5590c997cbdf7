#pragma once

#include "core/StyleRegistry.h"
#include "site/AlbumAddress.h"
#include "site/AlbumDownloads.h"
#include "site/NavigationButtons.h"
#include "site/PagePieces.h"
#include "site/ThumbnailSizes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Builds the text of every file of the album site from the open project: the stylesheet, the
// thumbnail index pages, the photo pages, the frameset and its menu page. Building is free of side
// effects except where a writer is handed in for the photo pages a page places.
namespace kelmo {

class AlbumProject;

// The stylesheet's lines, and the reason when a rule could not be built (the lines then hold the
// rules before it).
struct StylesheetText {
    QStringList lines;
    QString error;
};

class PageGenerator {
public:
    // Called for each picture as its thumbnail cell is placed; writes that picture's photo page.
    using PhotoPageWriter = std::function<void(int picture)>;

    PageGenerator(const AlbumProject &project, const ThumbnailSizes &thumbnails, const SiteSettings &settings);
    // The generator keeps the sizes by reference: a temporary would be gone before the pages are made.
    PageGenerator(const AlbumProject &, ThumbnailSizes &&, const SiteSettings &) = delete;

    int pictureCount() const;
    QString urlName(const QString &fileName) const { return UrlEncodedName(fileName, m_settings.urlEncode); }
    QStringList pageHead() const;

    StylesheetText stylesheet() const;

    // The index page name split at its dots: base before the first, extension up to the second.
    bool hasIndexExtension() const;
    QString indexPageName(int page) const;
    QStringList indexPage(int page, int firstPicture, int pageCount, const PhotoPageWriter &writePhoto = {}) const;
    QString pageNavigationBar(int page, int pageCount, const QString &className) const;
    // A lazy thumbnail is loaded only when it comes near the screen.
    QString thumbnailCell(int picture, bool lazy = false) const;

    QStringList photoPage(int picture, int indexPage) const;
    // position 0 is the bar above the photo, 1 the one below.
    QString photoNavigationBar(int picture, int indexPage, int position) const;
    QString thumbnailStrip(int picture) const;

    bool isFramed() const;
    int menuWidth() const;
    // The own first page's name as the pages use it: the file name of "ohtmlf", or "[none]".
    QString ownPageName() const { return m_ownPageName; }
    void setOwnPageName(const QString &name) { m_ownPageName = name; }
    // The downloads' records as they are now, after a run wrote its downloads.
    void readDownloads() { m_downloads = MadeDownloads(m_project); }
    QStringList frameset() const;
    QStringList menuPage(const PhotoPageWriter &writePhoto = {}) const;

    // The sitemap of the album pages named (index pages or the frameset) and every photo page;
    // empty without a usable album address.
    QStringList sitemap(const QStringList &albumPages) const;
    // The photo viewer goes with the pages while it is on and the album is not framed.
    bool viewerPages() const;
    // The album's pictures for the viewer, as the script "window.kelmoAlbum = {...};".
    QString albumListScript() const;

private:
    // The Screens switches.
    bool phonePages() const;
    // Index pages without layout tables, and drawn navigation buttons; framed albums keep theirs.
    bool responsivePages() const;
    bool keyboardPages() const;
    bool accessibleText() const;
    QString language() const;
    QString footerLine() const;
    // The alternative text of a picture's images, for its attribute.
    QString pictureAltText(int picture) const;
    // A description as plain text for an attribute (see descriptionIsName).
    QString plainAttribute(int picture, const QString &description) const;
    // With an album address, the head lines that name the page at path (URL-encoded, from the album
    // folder) and what a link to it shows: its title and description (attribute-encoded) and the
    // web image of picture (none below 0).
    QStringList sharingLines(const QString &path, const QString &title, const QString &description, int picture) const;
    QString photoPagePath(int picture) const;
    // The long description as the photo page shows it; empty where the page shows none.
    QString shownLongDescription(int picture) const;
    // A photo page's description for its shared link; the album's title where it has none.
    QString sharedDescription(int picture, const QString &description) const;
    // With phone pages, a copy of the short description inside the thumbnail cell, shown in place
    // of the description row where the thumbnail rows wrap.
    QString cellCaption(int picture, bool descriptions) const;
    // The width below which the index pages' thumbnail rows and the photo pages' strip no longer
    // fit and wrap or shrink.
    int indexTableWidth() const;
    int stripWidth() const;
    QStringList phoneRules() const;
    // The index page a photo page's home link goes to, from the photo page.
    QString photoIndexLink(int indexPage) const;
    // The head links and the script that let the keys move between photo pages.
    QStringList keyboardLines(int picture, int indexPage) const;
    // As the pages show it (see the definition).
    QString shortDescription(int picture) const;
    // A description as element text and as attribute value (see descriptionIsName).
    QString descriptionText(int picture, const QString &description) const;
    QString descriptionAttribute(int picture, const QString &description) const;
    bool descriptionIsName(int picture, const QString &description) const;
    QString thumbnailName(int picture) const;
    // " srcset" naming the file at twice the size beside picture's thumbnail or web image (folder is
    // the link's path to it) when the album serves high-density screens and it has one; else empty.
    QString thumbnailSet(const QString &folder, int picture) const;
    QString webImageSet(int picture) const;
    NavigationButtons buttons() const;
    // Index page number (counted from 1) as file name, and as a link to it.
    QString indexFileName(int number) const;
    QString indexLink(int number) const;
    QString firstIndexLink() const;
    // The index navigation bar's parts in each of its styles.
    QString textPageBar(int page, int pageCount) const;
    QString buttonPageBar(int page, int pageCount) const;
    QString bothPageBar(int page, int pageCount) const;
    QString pageBarButton(ButtonKind kind, StyleKey label, bool enabled = true, const char *close = "\">") const;
    // The thumbnails of one index page from first on, as the classic table or the responsive grid.
    QStringList thumbnailTable(int first, const PhotoPageWriter &writePhoto) const;
    QStringList thumbnailGrid(int first, const PhotoPageWriter &writePhoto) const;
    // The extra code, each line through EncodeMarkup, between its markers (see the definition).
    QStringList extraDataBlock(bool inMenu) const;
    // The copyright text as a paragraph between markers; photo pages write the paragraph on one line.
    QStringList copyrightBlock(bool paragraphOnOneLine) const;
    // One picture of the album's list, a JSON object.
    QString viewerItem(int picture) const;
    // The viewer's stylesheets for the head and its scripts for the end of the body; up is the
    // path from the page to the album folder. The index pages (up empty) carry the album's list
    // inline; the photo pages load it from kelmo-album.js.
    QStringList viewerLinks(const QString &up) const;
    QStringList viewerScripts(const QString &up) const;

    const AlbumProject &m_project;
    const ThumbnailSizes &m_thumbnails;
    SiteSettings m_settings;
    QString m_indexBase;
    QString m_indexExtension;
    QString m_ownPageName;
    // Only while the album serves high-density screens.
    std::optional<MadeDoubles> m_doubles;
    MadeDownloads m_downloads;
    std::optional<AlbumAddress> m_address;
};

}
