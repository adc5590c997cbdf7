/*
 * Keeps the scrollbar colours and the generated page colours of a style as "#RRGGBB" texts, doing
 * colour arithmetic on BGR integers through LightenColor. Free functions read and write a set in
 * scheme files, derive a set from a base colour, flatten it, reset it or copy it between the two
 * sets; ScrollbarEditor wraps them for the editing page, applying each to its active set and then
 * firing styleChanged. CreateTheme derives a page kind's colours from the program settings and,
 * when asked, a matching scrollbar set through the editor.
 */
#include "site/ScrollbarColors.h"

#include "core/FileUtils.h"
#include "core/IniFile.h"
#include "core/ProgramSettings.h"
#include "core/Prompts.h"
#include "core/TextUtils.h"

#include <QFileInfo>

namespace kelmo {

namespace {

// Every scheme file keeps its colours in this one section, whichever set they were read from or
// written for.
const QString kSchemeSection = QStringLiteral("Scrollbar");
const QStringList kSchemeFilters = {QStringLiteral("Scrollbar Color Scheme Files (*.scc)"), QStringLiteral("All Files (*)")};

// Scheme files and project files name a part by the same key.
consteval bool partsMatchTheirRows()
{
    for (const ScrollbarPart &part : kScrollbarParts) {
        const StyleKeyInfo &index = part.index.info();
        const StyleKeyInfo &photo = part.photo.info();
        if (index.section != Section::Scrollbar1 || photo.section != Section::Scrollbar2 ||
            std::string_view(index.key) != part.key || std::string_view(photo.key) != part.key)
            return false;
    }
    return true;
}
static_assert(partsMatchTheirRows(), "each scrollbar part names the rows stored under its key");

// A part of a generated set: its shift from the base colour.
struct DerivedPart {
    BarPart part;
    int shift;
};
// Shifts handed to LightenColor from the base; Face at 0 takes the base itself.
constexpr DerivedPart kNewScrollbarColours[] = {
    {BarPart::Face, 0},         {BarPart::Arrow, 90},     {BarPart::Track, 30}, {BarPart::Shadow, -30},
    {BarPart::DarkShadow, -50}, {BarPart::Highlight, 60}, {BarPart::Light, 90},
};

// A generated page colour: the base shifted by contrast, towards dark on a light base and towards
// light otherwise, plus the offset when the colour follows it.
struct GeneratedColour {
    StyleKey key;
    bool followsOffset;
    int contrast;
};
// The backgrounds have contrast 0, so they are the base plus the offset, and later rows move away
// from them.
constexpr GeneratedColour kThumbnailPageColours[] = {
    {keys::indexBackgroundColour, true, 0},
    {keys::indexTextColour, false, 90},
    {keys::indexTitleBorderColour, true, 10},
    {keys::indexTitleColour, false, 90},
    {keys::indexTitleBackgroundColour, true, 10},
    {keys::thumbnailCellColour, true, 15},
    {keys::cellBorderColour, true, 20},
    {keys::shortDescriptionColour, false, 90},
    {keys::shortDescriptionBackgroundColour, true, 10},
    {keys::menuTitleColour, false, 90},
    {keys::menuTitleBackgroundColour, true, 10},
};
constexpr GeneratedColour kPhotoPageColours[] = {
    {keys::photoBackgroundColour, true, 0},
    {keys::photoTextColour, false, 90},
    {keys::photoTitleBorderColour, true, 40},
    {keys::photoTitleColour, false, 90},
    {keys::photoTitleBackgroundColour, true, 20},
    {keys::longDescriptionTextColour, true, 90},
    {keys::longDescriptionBackgroundColour, true, 10},
    {keys::longDescriptionBorderColour, true, 90},
    {keys::exifTextColour, false, 90},
    {keys::exifBackgroundColour, true, 5},
    {keys::exifBorderColour, true, 30},
};

// Light only when all three channels are 128 or more: #FF8000 is not, since its blue is 0.
bool isLight(std::uint32_t bgr)
{
    return (bgr & 0xFF) >= 128 && ((bgr >> 8) & 0xFF) >= 128 && ((bgr >> 16) & 0xFF) >= 128;
}

}

QString ColourTextOfBgr(std::uint32_t bgr)
{
    // BGR keeps red in the low byte: bgr 0x0080FF swaps to rgb 0xFF8000 and prints "#FF8000".
    const std::uint32_t rgb = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    return u'#' + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

std::uint32_t BgrOfColourText(const QString &colourText)
{
    // Text ReadColourText rejects counts as black; mid(1) drops the "#" before the hex is read.
    const std::uint32_t rgb = ReadColourText(colourText).value_or(QStringLiteral("#000000")).mid(1).toUInt(nullptr, 16);
    return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

QString ShiftColour(const QString &colourText, int amount)
{
    return ColourTextOfBgr(LightenColor(BgrOfColourText(colourText), amount));
}

void ReadScrollbarScheme(StyleSettings &style, Section set, const QString &path)
{
    const AnsiIniFile ini(path);
    for (const ScrollbarPart &part : kScrollbarParts) {
        // A key missing from the file reads as the part's default; text that is no colour leaves
        // the setting unchanged.
        const QString text = ini.readString(kSchemeSection, QString::fromLatin1(part.key), QString::fromLatin1(part.readDefault));
        if (const auto colour = ReadColourText(text))
            style.setText(ScrollbarKey(set, part), *colour);
    }
}

FileResult WriteScrollbarScheme(const StyleSettings &style, Section set, const QString &path)
{
    AnsiIniFile ini(path);
    // Batch mode collects the writes so that store writes the file once and reports any failure.
    ini.setBatchMode(true);
    for (const ScrollbarPart &part : kScrollbarParts)
        ini.writeString(kSchemeSection, QString::fromLatin1(part.key), style.text(ScrollbarKey(set, part)));
    return ini.store();
}

void CreateScrollbarColours(StyleSettings &style, Section set, const QString &base)
{
    // Parts the table does not list keep their colours.
    for (const DerivedPart &derived : kNewScrollbarColours)
        style.setText(ScrollbarKey(set, derived.part), ShiftColour(base, derived.shift));
}

void SetDefaultGreyScrollbar(StyleSettings &style, Section set)
{
    for (const ScrollbarPart &part : kScrollbarParts)
        style.setText(ScrollbarKey(set, part), QString::fromLatin1(part.readDefault));
}

// Highlight and Shadow take Face's colour, flattening the bevel; the extreme form below also
// flattens Light and DarkShadow.
void SetFlatScrollbar(StyleSettings &style, Section set)
{
    const QString face = style.text(ScrollbarKey(set, BarPart::Face));
    for (const BarPart part : {BarPart::Highlight, BarPart::Shadow})
        style.setText(ScrollbarKey(set, part), face);
}

void SetExtremeFlatScrollbar(StyleSettings &style, Section set)
{
    const QString face = style.text(ScrollbarKey(set, BarPart::Face));
    for (const BarPart part : {BarPart::Highlight, BarPart::Shadow, BarPart::Light, BarPart::DarkShadow})
        style.setText(ScrollbarKey(set, part), face);
}

void CopyScrollbarSet(StyleSettings &style, Section from, Section to)
{
    for (const ScrollbarPart &part : kScrollbarParts)
        style.setText(ScrollbarKey(to, part), style.text(ScrollbarKey(from, part)));
}

ScrollbarEditor::ScrollbarEditor(const ProgramFolders &folders, Prompts &prompts)
    : m_folders(folders)
    , m_prompts(prompts)
{
}

QString ScrollbarEditor::openHint() const
{
    // m_page 0 means the thumbnail (T) pages, any other value the photo (P) pages.
    return m_page == 0 ? QStringLiteral("Open scrollbar colorscheme for T Pages")
                       : QStringLiteral("Open scrollbar colorscheme for P Pages");
}

QString ScrollbarEditor::saveHint() const
{
    return m_page == 0 ? QStringLiteral("Save scrollbar T Pages colorscheme")
                       : QStringLiteral("Save scrollbar P Pages colorscheme");
}

void ScrollbarEditor::changed()
{
    // The callback is optional; every editing action ends here so the caller can refresh.
    if (styleChanged)
        styleChanged();
}

bool ScrollbarEditor::openScheme(StyleSettings &style)
{
    FileRequest request;
    request.title = QStringLiteral("Open Scrollbar Color Scheme");
    request.folder = m_folders.dataFolder;
    request.filters = kSchemeFilters;
    const FileChoice choice = ChooseFiles(m_prompts, m_folders.settingsFile, request, {"lopscc", "fopscc"});
    // An empty choice means the dialog was cancelled: nothing changes and false is returned.
    if (choice.files.isEmpty())
        return false;
    const QString path = choice.files.front();
    // The remembered name becomes the suggested file name at the next save.
    schemeName = NameWithoutExtension(path);
    ReadScrollbarScheme(style, activeSet(), path);
    changed();
    return true;
}

bool ScrollbarEditor::saveScheme(const StyleSettings &style)
{
    FileRequest request;
    request.title = QStringLiteral("Save Scrollbar Color Scheme");
    request.folder = m_folders.dataFolder;
    request.filters = kSchemeFilters;
    request.fileName = schemeName.isEmpty() ? QString() : NameWithoutExtension(schemeName) + QStringLiteral(".scc");
    request.defaultSuffix = QStringLiteral("scc");
    const FileChoice choice = ChooseFiles(m_prompts, m_folders.settingsFile, request, {"lopsscc", "fopsscc"}, true);
    if (choice.files.isEmpty())
        return false;
    const QString path = choice.files.front();
    schemeName = NameWithoutExtension(path);
    const FileResult written = WriteScrollbarScheme(style, activeSet(), path);
    // The failure is reported through the prompts; schemeName has already taken the new name.
    if (!written.ok())
        m_prompts.error(FailureMessage(QStringLiteral("Cannot save scrollbar color scheme"), path, written.error));
    return written.ok();
}

void ScrollbarEditor::createNewColours(StyleSettings &style)
{
    CreateScrollbarColours(style, activeSet(), baseColour);
    changed();
}

void ScrollbarEditor::defaultGrey(StyleSettings &style)
{
    SetDefaultGreyScrollbar(style, activeSet());
    changed();
}

void ScrollbarEditor::flat(StyleSettings &style)
{
    SetFlatScrollbar(style, activeSet());
    changed();
}

void ScrollbarEditor::extremeFlat(StyleSettings &style)
{
    SetExtremeFlatScrollbar(style, activeSet());
    changed();
}

void ScrollbarEditor::copy1To2(StyleSettings &style)
{
    CopyScrollbarSet(style, Section::Scrollbar1, Section::Scrollbar2);
    changed();
}

void ScrollbarEditor::copy2To1(StyleSettings &style)
{
    CopyScrollbarSet(style, Section::Scrollbar2, Section::Scrollbar1);
    changed();
}

void CreateThemeColours(StyleSettings &style, ColourPages pages, const QString &base, int offset)
{
    const bool light = isLight(BgrOfColourText(base));
    const auto apply = [&](const auto &table) {
        for (const GeneratedColour &colour : table) {
            // Light base, offset 10, contrast 20: 10 - 20 = -10; on a dark base the same row gives
            // 10 + 20 = 30. Rows not following the offset shift by contrast alone.
            const int shift = (colour.followsOffset ? offset : 0) + (light ? -colour.contrast : colour.contrast);
            style.setText(colour.key, ShiftColour(base, shift));
        }
    };
    if (pages == ColourPages::ThumbnailPages)
        apply(kThumbnailPageColours);
    else
        apply(kPhotoPageColours);
}

void CreateTheme(StyleSettings &style, ColourPages pages, const ProgramSettings &settings, ScrollbarEditor &editor)
{
    const bool thumbnails = pages == ColourPages::ThumbnailPages;
    const std::uint32_t base = (thumbnails ? settings.indexBaseColour : settings.photoBaseColour).bgr;
    CreateThemeColours(style, pages, ColourTextOfBgr(base), thumbnails ? settings.indexColourShift : settings.photoColourShift);
    // When the page kind's title-border scheme setting is off, the scrollbar set is left as it
    // was.
    if (!(thumbnails ? settings.indexSchemeWithTitleBorder : settings.photoSchemeWithTitleBorder))
        return;
    // The editor is turned to the matching page first, since createNewColours writes to the
    // editor's active set.
    editor.showPage(thumbnails ? 0 : 1);
    // The scrollbar is derived from the background just generated, that is the base plus the
    // offset, not from the raw base.
    editor.baseColour = style.text(thumbnails ? keys::indexBackgroundColour : keys::photoBackgroundColour);
    editor.createNewColours(style);
}

}
