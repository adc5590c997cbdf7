#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace kelmo::imaging {

// EXIF values of one picture file, as text the description commands insert. All strings are UTF-8.
struct ExifFields {
    bool hasExif = false;
    std::string photoDate; // "YYYY:MM:DD HH:MM:SS" as the camera wrote it
    std::string make;
    std::string model;
    std::string makerNote; // printable characters of the maker note only
    std::string userComment; // without its 8-byte character-code prefix, trimmed
    std::string jpegComment;
    // The caption a photo manager wrote: XMP dc:title / dc:description, else IPTC Headline /
    // Caption-Abstract; on one line.
    std::string title;
    std::string description;
};

// The picture's EXIF text, lines joined by "<br>": "No EXIF Data available" without EXIF data;
// "File Name: ...<br>Exif Error: ..." when the reader fails; else the summary lines, or with
// extended the reader's listing of every standard tag, each line "<br>" + name + " = " + value.
// Never throws; files of kinds the reader does not know have no EXIF data. withoutGps leaves the
// GPS tags out of the listing (the summary has none).
std::string ReadExifText(const std::filesystem::path &path, bool extended, bool withoutGps = false);
// The same from the file's bytes already read; path only names the file and gives its date.
std::string ReadExifText(const std::filesystem::path &path, std::span<const std::uint8_t> bytes, bool extended,
                         bool withoutGps = false);

// The EXIF values used to fill descriptions; empty strings where the file has none or the reader fails.
ExifFields ReadExifFields(const std::filesystem::path &path);

// The EXIF orientation (1..8) of a picture file's bytes; 1 when it has none, an unknown value or
// data the reader cannot take.
int ReadOrientation(std::span<const std::uint8_t> bytes);

} // namespace kelmo::imaging
