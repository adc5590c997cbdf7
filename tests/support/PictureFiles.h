#pragma once

#include "core/AlbumProject.h"
#include "imaging/Bitmap.h"

#include <QString>

// Writes a gradient picture, so resampling has something to do: JPEG, or PPM when the name ends
// in ".ppm".
void writePicture(const QString &path, int width, int height);
// An album in folder (thumbnails in "thumbs/", web images in "images/", both made) with
// 110-pixel "th_" thumbnails and web images of at most 800 pixels, only greater ones resized.
void setUpAlbum(kelmo::AlbumProject &project, const QString &folder);
// The real size of a picture file.
kelmo::imaging::Size sizeOf(const QString &path);
// The project as a later run loads it from its file.
kelmo::AlbumProject reloadProject(const QString &projectFile, const QString &dataFolder);
