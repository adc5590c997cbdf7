#pragma once

#include "publish/CollectFile.h"
#include "site/PagePieces.h"

#include <QString>
#include <QStringList>

// The collector page: one page linking several albums by their first thumbnail and their name.
namespace kelmo {

class StyleSettings;

// What the open project and the preferences give the page.
struct CollectorSiteValues {
    int columns = 4;
    bool copyrightOnAllPages = true;
    QString copyright;
    bool footerWithoutLink = false;
    SiteSettings site;

    static CollectorSiteValues from(const StyleSettings &project, const SiteSettings &site);
};

// The folder label's parts: the root counts as an empty first part ("/srv/www/col" has four); a
// trailing separator adds none.
int CollectorPathParts(const QString &folderLabel);

// The page's lines; each album's thumbnail and first page are read from its project file, the
// projects folder + its project name.
QStringList CollectorPageLines(const Collection &collection, const CollectorSiteValues &values, const QString &projectsFolder);

// The page's place: the collector folder (the label's folder) and the page name.
QString CollectorPagePath(const Collection &collection);

// Writes the page at CollectorPagePath. The page name must pass CollectorPageNameRefusal; an
// existing file is replaced only when it is a collector page Kelmo wrote, never an album's page.
FileResult WriteCollectorPage(const Collection &collection, const CollectorSiteValues &values, const QString &projectsFolder);

}
