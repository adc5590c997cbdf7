#pragma once

#include "core/AlbumProject.h"
#include "site/PageGenerator.h"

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

    void set(kelmo::StyleKey key, const QString &value) { project.style.setText(key, value); }
    void set(kelmo::StyleKey key, int value) { project.style.setInteger(key, value); }

    kelmo::PageGenerator generator() const { return kelmo::PageGenerator(project, thumbnails, settings); }
};
