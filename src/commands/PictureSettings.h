#pragma once

#include "core/StyleRegistry.h"
#include "imaging/PictureJobs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace kelmo {

class AlbumProject;

// The project's settings for its thumbnails and web images, as the imaging layer takes them, and
// the digests recorded with each file made by them.
class PictureSettings {
public:
    explicit PictureSettings(const AlbumProject &project);

    imaging::ThumbnailSettings thumbnail() const;
    imaging::WebImageSettings webImage() const;
    // A thumbnail made together with its web image comes from a decode at the web image's scale.
    QByteArray thumbnailDigest(bool withWebImage) const;
    QByteArray webImageDigest() const;

    bool photoSize() const;
    bool doubles() const;
    bool upright() const;
    bool jpeg2000() const;
    QString thumbnailsFolder() const;
    QString imagesFolder() const;

private:
    // The keys of the switches given that are on, for the digests.
    QStringList switchesOn(std::initializer_list<StyleKey> keys) const;
    // The switches that shape every thumbnail and web image, with what makes the doubles.
    QStringList pictureSwitches() const;

    const AlbumProject &m_project;
};

}
