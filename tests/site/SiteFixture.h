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
        set("Options", "aMap", folder);
        set("Options", "tMap", folder + QStringLiteral("thumbs/"));
        set("Options", "iMap", folder + QStringLiteral("images/"));
        // As a project file from before the Screens switches reads: the classic pages.
        for (const std::string_view screen : {"phone", "keyboard", "accessible"})
            set("Screens", screen, 0);
        for (int i = 0; i < pictures; ++i)
            addPicture(QStringLiteral("pic%1.jpg").arg(i), QStringLiteral("short %1").arg(i), QSize(120, 90));
    }

    void addPicture(const QString &name, const QString &shortText, QSize thumbnail, const QString &longText = {})
    {
        kelmo::ImageEntry image = project.entryFor(QStringLiteral("/originals/") + name);
        const int index = int(project.images.size());
        image.webImageName = name;
        image.descriptorLine =
            kelmo::DescriptionRecord::compose(index, shortText, longText, QStringLiteral("800"), QStringLiteral("600"));
        image.exifText = QStringLiteral("No EXIF Data available");
        project.images.push_back(image);
        thumbnails.sizes.push_back(thumbnail);
        thumbnails.maxWidth = std::max(thumbnails.maxWidth, thumbnail.width());
        thumbnails.maxHeight = std::max(thumbnails.maxHeight, thumbnail.height());
    }

    void set(std::string_view section, std::string_view key, const QString &value)
    {
        project.style.setText(keyOf(section, key), value);
    }
    void set(std::string_view section, std::string_view key, int value) { project.style.setInteger(keyOf(section, key), value); }

    kelmo::PageGenerator generator() const { return kelmo::PageGenerator(project, thumbnails, settings); }

private:
    static kelmo::StyleKey keyOf(std::string_view section, std::string_view key)
    {
        const auto found = kelmo::FindStyleKey(QString::fromUtf8(section.data(), qsizetype(section.size())),
                                               QString::fromUtf8(key.data(), qsizetype(key.size())));
        EXPECT_TRUE(found.has_value()) << section << "/" << key;
        return found.value_or(kelmo::StyleKey{0});
    }
};
