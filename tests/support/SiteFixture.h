#pragma once

#include "core/AlbumProject.h"
#include "site/PageGenerator.h"

#include "TestSupport.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

#include <string_view>

// Projects built in memory for the page tests: pictures with descriptions, web image names and
// thumbnail sizes, and the style values each case sets.
struct SiteFixture {
    kelmo::AlbumProject project;
    kelmo::ThumbnailSizes thumbnails;
    kelmo::SiteSettings settings;

    // Pictures named pic0.jpg ... with thumbnails th_pic0.jpg of 120 × 90 and short texts "short i".
    explicit SiteFixture(int pictures = 0, const QString &folder = QStringLiteral("/album/"))
    {
        set(kelmo::keys::albumFolder, folder);
        set(kelmo::keys::thumbnailsFolder, folder + QStringLiteral("thumbs/"));
        set(kelmo::keys::imagesFolder, folder + QStringLiteral("images/"));
        // As a project file from before the Screens switches reads: the classic pages.
        for (const kelmo::StyleKey screen :
             {kelmo::keys::phoneLayout, kelmo::keys::keyboardNavigation, kelmo::keys::accessibleText})
            set(screen, 0);
        for (int i = 0; i < kelmo::kStyleKeyCount; ++i) {
            if (const kelmo::StyleKeyInfo &info = kelmo::kStyleKeys[i]; info.writtenWhenSet && info.isNumber())
                set(kelmo::StyleKey{i}, info.number);
        }
        for (int i = 0; i < pictures; ++i)
            addPicture(QStringLiteral("pic%1.jpg").arg(i), QStringLiteral("short %1").arg(i), QSize(120, 90));
    }

    void addPicture(const QString &name, const QString &shortText, QSize thumbnail, const QString &longText = {})
    {
        kelmo::ImageEntry image = project.entryFor(QStringLiteral("/originals/") + name);
        const int index = int(project.images.size());
        image.webImageName = name;
        image.descriptions = kelmo::PictureDescriptions(index, shortText, longText, QStringLiteral("800"), QStringLiteral("600"));
        image.exifText = QStringLiteral("No EXIF Data available");
        project.images.push_back(image);
        thumbnails.sizes.push_back(thumbnail);
        thumbnails.maxWidth = std::max(thumbnails.maxWidth, thumbnail.width());
        thumbnails.maxHeight = std::max(thumbnails.maxHeight, thumbnail.height());
    }

    // Pictures of the given names whose files are small placeholders (the originals in the folder
    // originals), on plain pages: "index.html" as the first page, 4 × 3 thumbnails, no background
    // images, the first button set; the project is album/project.dps, unsaved.
    void placeOnDisk(const QStringList &names, const QString &originals)
    {
        const QString album = project.style.text(kelmo::keys::albumFolder);
        for (const QString &name : names) {
            addPicture(name, QStringLiteral("short ") + name, QSize(120, 90));
            kelmo::ImageEntry &image = project.images.back();
            image.originalPath = originals + name;
            writeBytes(image.originalPath, "original");
            writeBytes(image.thumbnailPath, "thumbnail");
            writeBytes(album + QStringLiteral("images/") + name, "web image");
        }
        set(kelmo::keys::indexFileName, QStringLiteral("index.html"));
        set(kelmo::keys::indexIsFirstPage, 1);
        set(kelmo::keys::indexColumns, 4);
        set(kelmo::keys::indexRows, 3);
        set(kelmo::keys::indexUseBackgroundImage, 0);
        set(kelmo::keys::cellUseBackgroundImage, 0);
        set(kelmo::keys::photoUseBackgroundImage, 0);
        set(kelmo::keys::navigationButtonSet, 0);
        set(kelmo::keys::ownPageFile, QStringLiteral("[none]"));
        project.state.set(album + QStringLiteral("project.dps"), false);
    }

    void set(kelmo::StyleKey key, const QString &value) { project.style.setText(key, value); }
    void set(kelmo::StyleKey key, int value) { project.style.setInteger(key, value); }
    template <typename Choice> void set(kelmo::ChoiceKey<std::type_identity_t<Choice>> key, Choice value)
    {
        setChoice(project.style, key, value);
    }

    kelmo::PageGenerator generator() const { return kelmo::PageGenerator(project, thumbnails, settings); }
};
