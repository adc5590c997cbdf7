#pragma once

#include "imaging/Bitmap.h"

// The effect preview: what a picture's thumbnail will look like with the project's effect, and
// going back to the effect last saved when the preview is closed without applying it.
namespace kelmo {

class AlbumProject;

// The picture resampled to the preview size with Lanczos3, compressed and decoded again at the
// thumbnail quality (as JPEG 2000 when the project writes those), then given the effect. The
// effect comes after the compression here, while real thumbnails are compressed after it. A
// picture that cannot be read gives an empty bitmap, shown as an empty preview.
imaging::Bitmap PreviewEffectImage(const AlbumProject &project, int index, imaging::Size previewSize);

// Effect and amount as the project file on disk holds them; the project is then not modified.
void RestoreSavedEffect(AlbumProject &project);

}
