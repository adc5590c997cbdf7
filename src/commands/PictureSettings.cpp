/*
 * Turns the project's style values and switches into the imaging layer's thumbnail and web image
 * settings, and folds the same values into short digests recorded with each file made. thumbnail()
 * and webImage() read the style each time they are called; the digest methods join a work tag, a
 * kind label, the numbers those settings hold and the keys of the switches that are on, then hash
 * the text. A thumbnail made together with its web image while the photo size switch is on takes
 * in the web image's digest, so a change to the web image settings also changes that thumbnail's
 * digest.
 */
#include "commands/PictureSettings.h"

#include "core/AlbumProject.h"
#include "imaging/FileIO.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kelmo {

namespace {

using imaging::SizeRatio;

// The imaging layer takes the choices of the project's lists by their index.
static_assert(int(ThumbnailRatio::WidthIsMaxSize) == int(SizeRatio::WidthIsMaxSize) &&
              int(ThumbnailRatio::HeightIsMaxSize) == int(SizeRatio::HeightIsMaxSize) &&
              int(ThumbnailRatio::LongerSideIsMaxSize) == int(SizeRatio::LongerSideIsMaxSize) &&
              int(ThumbnailRatio::SquareOfMaxSize) == int(SizeRatio::SquareOfMaxSize) &&
              int(ImageRatio::LongerSideIsMaxSize) == int(SizeRatio::LongerSideIsMaxSize));
// The filter index read from the style goes through unchanged, so the style's filter list and the
// imaging layer's filter table must have the same length and give Lanczos3 the same index.
static_assert(std::size(kResamplingFilter) == std::tuple_size_v<decltype(imaging::kResampleFilters)> &&
              int(ResamplingFilter::Lanczos3) == imaging::kLanczos3);

// Joins the parts with '|', hashes the UTF-8 text with SHA-1 and keeps the first 16 hex
// characters. The separator keeps parts such as "12","3" and "1","23" from giving the same text
// ("12|3" against "1|23").
QByteArray digestOf(const QStringList &parts)
{
    return QCryptographicHash::hash(parts.join(u'|').toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
}

// Bump when the making of pictures changes, so that files made the old way are remade.
const QString kPictureWork = QStringLiteral("pictures 1");
// The same for the files at twice the size, which joins only while they are made.
const QString kDoubleWork = QStringLiteral("doubles 2");

}

PictureSettings::PictureSettings(const AlbumProject &project)
    : m_project(project)
{
}

bool PictureSettings::photoSize() const
{
    return m_project.style.flag(keys::resizeImages);
}

bool PictureSettings::doubles() const
{
    return m_project.style.flag(keys::highDensityImages);
}

bool PictureSettings::upright() const
{
    return m_project.style.flag(keys::uprightPictures);
}

bool PictureSettings::jpeg2000() const
{
    return m_project.style.flag(keys::jpeg2000);
}

QString PictureSettings::thumbnailsFolder() const
{
    return m_project.style.text(keys::thumbnailsFolder);
}

QString PictureSettings::imagesFolder() const
{
    return m_project.style.text(keys::imagesFolder);
}

imaging::ThumbnailSettings PictureSettings::thumbnail() const
{
    const StyleSettings &style = m_project.style;
    const int quality = style.integer(keys::thumbnailQuality);
    const int ratioIndex = style.integer(keys::thumbnailRatio);
    imaging::ThumbnailSettings settings;
    settings.maxSize = style.integer(keys::thumbnailMaxSize);
    // A negative index falls back to the longer side being the maximum size.
    settings.ratio = SizeRatio(ratioIndex < 0 ? int(SizeRatio::LongerSideIsMaxSize) : ratioIndex);
    // A negative effect is raised to zero.
    settings.effect = std::max(0, style.integer(keys::thumbnailEffect));
    settings.amount = style.integer(keys::thumbnailEffectAmount);
    // The JPEG quality is kept either way; the JPEG 2000 rate text is built from it only while
    // that switch is on, else it stays empty.
    settings.output = {quality, jpeg2000() ? imaging::Jpeg2000RateText(quality) : std::string()};
    settings.upright = upright();
    return settings;
}

imaging::WebImageSettings PictureSettings::webImage() const
{
    const StyleSettings &style = m_project.style;
    const int ratioIndex = style.integer(keys::imageRatio);
    const int filter = style.integer(keys::resamplingFilter);
    imaging::WebImageSettings settings;
    settings.maxSize = style.integer(keys::imageMaxSize);
    settings.ratio = SizeRatio(ratioIndex < 0 ? int(SizeRatio::LongerSideIsMaxSize) : ratioIndex);
    settings.onlyGreater = style.flag(keys::resizeOnlyLarger);
    // A negative filter index falls back to Lanczos3.
    settings.filter = filter < 0 ? imaging::kLanczos3 : filter;
    // The JPEG 2000 rate follows the thumbnail quality, as it always has.
    settings.output = {style.integer(keys::imageQuality),
                       jpeg2000() ? imaging::Jpeg2000RateText(style.integer(keys::thumbnailQuality)) : std::string()};
    settings.upright = upright();
    return settings;
}

QStringList PictureSettings::switchesOn(std::initializer_list<StyleKey> keys) const
{
    // Only switches that are on join, so that the files of a project without them keep their digests.
    QStringList on;
    for (const StyleKey key : keys) {
        // Keys join in the order given, so the same switches always give the same digest text.
        if (m_project.style.flag(key))
            on.append(QLatin1String(key.info().key));
    }
    return on;
}

QStringList PictureSettings::pictureSwitches() const
{
    // kDoubleWork joins only while doubles are made, so changing that tag remakes files only in
    // projects that have doubles switched on.
    return switchesOn({keys::uprightPictures, keys::highDensityImages}) + (doubles() ? QStringList{kDoubleWork} : QStringList{});
}

QByteArray PictureSettings::webImageDigest() const
{
    // With the photo size switch off the web images are copies of the originals, so only the work
    // tag, "copy" and the strip GPS switch count; changing the web image size then remakes
    // nothing.
    if (!photoSize())
        return digestOf(QStringList{kPictureWork, QStringLiteral("copy")} + switchesOn({keys::stripGps}));
    const imaging::WebImageSettings web = webImage();
    // onlyGreater joins as 0 or 1; the upright switch joins through pictureSwitches().
    return digestOf(QStringList{kPictureWork, QStringLiteral("web"), QString::number(web.maxSize),
                                QString::number(int(web.ratio)), QString::number(web.onlyGreater), QString::number(web.filter),
                                QString::number(web.output.jpegQuality), QString::fromStdString(web.output.jpeg2000Options)} +
                    pictureSwitches());
}

QByteArray PictureSettings::thumbnailDigest(bool withWebImage) const
{
    const imaging::ThumbnailSettings made = thumbnail();
    // Example: with photo size on, a thumbnail made with its web image embeds webImageDigest(), so
    // raising the image maximum size changes its digest too; made alone it embeds "alone" and
    // keeps its digest.
    return digestOf(QStringList{kPictureWork, QStringLiteral("thumbnail"), QString::number(made.maxSize),
                                QString::number(int(made.ratio)), QString::number(made.effect), QString::number(made.amount),
                                QString::number(made.output.jpegQuality), QString::fromStdString(made.output.jpeg2000Options),
                                QString::fromLatin1(withWebImage && photoSize() ? webImageDigest() : QByteArray("alone"))} +
                    pictureSwitches());
}

}
