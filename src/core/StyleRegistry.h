/*
 * Rows are built at compile time by chaining builder calls, each of which returns a changed copy
 * of what row() starts with. A static_assert then proves that row i carries keys::Name i and that
 * no readable names, and no keys within one section, collide. StyleKey is a small handle that
 * turns a name or a place into its row through info(). Files reach a row through FindStyleKey and
 * the command line through FindStyleKeyNamed. Each choice enum is tied to its label array through
 * kChoiceLabels, whose length is checked when it compiles.
 */
#pragma once

#include "core/AppInfo.h"
#include "core/StyleKeyNames.h"

#include <QString>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

// The one table of every value a project file, a theme file or the settings file names by key:
// its section, type, default and start value, how a stored text is limited, and which modified rule
// and which theme key apply. Project and theme readers and writers, the modified rules and the
// settings pages are loops over this table; a special case is a column of a row.
namespace kelmo {

// SectionName's array follows this order, and the uniqueness check sorts sections by it, so a new
// section needs a name added there at the same place. "Mainpage" is not a section of its own: it
// is a spelling that MainPage rows may be written under.
enum class Section : unsigned char { Options, Framed, MainPage, PhotoPage, Common, Extra, Screens, Scrollbar1, Scrollbar2 };

// This type decides which of a row's default and start fields apply: isNumber() picks the number
// fields for Integer and Boolean and the text fields for every other type.
enum class ValueType : unsigned char {
    Text,
    LowerText, // lower-cased on reading
    // Written and read as a whole number; a list kind or a range on the row limits it further.
    Integer,
    Boolean, // held as 1 or 0
    Colour, // "#RRGGBB"
    Font, // a font family; a name that is not installed leaves the value unchanged
    Folder, // ends in one '/'
    FilePath, // a file or "[none]"; a file that does not exist reads as "[none]"
    ProjectPath, // the project file's own path: written, never read
};

// Where the value of a missing key comes from.
enum class DefaultKind : unsigned char {
    Value, // the row's default
    Unchanged, // the value held before the read
    DataFolder, // the program's data folder
    AlbumFolder, // the album folder ("aMap") just read
};

// How a stored list index is limited.
enum class ListKind : unsigned char {
    // The default list kind; entries stays empty.
    None,
    DropDown, // an index that names no entry becomes -1
    OptionButtons, // above the last entry: the last; negative: -1
    NavigationSets, // a drop-down over the navigation button sets found in the data folder
};

// Which edits of the value mark the project modified.
enum class ModifiedRule : unsigned char {
    // What a row gets when no rule() call sets one.
    None,
    WithPictures, // only when the project has pictures; refreshes the own-first-page view
    WithPicturesNoPageView, // only when the project has pictures
    ThemeValue, // always, and marks the theme values changed
    // Marks the project modified whether or not it has pictures; the background image paths, the
    // menu side and the navigation button set use it.
    Always,
};

// Each choice list has an enum that names its entries. The enum's last entry must name the last
// label, or the list does not compile.
template <typename Choice, std::size_t N>
consteval std::span<const char *const> choiceLabels(const char *const (&labels)[N], Choice last)
{
    // Because the function is consteval, the throw becomes a compile error instead of a run-time
    // one. With kAlignment, Alignment::Right is 2, and 2 + 1 equals the three labels, so the span
    // is returned; an entry added to the enum alone stops the initializer from compiling. Only the
    // count is checked, not whether each label matches the entry at its place.
    if (std::size_t(last) + 1 != N)
        throw "the enum and the labels differ in length";
    // The span refers to the static label array, so it stays valid for the program's life.
    return labels;
}
// The labels of a choice enum; specialised beside each list.
template <typename Choice> inline constexpr std::span<const char *const> kChoiceLabels{};

// Files store the index: Left 0, Center 1, Right 2. Rows such as the index title alignment default
// to 1, centred.
enum class Alignment { Left, Center, Right };
inline constexpr const char *kAlignment[] = {"left", "center", "right"};
template <> inline constexpr std::span<const char *const> kChoiceLabels<Alignment> = choiceLabels(kAlignment, Alignment::Right);

// Stored as 0 or 1; a row with this list and no value() defaults to 0, normal.
enum class FontWeight { Normal, Bold };
inline constexpr const char *kWeight[] = {"normal", "bold"};
template <> inline constexpr std::span<const char *const> kChoiceLabels<FontWeight> = choiceLabels(kWeight, FontWeight::Bold);

// Ten styles, stored as 0 to 9. The border style rows mostly default to 4, "solid", and new
// projects start them at 0, "none".
enum class LineStyle { None, Hidden, Dotted, Dashed, Solid, Double, Groove, Ridge, Inset, Outset };
inline constexpr const char *kLineStyle[] = {"none",   "hidden", "dotted", "dashed", "solid",
                                             "double", "groove", "ridge",  "inset",  "outset"};
template <> inline constexpr std::span<const char *const> kChoiceLabels<LineStyle> = choiceLabels(kLineStyle, LineStyle::Outset);

// Where navigation stands on a page, stored as 0 to 2.
enum class VerticalPlace { Top, Bottom, Both };
inline constexpr const char *kVerticalPlace[] = {"top", "bottom", "both"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<VerticalPlace> = choiceLabels(kVerticalPlace, VerticalPlace::Both);

// The first three place the image vertically, the last three horizontally.
enum class BackgroundPosition { Top, Middle, Bottom, Left, Centre, Right };
// Files store the index 0 to 5, so the two "Center" labels still stand for two different
// positions.
inline constexpr const char *kBackgroundPosition[] = {"Top", "Center", "Bottom", "Left", "Center", "Right"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<BackgroundPosition> = choiceLabels(kBackgroundPosition,
                                                                                               BackgroundPosition::Right);

// The background repeat rows default to 1, "Repeat", and new projects start them at 0, "No
// Repeat".
enum class BackgroundRepeat { None, Both, Across, Down };
inline constexpr const char *kBackgroundRepeat[] = {"No Repeat", "Repeat", "Repeat - X", "Repeat - Y"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<BackgroundRepeat> = choiceLabels(kBackgroundRepeat,
                                                                                             BackgroundRepeat::Down);

// The sizing rules of thumbnails; web images have the first three.
enum class ThumbnailRatio { WidthIsMaxSize, HeightIsMaxSize, LongerSideIsMaxSize, SquareOfMaxSize };
// The thumbnail ratio row defaults to 2, the longer side. As option buttons, a stored 9 reads as 3
// and a stored -4 as -1.
inline constexpr const char *kThumbnailRatio[] = {"Width = Max Size", "Height = Max Size", "Width or Height = Max Size",
                                                  "Width = Height = Max Size"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<ThumbnailRatio> = choiceLabels(kThumbnailRatio,
                                                                                           ThumbnailRatio::SquareOfMaxSize);

// The first three labels of ThumbnailRatio, in the same order; its option row also defaults to 2.
enum class ImageRatio { WidthIsMaxSize, HeightIsMaxSize, LongerSideIsMaxSize };
inline constexpr const char *kImageRatio[] = {"Width = Max Size", "Height = Max Size", "Width or Height = Max Size"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<ImageRatio> = choiceLabels(kImageRatio,
                                                                                       ImageRatio::LongerSideIsMaxSize);

// Stored as an index 0 to 12. The thumbnail effect row has no value() and so defaults to 0, None.
enum class Effect {
    None,
    Grey,
    GreyBrighter,
    GreyDarker,
    Invert,
    Mosaic,
    Posterize,
    SplitBlur,
    GaussianBlur,
    Saturation,
    AntiAlias,
    Brighter,
    Darker
};
inline constexpr const char *kEffect[] = {"none",         "Grey",        "Grey Brighter *", "Grey Darker *",   "Invert",
                                          "Mosaic *",     "Posterize *", "Split Blur *",    "Gaussian Blur *", "Saturation *",
                                          "Anti Alias *", "Brighter *",  "Darker *"};
template <> inline constexpr std::span<const char *const> kChoiceLabels<Effect> = choiceLabels(kEffect, Effect::Darker);

// The resampling filter row's value(5) selects Lanczos3 as the default.
enum class ResamplingFilter { Box, Triangle, Hermite, Bell, Spline, Lanczos3, Mitchell };
inline constexpr const char *kResamplingFilter[] = {"Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos3", "Mitchell"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<ResamplingFilter> = choiceLabels(kResamplingFilter,
                                                                                             ResamplingFilter::Mitchell);

// The EXIF choice row starts at -1, which as a drop-down names no entry.
enum class ExifChoice {
    PhotoDate,
    CameraModel,
    CameraMake,
    MakerNote,
    Comments,
    // The separator is an entry too, so FileName is stored as 6, not 5.
    Separator,
    FileName,
    Today,
    YourText,
    Numeric,
    JpegComment,
    PhotoTitle,
    PhotoDescription
};
inline constexpr const char *kExifChoice[] = {"Photo Date",
                                              "Camera Model",
                                              "Camera Make",
                                              "Maker Note",
                                              "Comments",
                                              "-------------------------",
                                              "Filename wo extension",
                                              "Date",
                                              "Your text (see edit box)",
                                              "Numeric (1 ... N)",
                                              "JPEG Comment",
                                              "Photo Title",
                                              "Photo Description"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<ExifChoice> = choiceLabels(kExifChoice, ExifChoice::PhotoDescription);

// Themes hold the menu side at position 45, with 0, Left, as the theme's value.
enum class MenuSide { Left, Right };
inline constexpr const char *kMenuSide[] = {"Left", "Right"};
template <> inline constexpr std::span<const char *const> kChoiceLabels<MenuSide> = choiceLabels(kMenuSide, MenuSide::Right);

// The page navigation row defaults to 1, buttons.
enum class PageNavigation { Text, Buttons, Both };
inline constexpr const char *kPageNavigation[] = {"with Text", "with Buttons", "Both"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<PageNavigation> = choiceLabels(kPageNavigation, PageNavigation::Both);

enum class ShortDescriptionPlace { Below, Above };
inline constexpr const char *kShortDescriptionPlace[] = {"below", "above"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<ShortDescriptionPlace> = choiceLabels(kShortDescriptionPlace,
                                                                                                  ShortDescriptionPlace::Above);

enum class ExifTarget { ShortDescription, LongDescription };
inline constexpr const char *kExifTarget[] = {"Short Description", "Long Description"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<ExifTarget> = choiceLabels(kExifTarget, ExifTarget::LongDescription);

// The strip place row has no value(), so a missing key reads 0, Top.
enum class StripPlace { Top, Bottom };
inline constexpr const char *kStripPlace[] = {"Top", "Bottom"};
template <>
inline constexpr std::span<const char *const> kChoiceLabels<StripPlace> = choiceLabels(kStripPlace, StripPlace::Bottom);

// The extra code place row defaults to 1, End.
enum class ExtraPlace { Start, End };
inline constexpr const char *kExtraPlace[] = {"Start", "End"};
template <> inline constexpr std::span<const char *const> kChoiceLabels<ExtraPlace> = choiceLabels(kExtraPlace, ExtraPlace::End);

inline constexpr const char *kCopyrightDefault =
    "copyright <b>Tarvel 2025</b><br><a href=\"mailto:albums@tarvel.example\"> mail me</a>";

// One row of the table. Rows are written with the builder calls below; an integer default or start
// value serves integer and boolean rows, a text one the others.
struct StyleKeyInfo {
    // Defaults to keys::count, one past the last name, which namesAndKeysAreUnique rejects; row()
    // always sets it.
    keys::Name name = keys::count;
    // Its enum value, not the written spelling, groups rows in the uniqueness check.
    Section section = Section::Options;
    // The key as files spell it. Lookups and the uniqueness check ignore its letter case, and
    // theme() copies it as the theme key.
    const char *key = "";
    // Decides, through isNumber(), whether the number or the text fields below apply.
    ValueType type = ValueType::Text;
    // The default for Integer and Boolean rows; text rows leave it at 0.
    int number = 0;
    // The default for every other type; number rows leave it empty.
    const char *text = "";
    // Chooses between the row's own default and an outside value. unchanged(), dataFolder() and
    // albumFolder() change it.
    DefaultKind defaultKind = DefaultKind::Value;
    // Tells a start of 0 or "" apart from no start at all, since startNumber and startText default
    // to those same values.
    bool hasStart = false;
    int startNumber = 0;
    // Used by the text rows, as in the colour rows' starts.
    const char *startText = "";
    int minimum = 0; // a spin range when minimum < maximum
    // Together with minimum, 0 and 0 means no range; range(5, 5) gives none either, since hasRange
    // needs minimum below maximum.
    int maximum = 0;
    // Each of list(), options() and navigationSets() sets this, and the last call decides it.
    ListKind listKind = ListKind::None;
    // Points into a label array, and the row's number indexes it: the filter row's value(5) reads
    // "Lanczos3". It stays empty for None and for the navigation sets.
    std::span<const char *const> entries;
    bool mainpageSpelling = false; // written under the section spelling "Mainpage"
    // Cleared by themeOnly() for values that project files never hold.
    bool inProjectFile = true;
    bool writtenWhenSet = false; // a project file holds it only while it differs from the value a missing key reads
    // None unless rule() sets it.
    ModifiedRule modified = ModifiedRule::None;
    const char *themeKey = nullptr; // nullptr: themes do not hold the value
    int themePosition = -1; // place among a theme file's keys
    bool themeUnchanged = false; // a theme without the key leaves the value as it is
    // Set by theme(position, n); theme(position) leaves it 0 and sets themeUnchanged instead.
    int themeNumber = 0;
    // Set by theme(position, t); the scrollbar arrows take "#000000" here even though new projects
    // start them at "#FFFFFF".
    const char *themeText = "";

    // Colours, fonts and paths all fall outside it and use the text fields.
    constexpr bool isNumber() const { return type == ValueType::Integer || type == ValueType::Boolean; }
    // False for the default 0 and 0, so a row without range() has no spin range.
    constexpr bool hasRange() const { return minimum < maximum; }

    // Each builder copies the row, changes one or a few fields and returns the copy. Calls
    // therefore chain in a constant expression, and a later call overrides an earlier one. A
    // literal 0 picks this overload over the pointer one, because int is an exact match.
    constexpr StyleKeyInfo value(int n) const
    {
        auto r = *this;
        r.number = n;
        return r;
    }
    // Text rows use this; value("") picks it, so the default is stored as an empty text.
    constexpr StyleKeyInfo value(const char *t) const
    {
        auto r = *this;
        r.text = t;
        return r;
    }
    // A missing key keeps whatever the value held before the read. The colour rows pair it with
    // start() so that new projects still get a colour.
    constexpr StyleKeyInfo unchanged() const
    {
        auto r = *this;
        r.defaultKind = DefaultKind::Unchanged;
        return r;
    }
    // The aMap, tMap and iMap folders use this, so a missing key reads the program's data folder.
    constexpr StyleKeyInfo dataFolder() const
    {
        auto r = *this;
        r.defaultKind = DefaultKind::DataFolder;
        return r;
    }
    // The collector folder's missing key reads the album folder just read, so aMap must stand
    // before it among the Options rows.
    constexpr StyleKeyInfo albumFolder() const
    {
        auto r = *this;
        r.defaultKind = DefaultKind::AlbumFolder;
        return r;
    }
    // hasStart lets start(0) count as a start, which a zero startNumber alone could not show.
    constexpr StyleKeyInfo start(int n) const
    {
        auto r = *this;
        r.hasStart = true;
        r.startNumber = n;
        return r;
    }
    constexpr StyleKeyInfo start(const char *t) const
    {
        auto r = *this;
        r.hasStart = true;
        r.startText = t;
        return r;
    }
    // Sets the spin bounds, for example range(10, 1000) for the thumbnail size. The bounds count
    // only when low is below high.
    constexpr StyleKeyInfo range(int low, int high) const
    {
        auto r = *this;
        r.minimum = low;
        r.maximum = high;
        return r;
    }
    // Takes any label span; a label array converts to one and keeps its length, for example 3 for
    // kAlignment.
    constexpr StyleKeyInfo list(std::span<const char *const> e) const
    {
        auto r = *this;
        r.listKind = ListKind::DropDown;
        r.entries = e;
        return r;
    }
    // Takes the same kind of span as list(); whichever of the two is called last decides the list
    // kind.
    constexpr StyleKeyInfo options(std::span<const char *const> e) const
    {
        auto r = *this;
        r.listKind = ListKind::OptionButtons;
        r.entries = e;
        return r;
    }
    // Leaves entries as it was, which is empty for the navigation button set row, since the sets
    // come from the data folder.
    constexpr StyleKeyInfo navigationSets() const
    {
        auto r = *this;
        r.listKind = ListKind::NavigationSets;
        return r;
    }
    // Only the written name changes. section stays MainPage, so lookups and the uniqueness check
    // treat the row as MainPage, and FindStyleKey finds it under either spelling.
    constexpr StyleKeyInfo mainpage() const
    {
        auto r = *this;
        r.mainpageSpelling = true;
        return r;
    }
    // Theme-only rows stand after the project rows in the table, and most carry a theme position.
    constexpr StyleKeyInfo themeOnly() const
    {
        auto r = *this;
        r.inProjectFile = false;
        return r;
    }
    constexpr StyleKeyInfo onlyWrittenWhenSet() const
    {
        auto r = *this;
        r.writtenWhenSet = true;
        return r;
    }
    // Called at most once in each row; without it the rule stays None.
    constexpr StyleKeyInfo rule(ModifiedRule m) const
    {
        auto r = *this;
        r.modified = m;
        return r;
    }
    // Copies the current key as the theme key, so themeKeyName() must come after it to rename that
    // key. It sets themeUnchanged and leaves themeNumber and themeText at their defaults.
    constexpr StyleKeyInfo theme(int position) const
    {
        auto r = *this;
        r.themeKey = key;
        r.themePosition = position;
        r.themeUnchanged = true;
        return r;
    }
    // themeUnchanged stays false and n becomes the theme's value. theme(45, 0) picks this overload
    // because the literal 0 is an int.
    constexpr StyleKeyInfo theme(int position, int n) const
    {
        auto r = *this;
        r.themeKey = key;
        r.themePosition = position;
        r.themeNumber = n;
        return r;
    }
    // The text counterpart, as in theme(46, "Arial") for a font row.
    constexpr StyleKeyInfo theme(int position, const char *t) const
    {
        auto r = *this;
        r.themeKey = key;
        r.themePosition = position;
        r.themeText = t;
        return r;
    }
    // Only the theme key text changes. It is called after theme(), as for shortDescriptionColour,
    // which themes name "colorcap"; called before it, theme() would put the row's own key back.
    constexpr StyleKeyInfo themeKeyName(const char *name) const
    {
        auto r = *this;
        r.themeKey = name;
        return r;
    }
};

namespace registry_rows {
using S = Section;
using T = ValueType;
using M = ModifiedRule;
using N = keys::Name;
// Starts from the member defaults: the row's own default, number 0, empty text, no range or list,
// held in project files and not in themes. The builder calls then change whatever differs.
constexpr StyleKeyInfo row(keys::Name name, Section section, const char *key, ValueType type)
{
    StyleKeyInfo r;
    r.name = name;
    r.section = section;
    r.key = key;
    r.type = type;
    return r;
}

// Rows of one section stand in the order a project file holds them.
inline constexpr StyleKeyInfo kStyleKeys[] = {
    // Options
    row(N::projectFile, S::Options, "cName", T::ProjectPath),
    row(N::albumFolder, S::Options, "aMap", T::Folder).dataFolder(),
    row(N::thumbnailsFolder, S::Options, "tMap", T::Folder).dataFolder(),
    row(N::imagesFolder, S::Options, "iMap", T::Folder).dataFolder(),
    row(N::collectorFolder, S::Options, "iColl", T::Folder).albumFolder(),
    row(N::indexFileName, S::Options, "iname", T::LowerText).value("index.html").rule(M::WithPicturesNoPageView),
    row(N::indexIsFirstPage, S::Options, "startpage", T::Boolean).value(1),
    row(N::thumbnailMaxSize, S::Options, "nwidth", T::Integer).value(110).start(240).range(10, 1000).rule(M::WithPictures),
    row(N::thumbnailPrefix, S::Options, "pre", T::Text).value("th_").rule(M::WithPictures),
    row(N::thumbnailRatio, S::Options, "ratio", T::Integer).value(2).options(kThumbnailRatio).rule(M::WithPictures),
    row(N::thumbnailQuality, S::Options, "compr", T::Integer).value(65).start(82).range(1, 100).rule(M::WithPicturesNoPageView),
    row(N::workspaceColumns, S::Options, "col_count", T::Integer).value(5).range(1, 10000),
    row(N::largestThumbnailWidth, S::Options, "maxwi", T::Integer).value(25),
    row(N::largestThumbnailHeight, S::Options, "maxhe", T::Integer).value(25),
    row(N::thumbnailInfoPopup, S::Options, "hthumb", T::Boolean).value(1),
    row(N::thumbnailEffect, S::Options, "effect", T::Integer).list(kEffect).rule(M::WithPicturesNoPageView),
    row(N::thumbnailEffectAmount, S::Options, "amount", T::Integer).value(1).range(1, 25).rule(M::WithPicturesNoPageView),
    row(N::jpeg2000, S::Options, "l2000", T::Boolean),
    row(N::addExif, S::Options, "AddEXIF", T::Boolean).rule(M::WithPictures),
    row(N::exifInsteadOfLongDescription, S::Options, "EXIFipvLongDesc", T::Boolean).rule(M::WithPictures),
    row(N::extendedExif, S::Options, "GetExEXIFData", T::Boolean).rule(M::WithPictures),
    row(N::resizeImages, S::Options, "SetPhotoSize", T::Boolean).value(1).rule(M::WithPictures),
    row(N::imageMaxSize, S::Options, "MaxPHotoSize", T::Integer).value(800).start(1600).range(10, 32000).rule(M::WithPictures),
    row(N::imageQuality, S::Options, "UDCompressie", T::Integer)
        .value(65)
        .start(82)
        .range(1, 100)
        .rule(M::WithPicturesNoPageView),
    row(N::resamplingFilter, S::Options, "cbStretchFilter", T::Integer).value(5).list(kResamplingFilter),
    row(N::resizeOnlyLarger, S::Options, "cbOnlyGreaterImg", T::Boolean).value(1).rule(M::WithPictures),
    row(N::imageRatio, S::Options, "rgRatioImages", T::Integer).value(2).options(kImageRatio).rule(M::WithPictures),
    row(N::sortNameAscending, S::Options, "NameSortAZ", T::Boolean).value(1),
    row(N::sortDateAscending, S::Options, "DateSortAZ", T::Boolean).value(1),
    row(N::sortSizeAscending, S::Options, "SizeSortAZ", T::Boolean).value(1),
    row(N::sortedBy, S::Options, "SortedBy", T::Text),
    // Framed
    row(N::framedAlbum, S::Framed, "cbframedalbum", T::Boolean),
    row(N::menuSide, S::Framed, "menupos", T::Integer).options(kMenuSide).rule(M::Always).theme(45, 0),
    row(N::menuShortDescriptions, S::Framed, "ShortDesc", T::Boolean).value(1).rule(M::WithPictures),
    row(N::menuCopyright, S::Framed, "CopyR", T::Boolean).value(1).rule(M::WithPictures),
    row(N::menuTitle, S::Framed, "Title", T::Text).start("Main Title").rule(M::WithPictures),
    row(N::menuTitleFont, S::Framed, "fontTitle", T::Font).value("Arial").rule(M::ThemeValue).theme(46, "Arial"),
    row(N::menuTitleFontSize, S::Framed, "fontSize", T::Integer).value(16).range(4, 100).rule(M::ThemeValue).theme(47, 16),
    row(N::menuTitleColour, S::Framed, "fontcolor", T::Colour).unchanged().start("#000000").rule(M::ThemeValue).theme(51),
    row(N::menuTitleBackgroundColour, S::Framed, "BGcolor", T::Colour).unchanged().start("#C0C0C0").rule(M::ThemeValue).theme(52),
    row(N::menuTitleAlignment, S::Framed, "TAlign", T::Integer).list(kAlignment).rule(M::ThemeValue).theme(48, 0),
    row(N::menuTitleLetterSpacing, S::Framed, "fontSpacing", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(49, 2),
    row(N::menuTitleFontWeight, S::Framed, "fontWeight", T::Integer).list(kWeight).rule(M::ThemeValue).theme(50, 0),
    row(N::menuAddTitle, S::Framed, "AddMenu", T::Boolean).value(1).rule(M::WithPictures),
    row(N::menuNavigation, S::Framed, "UNavBut", T::Boolean).rule(M::WithPictures),
    row(N::menuColumns, S::Framed, "AColRow", T::Integer).value(1).range(1, 50).rule(M::WithPictures),
    row(N::menuExtraCode, S::Framed, "CBMenuED", T::Boolean).value(1).rule(M::WithPictures),
    row(N::ownPageFile, S::Framed, "ohtmlf", T::FilePath).value(kNone),
    row(N::useOwnPage, S::Framed, "useofp", T::Boolean).rule(M::WithPictures),
    row(N::linkToOwnPage, S::Framed, "link2op", T::Boolean).rule(M::WithPictures),
    row(N::ownPageLinkText, S::Framed, "hpname", T::Text).value("Home Page").start("vervang").rule(M::WithPictures),
    // MainPage
    row(N::indexColumns, S::MainPage, "col", T::Integer).value(5).start(4).range(1, 100).rule(M::WithPictures),
    row(N::indexRows, S::MainPage, "row", T::Integer).value(5).start(3).range(1, 100).rule(M::WithPictures),
    row(N::indexBackgroundColour, S::MainPage, "bgcolor", T::Colour)
        .value("#000000")
        .start("#C0C0C0")
        .rule(M::ThemeValue)
        .theme(31),
    row(N::indexTitle, S::MainPage, "title", T::Text).value("main page title").start("Main Title").rule(M::WithPictures),
    row(N::indexAddTitle, S::MainPage, "TPAddTitle", T::Boolean).value(1).rule(M::WithPictures),
    row(N::indexTitleFont, S::MainPage, "fontTitle", T::Font).value("Arial").rule(M::ThemeValue).theme(6, "Arial"),
    row(N::indexTitleFontSize, S::MainPage, "fontTitlesize", T::Integer)
        .value(12)
        .start(26)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(7, 10),
    row(N::indexTitleColour, S::MainPage, "fontTitlecolor", T::Colour)
        .value("#FFFFFF")
        .start("#000000")
        .rule(M::ThemeValue)
        .theme(32),
    row(N::linkColour, S::MainPage, "linkcolor", T::Colour).value("#0000FF").start("#0000FF").rule(M::ThemeValue).theme(33),
    row(N::linkHoverColour, S::MainPage, "linkOcolor", T::Colour).value("#800080").start("#000000").rule(M::ThemeValue).theme(34),
    row(N::linkActiveColour, S::MainPage, "linkAcolor", T::Colour)
        .value("#FF0000")
        .start("#FF0000")
        .rule(M::ThemeValue)
        .theme(35),
    row(N::indexTextColour, S::MainPage, "fontcolor", T::Colour).value("#FFFFFF").start("#000000").rule(M::ThemeValue).theme(37),
    row(N::indexTitleAlignment, S::MainPage, "titlealign", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue).theme(12, 1),
    row(N::thumbnailCellColour, S::MainPage, "colorThumb", T::Colour)
        .value("#FFFFFF")
        .start("#C0C0C0")
        .rule(M::ThemeValue)
        .theme(38),
    row(N::thumbnailSpaceAround, S::MainPage, "spaceThumb", T::Integer)
        .value(25)
        .start(10)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(8, 25),
    row(N::addShortDescriptions, S::MainPage, "withcap", T::Boolean).value(1).rule(M::WithPictures),
    row(N::indexFontSize, S::MainPage, "fsize", T::Integer).value(12).range(0, 100).mainpage().rule(M::ThemeValue).theme(10, 12),
    row(N::pageCaption, S::MainPage, "NextP", T::Text).value("Page").start("Go to").rule(M::WithPictures),
    row(N::indexTitleFontWeight, S::MainPage, "TitelFW", T::Integer).list(kWeight).rule(M::ThemeValue).theme(14, 0),
    row(N::shortDescriptionColour, S::MainPage, "FontColorShortDes", T::Colour)
        .unchanged()
        .start("#000000")
        .rule(M::ThemeValue)
        .theme(41)
        .themeKeyName("colorcap"),
    row(N::pageNavigation, S::MainPage, "TPNavPages", T::Integer).value(1).options(kPageNavigation).rule(M::WithPictures),
    row(N::pageNavigationAlignment, S::MainPage, "TPNavPagesHPos", T::Integer).value(1).list(kAlignment).rule(M::WithPictures),
    row(N::pageNavigationPlace, S::MainPage, "TPNavPagesVPos", T::Integer).value(1).list(kVerticalPlace).rule(M::WithPictures),
    row(N::pageNavigationPadding, S::MainPage, "TPNavPagesPadding", T::Integer)
        .value(30)
        .start(20)
        .range(1, 100)
        .rule(M::ThemeValue),
    row(N::shortDescriptionPlace, S::MainPage, "TPPositionShortDes", T::Integer)
        .options(kShortDescriptionPlace)
        .rule(M::ThemeValue)
        .theme(24, 0),
    row(N::themeName, S::MainPage, "theme", T::Text).value(kNone).mainpage(),
    row(N::themeFile, S::MainPage, "themefile", T::Text).value(kNone).mainpage(),
    row(N::indexBackgroundImage, S::MainPage, "ImTP", T::FilePath).value(kNone).mainpage().rule(M::Always),
    row(N::cellBackgroundImage, S::MainPage, "ImTC", T::FilePath).value(kNone).mainpage().rule(M::Always),
    row(N::indexUseBackgroundImage, S::MainPage, "UsebgimTP", T::Boolean).mainpage().rule(M::WithPictures),
    row(N::cellUseBackgroundImage, S::MainPage, "UsebgimTC", T::Boolean).mainpage(),
    row(N::indexBackgroundPosition, S::MainPage, "PosImTP", T::Integer)
        .value(1)
        .start(-1)
        .options(kBackgroundPosition)
        .rule(M::WithPictures)
        .theme(26, 1),
    row(N::indexBackgroundRepeat, S::MainPage, "aPPimTP", T::Integer)
        .value(1)
        .start(0)
        .options(kBackgroundRepeat)
        .mainpage()
        .rule(M::WithPictures)
        .theme(25, 1),
    row(N::indexTitleBackgroundColour, S::MainPage, "TfontBGcolor", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .rule(M::ThemeValue)
        .theme(39),
    row(N::copyright, S::MainPage, "copyr", T::Text).value(kCopyrightDefault).start("").rule(M::WithPictures),
    row(N::shortDescriptionBackgroundColour, S::MainPage, "colorbgcap", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .rule(M::ThemeValue)
        .theme(40),
    row(N::shortDescriptionFontSize, S::MainPage, "fontsizeCap", T::Integer)
        .value(12)
        .range(1, 100)
        .rule(M::ThemeValue)
        .theme(9, 12),
    row(N::indexFont, S::MainPage, "fontTP", T::Font).value("Arial").rule(M::ThemeValue).theme(11, "Arial"),
    row(N::indexTitleLetterSpacing, S::MainPage, "titlefTPLS", T::Integer)
        .value(2)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(13, 2),
    row(N::indexBackgroundFixed, S::MainPage, "fixed", T::Boolean).rule(M::WithPictures),
    row(N::shortDescriptionWithBackground, S::MainPage, "WSDBackGrTP", T::Boolean).rule(M::WithPictures),
    row(N::thumbnailWithCellColour, S::MainPage, "WThumbBorderTP", T::Boolean).rule(M::WithPictures),
    row(N::indexTitleWithBackground, S::MainPage, "WTitleBGTP", T::Boolean).rule(M::WithPictures),
    row(N::cellImageWithBorder, S::MainPage, "cbWithBorderImageTC", T::Boolean).rule(M::WithPictures),
    row(N::shortDescriptionLetterSpacing, S::MainPage, "LSPaceCap", T::Integer)
        .value(2)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(15, 2),
    row(N::shortDescriptionFontWeight, S::MainPage, "FontWCap", T::Integer).list(kWeight).rule(M::ThemeValue).theme(16, 0),
    row(N::shortDescriptionAlignment, S::MainPage, "AlgignCap", T::Integer)
        .value(1)
        .list(kAlignment)
        .rule(M::ThemeValue)
        .theme(17, 1),
    row(N::shortDescriptionPadding, S::MainPage, "TPPaddingShortDes", T::Integer)
        .start(0)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(18, 0),
    row(N::shortDescriptionFont, S::MainPage, "TPFontCap", T::Font).value("Arial").rule(M::ThemeValue).theme(29, "Arial"),
    row(N::cellBorderStyle, S::MainPage, "LSBorder", T::Integer)
        .value(4)
        .start(0)
        .list(kLineStyle)
        .rule(M::ThemeValue)
        .theme(19, 4),
    row(N::indexTitleBorderColour, S::MainPage, "TPTBColor", T::Colour)
        .unchanged()
        .start("#808080")
        .rule(M::ThemeValue)
        .theme(43)
        .themeKeyName("titlebordercolor"),
    row(N::indexTitleBorderStyle, S::MainPage, "TPTBStyle", T::Integer).list(kLineStyle).rule(M::ThemeValue).theme(20, 0),
    row(N::indexTitleBorderWidth, S::MainPage, "TPTBorderW", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(21, 2),
    row(N::cellBorderWidth, S::MainPage, "TPTBorderW2", T::Integer)
        .value(2)
        .start(1)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(22, 2),
    row(N::thumbnailSpaceBetween, S::MainPage, "TPSpBThumb", T::Integer)
        .value(1)
        .start(10)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(23, 1),
    row(N::shortDescriptionBorderStyle, S::MainPage, "TPBSShortDes", T::Integer)
        .value(4)
        .start(0)
        .list(kLineStyle)
        .rule(M::ThemeValue)
        .theme(27, 4),
    row(N::shortDescriptionBorderColour, S::MainPage, "TPSDBorderColor", T::Colour)
        .unchanged()
        .start("#808080")
        .rule(M::ThemeValue)
        .theme(44),
    row(N::shortDescriptionBorderWidth, S::MainPage, "TPSDBorderWidth", T::Integer)
        .value(1)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(30, 2),
    row(N::cellBorderColour, S::MainPage, "colorborder", T::Colour).unchanged().start("#808080").rule(M::ThemeValue).theme(42),
    row(N::exifTarget, S::MainPage, "rbAddEXIFSL", T::Integer).options(kExifTarget).rule(M::WithPictures),
    row(N::exifChoice, S::MainPage, "WhichEXIFData", T::Integer).start(-1).list(kExifChoice).rule(M::WithPictures),
    row(N::insertedText, S::MainPage, "NoEXIFText", T::Text).rule(M::WithPictures),
    row(N::insertedPrefix, S::MainPage, "Pre_Edit", T::Text).rule(M::WithPictures),
    row(N::insertedSuffix, S::MainPage, "Suf_Edit", T::Text).rule(M::WithPictures),
    row(N::insertWithPrefixAndSuffix, S::MainPage, "cbWithPrefSuf", T::Boolean).value(1).rule(M::WithPictures),
    row(N::indexTitleBorderSides, S::MainPage, "TPTitleBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(0, 15),
    row(N::cellBorderSides, S::MainPage, "TPBoxLine", T::Integer).value(15).rule(M::ThemeValue).theme(1, 15),
    row(N::shortDescriptionBorderSides, S::MainPage, "TPSDBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(2, 15),
    row(N::photoTitleBorderSides, S::MainPage, "PPTitleBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(3, 15),
    row(N::longDescriptionBorderSides, S::MainPage, "PPLDBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(4, 15),
    row(N::exifBorderSides, S::MainPage, "EXIFBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(5, 15),
    row(N::lengthUnit, S::MainPage, "cLengthUnit", T::Text).value("px"),
    row(N::photoTitleFontWeight, S::MainPage, "PPTitelFW", T::Integer).list(kWeight).rule(M::ThemeValue).theme(28, 0),
    // PhotoPage
    row(N::photoBackgroundImage, S::PhotoPage, "ImPP", T::FilePath).value(kNone).rule(M::Always),
    row(N::photoUseBackgroundImage, S::PhotoPage, "UsebgimPP", T::Boolean).rule(M::WithPictures),
    row(N::photoBackgroundPosition, S::PhotoPage, "PosImPP", T::Integer)
        .value(1)
        .start(-1)
        .options(kBackgroundPosition)
        .rule(M::WithPictures)
        .theme(80, 1),
    row(N::photoBackgroundRepeat, S::PhotoPage, "aPPimPP", T::Integer)
        .value(1)
        .start(0)
        .options(kBackgroundRepeat)
        .rule(M::WithPictures)
        .theme(79, 1),
    row(N::photoTitleFont, S::PhotoPage, "fontTitle", T::Font).value("Arial").rule(M::ThemeValue).theme(53, "Arial"),
    row(N::photoTitleFontSize, S::PhotoPage, "fontTitlesize", T::Integer)
        .value(10)
        .start(20)
        .range(1, 100)
        .rule(M::ThemeValue)
        .theme(54, 10),
    row(N::photoTitleColour, S::PhotoPage, "fontTitlecolor", T::Colour)
        .value("#FFFFFF")
        .start("#000000")
        .rule(M::ThemeValue)
        .theme(82),
    row(N::photoTitleAlignment, S::PhotoPage, "titlealign", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue),
    row(N::photoTitleBackgroundColour, S::PhotoPage, "fontTitleBGcolor", T::Colour)
        .value("#000000")
        .start("#C0C0C0")
        .rule(M::ThemeValue)
        .theme(83),
    row(N::photoTextColour, S::PhotoPage, "fontcolor", T::Colour).unchanged().start("#000000").rule(M::ThemeValue).theme(84),
    row(N::photoBackgroundColour, S::PhotoPage, "bgcolor", T::Colour).unchanged().start("#C0C0C0").rule(M::ThemeValue).theme(85),
    row(N::addLongDescriptions, S::PhotoPage, "addLD", T::Boolean).value(1).start(0).rule(M::WithPictures),
    row(N::photoFont, S::PhotoPage, "font", T::Font).value("Arial").rule(M::ThemeValue).theme(56, "Arial"),
    row(N::photoTitleWithNumber, S::PhotoPage, "TitleWithNumber", T::Boolean).rule(M::WithPictures),
    row(N::photoTitle, S::PhotoPage, "title", T::Text).value("Photo Page#").start("Title").rule(M::WithPictures),
    row(N::photoAddTitle, S::PhotoPage, "PPAddTitle", T::Boolean).value(1).rule(M::WithPictures),
    row(N::navigationPlace, S::PhotoPage, "navposv", T::Integer)
        .value(1)
        .start(0)
        .list(kVerticalPlace)
        .rule(M::WithPictures)
        .theme(57, 1),
    row(N::navigationAlignment, S::PhotoPage, "navposh", T::Integer).value(1).list(kAlignment).rule(M::WithPictures).theme(58, 1),
    row(N::photoFontSize, S::PhotoPage, "ppfontsize", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(59, 12),
    row(N::longDescriptionFont, S::PhotoPage, "ppfontld", T::Font).value("Arial").rule(M::ThemeValue).theme(55, "Arial"),
    row(N::navigationButtons, S::PhotoPage, "navim", T::Boolean).value(1).rule(M::WithPictures),
    row(N::navigationFont, S::PhotoPage, "ppnavfont", T::Font).value("Arial").rule(M::ThemeValue).theme(60, "Arial"),
    row(N::navigationFontSize, S::PhotoPage, "ppnavfontsize", T::Integer)
        .value(12)
        .range(1, 100)
        .rule(M::ThemeValue)
        .theme(61, 12),
    row(N::navigationPadding, S::PhotoPage, "PPNavPaddinge", T::Integer)
        .value(20)
        .start(12)
        .range(1, 100)
        .rule(M::ThemeValue)
        .theme(62, 20),
    row(N::photoTitleLetterSpacing, S::PhotoPage, "titlefPPLS", T::Integer)
        .value(2)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(63, 2),
    row(N::photoPadding, S::PhotoPage, "PPTitlePadding", T::Integer)
        .value(50)
        .start(10)
        .range(0, 1000)
        .rule(M::ThemeValue)
        .theme(64, 10),
    row(N::photoAlignment, S::PhotoPage, "PhotoPosition", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue).theme(65, 1),
    row(N::photoBackgroundFixed, S::PhotoPage, "fixed", T::Boolean).rule(M::WithPictures),
    row(N::photoTitleWithBackground, S::PhotoPage, "WTitleBGPP", T::Boolean).rule(M::WithPictures),
    row(N::longDescriptionWithBackground, S::PhotoPage, "WLDBackGrPP", T::Boolean).rule(M::WithPictures),
    row(N::photoTitleBorderColour, S::PhotoPage, "PPTBColor", T::Colour)
        .unchanged()
        .start("#808080")
        .rule(M::ThemeValue)
        .theme(88),
    row(N::photoTitleBorderStyle, S::PhotoPage, "PPTBStyle", T::Integer).list(kLineStyle).rule(M::ThemeValue).theme(66, 0),
    row(N::photoTitleBorderWidth, S::PhotoPage, "PPTBorderW", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(67, 2),
    row(N::indexCaption, S::PhotoPage, "PPHPNav", T::Text).value("Index").rule(M::WithPictures),
    row(N::previousCaption, S::PhotoPage, "PPPrevNav", T::Text).value("Previous").rule(M::WithPictures),
    row(N::nextCaption, S::PhotoPage, "PPNextNav", T::Text).value("Next").rule(M::WithPictures),
    row(N::firstCaption, S::PhotoPage, "PPFirstNav", T::Text).value("First").rule(M::WithPictures),
    row(N::lastCaption, S::PhotoPage, "PPLastNav", T::Text).value("Last").rule(M::WithPictures),
    row(N::longDescriptionAlignment, S::PhotoPage, "PPAlignLD", T::Integer)
        .value(1)
        .list(kAlignment)
        .rule(M::ThemeValue)
        .theme(68, 1),
    row(N::longDescriptionBorderWidth, S::PhotoPage, "PPLDBWPos", T::Integer)
        .value(1)
        .start(2)
        .range(0, 100)
        .rule(M::ThemeValue)
        .theme(69, 1),
    row(N::longDescriptionBorderStyle, S::PhotoPage, "PPLDBStyle", T::Integer).list(kLineStyle).rule(M::ThemeValue).theme(70, 0),
    row(N::longDescriptionBorderColour, S::PhotoPage, "PPLDBorCol", T::Colour)
        .unchanged()
        .start("#808080")
        .rule(M::ThemeValue)
        .theme(89),
    row(N::longDescriptionPadding, S::PhotoPage, "PPPaddingLD", T::Integer)
        .value(10)
        .range(1, 100)
        .rule(M::ThemeValue)
        .theme(71, 10),
    row(N::longDescriptionFontSize, S::PhotoPage, "PPFontSizeLD", T::Integer)
        .value(12)
        .range(1, 100)
        .rule(M::ThemeValue)
        .theme(72, 12),
    row(N::thumbnailStrip, S::PhotoPage, "PPThumbNavigation", T::Boolean).value(1).rule(M::WithPictures),
    row(N::thumbnailStripPlace, S::PhotoPage, "PPThumbNavPosition", T::Integer).options(kStripPlace).rule(M::WithPictures),
    row(N::addNavigation, S::PhotoPage, "PPNavAdd", T::Boolean).value(1).rule(M::WithPictures),
    row(N::colouredScrollbars, S::PhotoPage, "uScrBars", T::Boolean).rule(M::ThemeValue).theme(81, 0),
    row(N::navigationButtonSet, S::PhotoPage, "PPNavButSet", T::Integer).start(-1).navigationSets().rule(M::Always),
    row(N::exifFont, S::PhotoPage, "EXIFFont", T::Font).value("Arial").rule(M::ThemeValue).theme(73, "Arial"),
    row(N::exifTextColour, S::PhotoPage, "EXIFFontColor", T::Colour)
        .value("#000000")
        .start("#000000")
        .rule(M::ThemeValue)
        .theme(90, "#000000"),
    row(N::exifFontSize, S::PhotoPage, "EXIFFontSize", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(74, 12),
    row(N::exifBackgroundColour, S::PhotoPage, "EXIFBGColor", T::Colour)
        .value("#FFFFFF")
        .start("#C0C0C0")
        .rule(M::ThemeValue)
        .theme(91, "#FFFFFF"),
    row(N::exifAlignment, S::PhotoPage, "EXIFAlign", T::Integer).list(kAlignment).rule(M::ThemeValue).theme(75, 0),
    row(N::exifPadding, S::PhotoPage, "EXIFTextPadding", T::Integer).value(10).range(1, 100).rule(M::ThemeValue).theme(76, 10),
    row(N::exifBorderColour, S::PhotoPage, "EXIFBorderColor", T::Colour)
        .value("#008000")
        .start("#808080")
        .rule(M::ThemeValue)
        .theme(92, "#008000"),
    row(N::exifBorderWidth, S::PhotoPage, "EXIFBorderWidth", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(77, 2),
    row(N::exifBorderStyle, S::PhotoPage, "EXIFBorderStyle", T::Integer)
        .value(4)
        .start(0)
        .list(kLineStyle)
        .rule(M::ThemeValue)
        .theme(78, 4),
    // Common
    row(N::copyrightOnAllPages, S::Common, "useCR", T::Boolean).value(1).start(0).rule(M::WithPictures),
    // Extra
    row(N::extraCodePlace, S::Extra, "rbPosExtra", T::Integer).value(1).options(kExtraPlace).rule(M::WithPictures),
    row(N::addExtraCode, S::Extra, "add", T::Boolean).value(1).start(0).rule(M::WithPictures),
    // Screens: what today's screens and readers expect. A file without the section reads every switch
    // off and gives the classic pages; new projects start with the switches on.
    row(N::uprightPictures, S::Screens, "upright", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(N::stripGps, S::Screens, "noGps", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(N::highDensityImages, S::Screens, "hiDpi", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(N::phoneLayout, S::Screens, "phone", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(N::keyboardNavigation, S::Screens, "keyboard", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(N::accessibleText, S::Screens, "accessible", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(N::pageLanguage, S::Screens, "lang", T::Text).value("").rule(M::WithPictures),
    // Values added later are written only while they differ from what a missing key reads, so that
    // saving a project made before them keeps its file's bytes.
    row(N::hideFileNameCaptions, S::Screens, "hideNameCaptions", T::Boolean)
        .value(0)
        .start(1)
        .onlyWrittenWhenSet()
        .rule(M::WithPictures),
    row(N::footerWithoutLink, S::Screens, "plainFooter", T::Boolean).value(0).start(1).onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::photoViewer, S::Screens, "viewer", T::Boolean).value(0).start(1).onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::viewerWraps, S::Screens, "viewerWrap", T::Boolean).value(0).onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::slideshowSeconds, S::Screens, "slideshow", T::Integer)
        .value(4)
        .range(1, 600)
        .onlyWrittenWhenSet()
        .rule(M::WithPictures),
    row(N::responsiveIndex, S::Screens, "responsive", T::Boolean).value(0).start(1).onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::squareThumbnails, S::Screens, "squares", T::Boolean).value(0).onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::albumAddress, S::Screens, "albumUrl", T::Text).value("").onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::downloadOriginals, S::Screens, "download", T::Boolean).value(0).onlyWrittenWhenSet().rule(M::WithPictures),
    row(N::albumZip, S::Screens, "zip", T::Boolean).value(0).onlyWrittenWhenSet().rule(M::WithPictures),
    // Values that only themes and scrollbar schemes hold
    row(N::linkVisitedColour, S::MainPage, "linkVcolr", T::Colour)
        .unchanged()
        .start("#800080")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(36),
    row(N::longDescriptionTextColour, S::PhotoPage, "fontcolorLD", T::Colour)
        .unchanged()
        .start("#000000")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(86),
    row(N::longDescriptionBackgroundColour, S::PhotoPage, "bgcolorLD", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(87),
    // The theme's dark variant: "Section.key=#RRGGBB" pairs, one space apart (see ThemeFile.h).
    row(N::darkColours, S::Screens, "dark", T::Text).value("").themeOnly().rule(M::ThemeValue),
    row(N::indexScrollbarArrow, S::Scrollbar1, "arrow", T::Colour)
        .unchanged()
        .start("#FFFFFF")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(93, "#000000"),
    row(N::indexScrollbarFace, S::Scrollbar1, "face", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(94, "#C0C0C0"),
    row(N::indexScrollbarTrack, S::Scrollbar1, "track", T::Colour)
        .unchanged()
        .start("#D4D0C8")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(95, "#D4D0C8"),
    row(N::indexScrollbarShadow, S::Scrollbar1, "shadow", T::Colour)
        .unchanged()
        .start("#808080")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(96, "#808080"),
    row(N::indexScrollbarDarkShadow, S::Scrollbar1, "dshadow", T::Colour)
        .unchanged()
        .start("#000000")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(97, "#000000"),
    row(N::indexScrollbarHighlight, S::Scrollbar1, "highlight", T::Colour)
        .unchanged()
        .start("#FFFFFF")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(98, "#FFFFFF"),
    row(N::indexScrollbarLight, S::Scrollbar1, "3dcolor", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(99, "#C0C0C0"),
    row(N::photoScrollbarArrow, S::Scrollbar2, "arrow", T::Colour)
        .unchanged()
        .start("#FFFFFF")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(100, "#000000"),
    row(N::photoScrollbarFace, S::Scrollbar2, "face", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(101, "#C0C0C0"),
    row(N::photoScrollbarTrack, S::Scrollbar2, "track", T::Colour)
        .unchanged()
        .start("#D4D0C8")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(102, "#D4D0C8"),
    row(N::photoScrollbarShadow, S::Scrollbar2, "shadow", T::Colour)
        .unchanged()
        .start("#808080")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(103, "#808080"),
    row(N::photoScrollbarDarkShadow, S::Scrollbar2, "dshadow", T::Colour)
        .unchanged()
        .start("#000000")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(104, "#000000"),
    row(N::photoScrollbarHighlight, S::Scrollbar2, "highlight", T::Colour)
        .unchanged()
        .start("#FFFFFF")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(105, "#FFFFFF"),
    row(N::photoScrollbarLight, S::Scrollbar2, "3dcolor", T::Colour)
        .unchanged()
        .start("#C0C0C0")
        .themeOnly()
        .rule(M::ThemeValue)
        .theme(106, "#C0C0C0"),
};
}
using registry_rows::kStyleKeys;

// Counts every row, theme-only ones included; the static_assert requires it to equal keys::count.
inline constexpr int kStyleKeyCount = int(std::size(kStyleKeys));

// A row of kStyleKeys, given by its name (keys::thumbnailsFolder) or its place.
struct StyleKey {
    // The row's place in kStyleKeys, which equals its keys::Name; info() needs it to lie in 0 to
    // kStyleKeyCount - 1.
    int index = 0;
    // Implicit, so a keys::Name such as keys::thumbnailsFolder can be passed wherever a StyleKey
    // is expected.
    constexpr StyleKey(keys::Name name)
        : index(name)
    {
    }
    // Explicit, so a plain int never turns into a key unnoticed; the lookups build their keys from
    // hash values this way.
    constexpr explicit StyleKey(int place)
        : index(place)
    {
    }
    // A reference into the static table, valid for the program's life.
    constexpr const StyleKeyInfo &info() const { return kStyleKeys[index]; }
    friend constexpr bool operator==(StyleKey, StyleKey) = default;
};

// Indexes the array by the enum's value: Section::Screens is 6 and gives "Screens". The array must
// hold one name for each Section entry, in the enum's order.
constexpr std::string_view SectionName(Section section)
{
    constexpr std::string_view names[] = {"Options", "Framed",  "MainPage",   "PhotoPage", "Common",
                                          "Extra",   "Screens", "Scrollbar1", "Scrollbar2"};
    return names[int(section)];
}

// The name a row is written under.
constexpr std::string_view WrittenSectionName(const StyleKeyInfo &info)
{
    // For a MainPage row marked by mainpage(), such as fsize, this gives "Mainpage"; every other
    // row gets its section's own name.
    return info.mainpageSpelling ? std::string_view("Mainpage") : SectionName(info.section);
}

// Compares lengths first, then byte by byte with only ASCII A to Z folded. "fontSize" equals
// "FONTSIZE", while every other byte must match exactly.
constexpr bool sameKeyText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Letter case ignored.
constexpr bool keyTextBefore(std::string_view a, std::string_view b)
{
    // Orders like a dictionary with ASCII letters folded, so "Abc" comes before "abd". When one
    // text is a prefix of the other, the shorter comes first, so "col" comes before "col_count".
    // Texts that differ only in case are neither before the other, which keeps the order valid for
    // std::sort.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return lower(a[i]) < lower(b[i]);
    }
    return a.size() < b.size();
}

// Every name stands for the row at its place, and files name each row by one key: no two rows of a
// section share a key, letter case ignored. The command line takes a readable name alone, so no two
// rows share one, letter case ignored, whatever their sections. Sorted, equal texts stand side by
// side: comparing every pair would pass the constexpr step limits of clang and MSVC.
consteval bool namesAndKeysAreUnique()
{
    // A table longer or shorter than the list of names fails here, before any row is compared.
    if (kStyleKeyCount != keys::count)
        return false;
    // byName and byKey start as the row places 0, 1, 2 and so on. They are then sorted by
    // different texts, so each check needs to compare only neighbours.
    std::array<int, kStyleKeyCount> byName{}, byKey{};
    std::array<std::string_view, kStyleKeyCount> names{};
    for (int i = 0; i < kStyleKeyCount; ++i) {
        // Makes each row's place and its keys::Name the same number, which StyleKey(keys::Name)
        // and ReadableName rely on.
        if (kStyleKeys[i].name != i)
            return false;
        byName[i] = byKey[i] = i;
        // Views of the name texts, so the comparator can work on row places.
        names[i] = keys::kNameTexts[i];
    }
    // std::sort is constexpr since C++20, so this sort runs at compile time.
    std::sort(byName.begin(), byName.end(), [&names](int a, int b) { return keyTextBefore(names[a], names[b]); });
    // Sorting by section first keeps each section's rows together. Within a section, keys that
    // differ only in case end up side by side.
    std::sort(byKey.begin(), byKey.end(), [](int a, int b) {
        if (kStyleKeys[a].section != kStyleKeys[b].section)
            return kStyleKeys[a].section < kStyleKeys[b].section;
        return keyTextBefore(kStyleKeys[a].key, kStyleKeys[b].key);
    });
    // After sorting, equal texts sit next to each other, so n - 1 neighbour checks replace n(n -
    // 1)/2 pair checks.
    for (int k = 1; k < kStyleKeyCount; ++k) {
        // Name texts must differ across all sections, since the command line gives a name without
        // a section.
        if (sameKeyText(names[byName[k - 1]], names[byName[k]]))
            return false;
        const StyleKeyInfo &before = kStyleKeys[byKey[k - 1]], &row = kStyleKeys[byKey[k]];
        // A key may repeat across sections, as "fontTitle" does in Framed, MainPage and PhotoPage;
        // only a repeat within one section fails.
        if (before.section == row.section && sameKeyText(before.key, row.key))
            return false;
    }
    return true;
}
// Fails to compile when a row stands out of its name's order, when the row count differs from the
// number of names, or when two texts clash.
static_assert(namesAndKeysAreUnique(), "each row needs its own name, in row order, and its own key");

// The row of a section and key as a file names them (letter case ignored, "Mainpage" included).
std::optional<StyleKey> FindStyleKey(const QString &section, const QString &key);
// The row of a readable name ("thumbnailMaxSize"), letter case ignored.
std::optional<StyleKey> FindStyleKeyNamed(const QString &name);

// Works because row i carries name i, so the name texts can be indexed by the row's place.
constexpr std::string_view ReadableName(StyleKey key)
{
    return keys::kNameTexts[key.index];
}

}
