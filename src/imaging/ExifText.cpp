/*
 * Turns the metadata Exiv2 reads from a picture file, or from its bytes, into display text and
 * into fields for descriptions. ExifReader opens the image once and answers lookups by key,
 * passing values through CleanText and Trimmed so odd camera bytes come out as UTF-8. Summary
 * builds a set of labelled lines, and Listing builds one line per tag outside the maker-note
 * groups. ExifTextOf runs both ReadExifText overloads and turns each failure into text, while
 * ReadExifFields and ReadOrientation fall back to empty values or 1.
 */
#include "ExifText.h"

#include "Exiv2Setup.h"
#include "FileIO.h"

#include <exiv2/exiv2.hpp>
#include <memory>

#include <chrono>
#include <ctime>
#include <optional>
#include <span>
#include <vector>

namespace kelmo::imaging {
namespace {

namespace fs = std::filesystem;

// Returned both for a file without EXIF data and for a file of a kind the reader does not know.
constexpr const char *kNoExif = "No EXIF Data available";
// Counted in bytes, not characters.
constexpr std::size_t kLongestValue = 200;

bool ContinuationByte(unsigned char c)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (c & 0xC0) == 0x80;
}

// Camera strings are mostly ASCII, sometimes Latin-1 or junk. Valid UTF-8 passes; other bytes are
// read as Latin-1; control characters become spaces, line breaks become "<br>", NULs end nothing.
std::string CleanText(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        const auto c = static_cast<unsigned char>(raw[i]);
        // The length a lead byte announces: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3,
        // 11110xxx gives 4, and anything else, such as a stray continuation byte, gives 0. For
        // example, 0xC3 >> 5 is 6, so 2.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text counts as invalid.
        bool valid = length > 0 && i + length <= raw.size();
        for (int k = 1; valid && k < length; ++k)
            valid = ContinuationByte(static_cast<unsigned char>(raw[i + k]));
        // These ASCII cases are tested before validity, so they win over the single-byte
        // pass-through; CR and NUL are dropped, so CR LF gives one "<br>".
        if (c == '\n') {
            out += "<br>";
        } else if (c == 0 || c == '\r') {
        } else if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (valid) {
            out.append(raw.substr(i, length));
            i += length;
            continue;
        } else {
            // Only bytes of 0x80 and above reach here, re-encoded as two-byte UTF-8: 0xE9 gives
            // 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        ++i;
    }
    return out;
}

// Captions are shown on one line: their line breaks become spaces.
std::string OneLine(std::string raw)
{
    // Done before CleanText, so the breaks become spaces rather than "<br>".
    for (char &c : raw)
        if (c == '\n' || c == '\r')
            c = ' ';
    return CleanText(raw);
}

std::string Trimmed(std::string text)
{
    // Every byte up to the space, control characters and NUL included, counts as blank; UTF-8
    // bytes are all 0x80 or above and are never trimmed.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.back()))
        text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && blank(text[start]))
        ++start;
    return text.substr(start);
}

// Binary tags print as long lists of numbers; those are cut short to keep the text readable.
std::string Shortened(std::string text)
{
    if (text.size() <= kLongestValue)
        return text;
    std::size_t cut = kLongestValue;
    // Steps back onto a lead byte so the cut never splits a character; if byte 200 continues a
    // character starting at 199, the cut is 199.
    while (cut > 0 && ContinuationByte(static_cast<unsigned char>(text[cut])))
        --cut;
    return text.substr(0, cut) + "...";
}

class ExifReader {
public:
    explicit ExifReader(const fs::path &path)
    {
        // Exiv2 must be set up before the first call into it.
        PrepareExiv2();
        // The reason alone: the text may reach a page, the folders it names should not.
        if (const std::string reason = NotRegularFileReason(path); !reason.empty())
            throw ImageError(reason);
        image_.reset(Exiv2::ImageFactory::open(path.string(), false).release());
        // Loads the metadata that every lookup below reads; Exiv2 throws on a file it cannot
        // parse, and the callers catch that.
        image_->readMetadata();
    }
    // The file's bytes already in memory: the same reading without opening the file again.
    explicit ExifReader(std::span<const std::uint8_t> bytes)
    {
        PrepareExiv2();
        image_.reset(Exiv2::ImageFactory::open(bytes.data(), bytes.size()).release());
        image_->readMetadata();
    }

    const Exiv2::ExifData &data() const { return image_->exifData(); }
    const Exiv2::Image &image() const { return *image_; }

    // A value the reader cannot format counts as missing rather than spoiling the whole text.
    std::optional<std::string> print(const char *key) const
    {
        const auto &exif = image_->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey(key));
        if (found == exif.end())
            return std::nullopt;
        try {
            return Trimmed(CleanText(found->print(&exif)));
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }

    // A tag that is absent and one that cannot be printed both give an empty string.
    std::string text(const char *key) const { return print(key).value_or(""); }

    std::string userComment() const
    {
        const auto &exif = image_->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.UserComment"));
        if (found == exif.end())
            return {};
        // A comment-typed value gives its text through comment(); any other type falls back to its
        // plain string form.
        if (const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&found->value()))
            return Trimmed(CleanText(comment->comment()));
        return Trimmed(CleanText(found->toString()));
    }

    std::string makerNote() const
    {
        const auto &exif = image_->exifData();
        const auto found = exif.findKey(Exiv2::ExifKey("Exif.Photo.MakerNote"));
        if (found == exif.end())
            return {};
        std::vector<Exiv2::byte> bytes(found->size());
        found->copy(bytes.data(), Exiv2::invalidByteOrder);
        std::string text;
        // Keeps only printable ASCII, 0x20 to 0x7E, so a binary maker note shrinks to the text
        // inside it.
        for (Exiv2::byte b : bytes)
            if (b >= 0x20 && b < 0x7F)
                text += static_cast<char>(b);
        return Trimmed(text);
    }

    // An XMP language alternative gives its default language, else its first; other XMP values
    // and IPTC strings give their text.
    std::string caption(const char *xmpKey, const char *iptcKey) const
    {
        const auto &xmp = image_->xmpData();
        const auto found = xmp.findKey(Exiv2::XmpKey(xmpKey));
        std::string text;
        if (found != xmp.end()) {
            if (const auto *alternatives = dynamic_cast<const Exiv2::LangAltValue *>(&found->value())) {
                const auto chosen = alternatives->value_.find("x-default");
                if (chosen != alternatives->value_.end())
                    text = chosen->second;
                else if (!alternatives->value_.empty())
                    text = alternatives->value_.begin()->second;
            } else {
                text = found->toString();
            }
        }
        // An XMP caption that is absent or only blanks falls back to IPTC.
        text = Trimmed(OneLine(text));
        if (!text.empty())
            return text;
        const auto &iptc = image_->iptcData();
        const auto headline = iptc.findKey(Exiv2::IptcKey(iptcKey));
        return headline == iptc.end() ? std::string() : Trimmed(OneLine(headline->toString()));
    }

private:
    std::unique_ptr<Exiv2::Image> image_;
};

bool IsUnknownFileType(const Exiv2::AnyError &error)
{
    // Two codes, because opening by path and opening from memory report an unknown type
    // differently.
    return error.code() == Exiv2::kerFileContainsUnknownImageType || error.code() == Exiv2::kerMemoryContainsUnknownImageType;
}

std::string FileDate(const fs::path &path)
{
    std::error_code failed;
    // The error-code overload gives an empty date instead of throwing.
    const auto written = fs::last_write_time(path, failed);
    if (failed)
        return {};
    // file_clock has no direct time_t conversion, so it goes through system_clock.
    const std::time_t time = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm local{};
#ifdef _WIN32
    // localtime_s takes its arguments in the opposite order to localtime_r.
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[32];
    // The 19 characters plus the terminator fit the 32-byte buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::string Summary(const ExifReader &reader, const fs::path &path)
{
    std::error_code failed;
    // A size that cannot be read shows as 0k; the division rounds down, so 1500 bytes shows 1k.
    const std::uintmax_t bytes = fs::file_size(path, failed);
    std::vector<std::string> lines{
        "File Name: " + CleanText(path.filename().string()),
        "File Size: " + std::to_string(failed ? 0 : bytes / 1024) + "k",
        "File Date: " + FileDate(path),
        "Photo Date: " + reader.print("Exif.Photo.DateTimeOriginal").value_or(reader.text("Exif.Image.DateTime")),
        "Make (Model): " + reader.text("Exif.Image.Make") + " (" + reader.text("Exif.Image.Model") + ")",
        "Dimensions: " + std::to_string(reader.image().pixelWidth()) + " x " + std::to_string(reader.image().pixelHeight()),
    };
    const auto exposure = reader.print("Exif.Photo.ExposureTime");
    // ExposureTime is preferred and ShutterSpeedValue is the fallback; the line appears only if
    // one of them prints.
    const auto shown = exposure ? exposure : reader.print("Exif.Photo.ShutterSpeedValue");
    if (shown)
        lines.push_back("Exposure Time: " + *shown);
    const std::pair<const char *, const char *> optional[] = {
        {"Focal Length: ", "Exif.Photo.FocalLength"},
        {"Focal Length (35mm): ", "Exif.Photo.FocalLengthIn35mmFilm"},
        {"FNumber: ", "Exif.Photo.FNumber"},
        {"ISO: ", "Exif.Photo.ISOSpeedRatings"},
    };
    for (const auto &[label, key] : optional)
        if (const auto value = reader.print(key))
            lines.push_back(label + *value);
    const auto &exif = reader.data();
    const auto flash = exif.findKey(Exiv2::ExifKey("Exif.Photo.Flash"));
    // Bit 0 of the Flash value says the flash fired; the count check keeps toLong off an empty
    // value.
    const bool fired = flash != exif.end() && flash->count() > 0 && (flash->toLong() & 1);
    lines.push_back(std::string("Flash: ") + (fired ? "Yes" : "No"));

    std::string text;
    for (const std::string &line : lines)
        text += (text.empty() ? "" : "<br>") + line;
    return text;
}

bool IsGpsTag(const Exiv2::Exifdatum &datum)
{
    // Covers the entries of the GPS group and also the tag in the main group that points to them.
    return datum.groupName() == "GPSInfo" || datum.tagName() == "GPSTag";
}

// Maker-note groups are left out: they run to hundreds of undocumented entries per camera.
std::string Listing(const ExifReader &reader, bool withoutGps)
{
    std::string text;
    const auto &exif = reader.data();
    for (const auto &datum : exif) {
        if (Exiv2::ExifTags::isMakerGroup(datum.groupName()) || (withoutGps && IsGpsTag(datum)))
            continue;
        std::string value;
        try {
            // A tag that cannot be printed still gets a line, with "?" as its value.
            value = datum.print(&exif);
        } catch (const std::exception &) {
            value = "?";
        }
        text += "<br>" + datum.tagName() + " = " + Shortened(Trimmed(CleanText(value)));
    }
    return text;
}

} // namespace

namespace {

// Source is either the path or the byte span, and picks the matching ExifReader constructor; path
// only supplies the name, size and date.
template <typename Source> std::string ExifTextOf(const fs::path &path, const Source &source, bool extended, bool withoutGps)
{
    try {
        const ExifReader reader(source);
        // Without EXIF data the answer is kNoExif, even when XMP or IPTC data is present.
        if (reader.data().empty())
            return kNoExif;
        return extended ? Listing(reader, withoutGps) : Summary(reader, path);
    } catch (const Exiv2::AnyError &error) {
        // A file of an unknown kind counts as having no EXIF data rather than as an error.
        if (IsUnknownFileType(error))
            return kNoExif;
        // Only the file name is shown, not its folders.
        return "File Name: " + CleanText(path.filename().string()) + "<br>Exif Error: " + Trimmed(CleanText(error.what()));
    } catch (const std::exception &error) {
        return "File Name: " + CleanText(path.filename().string()) + "<br>Exif Error: " + Trimmed(CleanText(error.what()));
    } catch (...) {
        return "File Name: " + CleanText(path.filename().string()) + "<br>Exif Error: unknown error";
    }
}

} // namespace

std::string ReadExifText(const fs::path &path, bool extended, bool withoutGps)
{
    return ExifTextOf(path, path, extended, withoutGps);
}

std::string ReadExifText(const fs::path &path, std::span<const std::uint8_t> bytes, bool extended, bool withoutGps)
{
    return ExifTextOf(path, bytes, extended, withoutGps);
}

ExifFields ReadExifFields(const fs::path &path)
{
    ExifFields fields;
    try {
        const ExifReader reader(path);
        // The comment and captions are read before the EXIF check, so they are filled even for a
        // file without EXIF.
        fields.jpegComment = Trimmed(CleanText(reader.image().comment()));
        fields.title = reader.caption("Xmp.dc.title", "Iptc.Application2.Headline");
        fields.description = reader.caption("Xmp.dc.description", "Iptc.Application2.Caption");
        fields.hasExif = !reader.data().empty();
        if (!fields.hasExif)
            return fields;
        fields.photoDate = reader.print("Exif.Photo.DateTimeOriginal").value_or(reader.text("Exif.Image.DateTime"));
        fields.make = reader.text("Exif.Image.Make");
        fields.model = reader.text("Exif.Image.Model");
        fields.makerNote = reader.makerNote();
        fields.userComment = reader.userComment();
    } catch (...) {
        // A file the reader cannot take simply has no values to offer.
    }
    return fields;
}

int ReadOrientation(std::span<const std::uint8_t> bytes)
{
    try {
        const ExifReader reader(bytes);
        const auto &exif = reader.data();
        const auto found = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation"));
        if (found == exif.end() || found->count() == 0)
            return 1;
        const long value = found->toLong();
        // Values outside 1 to 8 count as no orientation.
        return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    } catch (...) {
        // Any failure to read gives the default orientation.
        return 1;
    }
}

} // namespace kelmo::imaging
