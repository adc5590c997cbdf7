/*
 * Checks and stores typed short and long descriptions, rewrites the case of every short
 * description, and fills the description named by the EXIF target setting from EXIF fields, the
 * file name, today's date, a numeral or fixed text. Both store commands pass through one check,
 * which needs an open project file and rejects double quotes. The inserter takes a snapshot of the
 * target descriptions before each Replace or Add. Undo writes that snapshot back and then drops
 * it, so there is one level of undo. Values come through an InsertSources, so the locale and the
 * EXIF reader can be replaced.
 */
#include "commands/Descriptions.h"

#include "core/AlbumProject.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"
#include "imaging/ExifText.h"

#include <QDate>
#include <QFile>
#include <QLocale>

namespace kelmo {

namespace {

// Lists the items whose value is read from the picture file. Only these are HTML-escaped by
// insert; FileName, Today, YourText and Numeric are not.
bool readsExif(ExifChoice item)
{
    using enum ExifChoice;
    return item == PhotoDate || item == CameraModel || item == CameraMake || item == MakerNote || item == Comments ||
        item == JpegComment || item == PhotoTitle || item == PhotoDescription;
}

// Each failing rule overwrites the Stored outcome. A closed project is tested before the quote
// rule, so it never shows the warning.
bool mayStore(const AlbumProject &project, const QString &text, Prompts &prompts, StoreOutcome &outcome)
{
    outcome = StoreOutcome::Stored;
    if (!project.state.isOpen())
        outcome = StoreOutcome::NoProjectFile;
    else if (text.contains(u'"')) {
        prompts.warn(QStringLiteral("Double Quotes are not allowed"));
        outcome = StoreOutcome::DoubleQuote;
    }
    return outcome == StoreOutcome::Stored;
}

// Lines end at CR LF, CR or LF; a final line end opens no further line.
QString joinedLines(const QString &text)
{
    QString normal = text;
    // CR LF is replaced first so that it counts as one line end, not two. For example, "a\r\nb\rc"
    // becomes "a\nb\nc".
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    // Only one final line end is dropped, so "a\n\n" becomes "a<br>".
    if (normal.endsWith(u'\n'))
        normal.chop(1);
    return normal.replace(u'\n', QLatin1String("<br>"));
}

bool longTarget(const AlbumProject &project)
{
    // Any stored target other than LongDescription sends text to the short description.
    return project.style.choice<ExifTarget>(keys::exifTarget) == ExifTarget::LongDescription;
}

QString targetText(const AlbumProject &project, int picture)
{
    return longTarget(project) ? project.longDescription(picture) : project.shortDescription(picture);
}

void setTargetText(AlbumProject &project, int picture, const QString &text)
{
    if (longTarget(project))
        project.setLongDescription(picture, text);
    else
        project.setShortDescription(picture, text);
}

bool changeShortDescriptions(AlbumProject &project, QString (*change)(const QString &))
{
    // With no pictures, nothing changes and the modified flag stays as it is.
    if (project.images.empty())
        return false;
    for (int i = 0; i < int(project.images.size()); ++i)
        project.setShortDescription(i, change(project.shortDescription(i)));
    project.state.setModified(true);
    return true;
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString dateSeparatorOf(const QString &format)
{
    // Returns the first non-letter of the short date format, so "dd.MM.yyyy" gives ".". A format
    // made only of letters, or an empty one, falls back to "/".
    for (const QChar c : format) {
        if (!c.isLetter())
            return QString(c);
    }
    return QStringLiteral("/");
}

}

StoreOutcome StoreShortDescription(AlbumProject &project, int picture, const QString &text, Prompts &prompts)
{
    // Left unset here; mayStore assigns it on every path.
    StoreOutcome outcome;
    if (mayStore(project, text, prompts, outcome)) {
        project.setShortDescription(picture, text);
        project.state.setModified(true);
    }
    return outcome;
}

StoreOutcome StoreLongDescription(AlbumProject &project, int picture, const QString &text, Prompts &prompts)
{
    StoreOutcome outcome;
    if (mayStore(project, text, prompts, outcome)) {
        // Only the long description gets its lines joined; a short description is stored exactly
        // as typed.
        project.setLongDescription(picture, joinedLines(text));
        project.state.setModified(true);
    }
    return outcome;
}

StoreOutcome CopyShortToLong(AlbumProject &project, int picture, const QString &shortBoxText, Prompts &prompts)
{
    // Goes through the same checks and line joining as a typed long description.
    return StoreLongDescription(project, picture, shortBoxText, prompts);
}

QString ProperWords(const QString &text)
{
    // Lowering everything first means only the characters after a separator are raised, so "hELLO
    // wORLD-x_y" becomes "Hello World-X_Y".
    QString out = text.toLower();
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (i == 0 || out[i - 1] == u' ' || out[i - 1] == u'_' || out[i - 1] == u'-')
            out[i] = out[i].toUpper();
    }
    return out;
}

bool LowerCaseShortDescriptions(AlbumProject &project)
{
    // A lambda without captures converts to the plain function pointer that
    // changeShortDescriptions takes.
    return changeShortDescriptions(project, [](const QString &text) { return text.toLower(); });
}

bool ProperWordsShortDescriptions(AlbumProject &project)
{
    return changeShortDescriptions(project, ProperWords);
}

InsertSources InsertSources::system()
{
    const QLocale locale = QLocale::system();
    InsertSources sources;
    sources.dateSeparator = dateSeparatorOf(locale.dateFormat(QLocale::ShortFormat));
    // Today is written in the same short format the separator was taken from.
    sources.today = locale.toString(QDate::currentDate(), QLocale::ShortFormat);
    sources.readExif = [](const QString &path) {
        // The path goes through QFile's file name encoding, and each field that comes back is read
        // as UTF-8.
        const imaging::ExifFields fields = imaging::ReadExifFields(std::filesystem::path(QFile::encodeName(path).toStdString()));
        return Exif{fields.hasExif,
                    fromUtf8(fields.photoDate),
                    fromUtf8(fields.model),
                    fromUtf8(fields.make),
                    fromUtf8(fields.makerNote),
                    fromUtf8(fields.userComment),
                    fromUtf8(fields.jpegComment),
                    fromUtf8(fields.title),
                    fromUtf8(fields.description)};
    };
    return sources;
}

std::optional<QString> InsertValue(int item, const AlbumProject &project, int picture, const InsertSources &sources)
{
    // picture must be a valid index; it is used without a check. The exif lambda reads the file
    // only for the cases that need it.
    const QString &original = project.images[std::size_t(picture)].originalPath;
    const auto exif = [&] { return sources.readExif(original); };
    using enum ExifChoice;
    switch (ExifChoice(item)) {
    case PhotoDate: {
        const InsertSources::Exif fields = exif();
        const QString date = fields.photoDate.section(u' ', 0, 0);
        // Keeps the text before the first space and swaps each colon for the separator. A space
        // separator removes the colons instead, so "1:2:3" gives "1.2.3" with "." but "123" with "
        // ".
        return QString(date).replace(u':', sources.dateSeparator == QLatin1String(" ") ? QString() : sources.dateSeparator);
    }
    case CameraModel: return exif().model;
    case CameraMake: return exif().make;
    case MakerNote: return exif().makerNote;
    case Comments: return TrimText(exif().comment);
    case FileName: return NameWithoutExtension(original);
    case Today: return sources.today;
    case YourText: return project.style.text(keys::insertedText);
    // Pictures are numbered from 1.
    case Numeric: return QString::number(picture + 1);
    case JpegComment: return exif().jpegComment;
    case PhotoTitle: return exif().title;
    case PhotoDescription: return exif().description;
    // Covers the separator item and any value outside the enum.
    default: return std::nullopt;
    }
}

void DescriptionInserter::replace(AlbumProject &project, const InsertSources &sources)
{
    insert(project, sources, false);
}

void DescriptionInserter::add(AlbumProject &project, const InsertSources &sources)
{
    insert(project, sources, true);
}

void DescriptionInserter::insert(AlbumProject &project, const InsertSources &sources, bool append)
{
    const StyleSettings &s = project.style;
    const ExifChoice item = s.choice<ExifChoice>(keys::exifChoice);
    const bool withAffixes = s.flag(keys::insertWithPrefixAndSuffix);
    const QString prefix = s.text(keys::insertedPrefix);
    const QString suffix = s.text(keys::insertedSuffix);
    // Each insert starts a new snapshot, so undo only reaches the latest Replace or Add.
    m_snapshot = QStringList();
    for (int i = 0; i < int(project.images.size()); ++i) {
        const QString current = targetText(project, i);
        // Every picture's text is saved, skipped ones included, so snapshot positions match
        // picture indexes.
        m_snapshot->append(current);
        std::optional<QString> value = InsertValue(int(item), project, i, sources);
        if (!value)
            continue;
        // Descriptions never hold a double quote; values from picture files may.
        value->remove(u'"');
        // Descriptions are markup, and what a picture's EXIF data says is text. (Its file name is
        // left as it is: the pages show a description holding it as text.)
        if (readsExif(item))
            *value = value->toHtmlEscaped();
        // The affixes are added after quote removal and escaping, so they stay exactly as set.
        // With current "Beach", prefix " (", value "Canon" and suffix ")", Add gives "Beach
        // (Canon)".
        const QString text = withAffixes ? prefix + *value + suffix : *value;
        setTargetText(project, i, append ? current + text : text);
    }
    // The project is marked modified whenever there are pictures, even when no value was found.
    if (!project.images.empty())
        project.state.setModified(true);
}

void DescriptionInserter::undo(AlbumProject &project)
{
    if (!m_snapshot)
        return;
    // Only the shorter of the snapshot and the picture list is restored; extra entries on either
    // side are left alone.
    const int count = std::min(int(m_snapshot->size()), int(project.images.size()));
    for (int i = 0; i < count; ++i)
        setTargetText(project, i, m_snapshot->at(i));
    // Dropping the snapshot makes canUndo false, and a second undo does nothing.
    m_snapshot.reset();
    if (count > 0)
        project.state.setModified(true);
}

}
