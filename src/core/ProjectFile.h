#pragma once

#include "core/AlbumProject.h"
#include "core/StyleSettings.h"

#include <QString>

#include <functional>

// Reading and writing project files (".dps"): every registry value, the pictures with their
// descriptions, EXIF texts and web-image names, and the extra HTML code.
namespace kelmo {

class Prompts;

struct LoadResult {
    // A project with at least one picture was loaded.
    bool loaded = false;
    // The theme file the project names, to be applied over its values; empty for none.
    QString themeFile;
    // The file predates stored web-image names: web images and pages must be made again.
    bool webImagesOutdated = false;
    // Pictures dropped because their original files are gone.
    int droppedPictures = 0;
};

// Replaces the open project with the file's. A modified project with pictures is offered for saving
// first ("Save changes to current project"; Yes runs saveChanges). Messages go through prompts.
LoadResult LoadProject(AlbumProject &project, const QString &path, const ValueRules &rules, Prompts &prompts,
                       const std::function<void()> &saveChanges = {});

struct WriteResult {
    bool ok = false;
    // "Cannot save project", the path and the reason, when not ok.
    QString message;
};

// Writes the project to path in one atomic store, keeping the keys of other sections the file
// holds. Success leaves the project (path, not modified); failure leaves the file as it was and the
// project modified.
WriteResult WriteProject(AlbumProject &project, const QString &path);

// The extra code of a project whose file holds none (its count is below 1). A project being set
// up starts with it, since its file cannot hold an empty extra code: so its first pages are the
// pages it gets after every load.
QStringList DefaultExtraLines();

// Entries of the navigation button set list: the data folder's "next*.gif" files.
int NavigationSetCount(const QString &dataFolder);

}
