#pragma once

#include "core/FileResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The pieces every generated page shares: the two HTML encoders, file-name URL encoding, the page
// head and the footer line, and the text form of every generated web file.
namespace kelmo {

struct ProgramSettings;
class AlbumProject;

// The address the footer of every page links to.
inline constexpr const char *kHomePageAddress = "https://kelmo.tarvel.example/";

inline constexpr const char *kLooseDtd = "http://www.w3.org/TR/html4/loose.dtd";
inline constexpr const char *kFramesetDtd = "http://www.w3.org/TR/html4/frameset.dtd";

// The program settings that shape generated pages (the EXIF background switch among them).
struct SiteSettings {
    bool urlEncode = true;
    bool addCharSet = true;
    QString charSet = QStringLiteral("UTF-8");
    bool formattedCss = false;
    bool exifBackground = false;

    static SiteSettings from(const ProgramSettings &settings);
};

// An empty or one-space character set becomes "UTF-8".
QString NormalizedCharSet(const QString &charSet);

// Markup-significant characters become entities; controls become a space; every UTF-16 unit from
// 128 up becomes a numeric reference.
QString EncodeText(const QString &text);
// As EncodeText, but markup passes through.
QString EncodeMarkup(const QString &text);
// An author's markup as plain text for a double-quoted attribute (an image's alternative text):
// tags dropped, white space runs one space, the author's character references kept, every other
// markup-significant character escaped, and from 128 up as EncodeText.
QString PlainTextAttribute(const QString &markup);
// For a double-quoted attribute: only the double quote, the one character that ends the value,
// becomes "&quot;"; the rest stays as written (texts the album's author typed, entities and all).
QString AttributeValue(const QString &text);
// A file name as one relative URL path segment: every character a segment does not allow, and
// "&" and ":", as "%XX" of its UTF-8 bytes, so the name is safe in a double-quoted attribute too.
// With urlEncode off a space stays a space.
QString UrlEncodedName(const QString &fileName, bool urlEncode);
// As UrlEncodedName, for url() in the stylesheet: also "'", "(", ")" and ";", which would end an
// unquoted url() or be rewritten by the stylesheet's clean-up.
QString CssUrlName(const QString &fileName);

// text as a JSON string, quotes included, in plain ASCII: "<", ">", "&", U+2028, U+2029, controls
// and every unit from 127 up as "\uXXXX", so that the string can stand in a script block of a page
// in any character set and nothing in it can end the block. A lone surrogate becomes U+FFFD.
QString JsonString(const QString &text);

// The name of the picture at twice the size for high-density screens beside the picture fileName
// (see imaging::DoubleSizeFileName): "IMG_1.jpg" gives "IMG_1@2x.jpg".
QString DoubleSizeName(const QString &fileName);

// What a picture's thumbnail and web image are named after: its original's name without folder
// and extension, folded where the file system ignores letter case.
QString OutputStem(const QString &originalPath);

// Beside "x@2x.jpg", "x.jpg" has no files at twice the size: their names are the other picture's
// own thumbnail and web image, which must be neither overwritten, deleted nor linked as x's.
class DoubleSizeNames {
public:
    explicit DoubleSizeNames(const AlbumProject &project);
    // picture indexes the project's pictures as they were when this was made.
    bool free(int picture) const { return m_free[std::size_t(picture)]; }

private:
    std::vector<bool> m_free;
};

// The doubles the pages name: only those Kelmo made, as the thumbnails' and the images folder's
// records list them (an original no larger than a picture gives it no double).
class MadeDoubles {
public:
    explicit MadeDoubles(const AlbumProject &project);
    bool thumbnail(int picture) const { return m_thumbnails[std::size_t(picture)]; }
    bool webImage(int picture) const { return m_webImages[std::size_t(picture)]; }

private:
    std::vector<bool> m_thumbnails;
    std::vector<bool> m_webImages;
};

// The character set is a setting; it is escaped for its attribute.
QString CharSetLine(const QString &charSet);
QString GeneratorLine();
// What a head holds for today's screens; the empty default gives the classic head.
struct HeadExtras {
    // The page's language tag for <html>.
    QString lang;
    bool viewport = false;
};

// Document type, "<html><head>", the charset line when enabled, the generator line, then the
// viewport line when asked for.
QStringList PageHead(const SiteSettings &settings, bool scrollbarColours, const HeadExtras &extras = {});
// "<html>" with the language when there is one.
QString HtmlStartTag(const QString &lang);
// Names Kelmo, linked to its home page unless withLink is off.
QString FooterLine(bool withLink = true);
// The one script the pages hold, on one line: a key follows the head link it names (prev, next,
// first, last, index); keys typed into a form field or held with a modifier are left to the
// browser. Without script the same links are on the page.
QString KeyNavigationScript();

// UTF-8 with CR LF after every line.
QByteArray PageBytes(const QStringList &lines);
// Replaces the file with the page; the reason in error on failure.
FileResult WritePage(const QString &path, const QStringList &lines);

}
