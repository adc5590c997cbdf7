#pragma once

#include <filesystem>
#include <vector>

namespace kelmo::imaging::test {

// Small camera-like JPEGs for the tests that read every sample: good ones tagged by Exiv2 as
// cameras tag them ("camera.jpg": a Canon EOS 40D, 96 x 64, 1/160 s, with a JPEG comment;
// "gps.jpg"; "orientation_portrait_6.jpg" and "orientation_landscape_3.jpg", stored wide;
// "xmp_no_exif.jpg"), ones whose EXIF block is broken the ways real files' are (names starting
// "broken_exif_"), and "corrupted.jpg", whose picture data is cut short. Written into folder;
// their paths are returned, then those of the JPEGs in the folder the KELMO_PHOTOS_DIR build
// option names, if any.
std::vector<std::filesystem::path> MakeSamplePhotos(const std::filesystem::path &folder);

}
