#pragma once

#include "core/StyleRegistry.h"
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
    QStringList frameset() const;
    QStringList menuPage(const PhotoPageWriter &writePhoto = {}) const;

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

    const AlbumProject &m_project;
    const ThumbnailSizes &m_thumbnails;
    SiteSettings m_settings;
    QString m_indexBase;
    QString m_indexExtension;
    QString m_ownPageName;
    // Only while the album serves high-density screens.
    std::optional<MadeDoubles> m_doubles;
};

}
