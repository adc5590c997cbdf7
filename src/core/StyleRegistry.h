#pragma once

#include <QString>

#include <iterator>
#include <optional>
#include <span>
#include <string_view>

// The one table of every value a project file, a theme file or the settings file names by key:
// its section, type, default and start value, how a stored text is limited, and which modified rule
// and which theme key apply. Project and theme readers and writers, the modified rules and the
// settings pages are loops over this table; a special case is a column of a row.
namespace kelmo {

enum class Section : unsigned char { Options, Framed, MainPage, PhotoPage, Common, Extra, Screens, Scrollbar1, Scrollbar2 };

enum class ValueType : unsigned char {
    Text,
    LowerText,   // lower-cased on reading
    Integer,
    Boolean,     // held as 1 or 0
    Colour,      // "#RRGGBB"
    Font,        // a font family; a name that is not installed leaves the value unchanged
    Folder,      // ends in one '/'
    FilePath,    // a file or "[none]"; a file that does not exist reads as "[none]"
    ProjectPath, // the project file's own path: written, never read
};

// Where the value of a missing key comes from.
enum class DefaultKind : unsigned char {
    Value,       // the row's default
    Unchanged,   // the value held before the read
    DataFolder,  // the program's data folder
    AlbumFolder, // the album folder ("aMap") just read
};

// How a stored list index is limited.
enum class ListKind : unsigned char {
    None,
    DropDown,       // an index that names no entry becomes -1
    OptionButtons,  // above the last entry: the last; negative: -1
    NavigationSets, // a drop-down over the navigation button sets found in the data folder
};

// Which edits of the value mark the project modified.
enum class ModifiedRule : unsigned char {
    None,
    WithPictures,           // only when the project has pictures; refreshes the own-first-page view
    WithPicturesNoPageView, // only when the project has pictures
    ThemeValue,             // always, and marks the theme values changed
    Always,
};

inline constexpr const char *kAlignment[] = {"left", "center", "right"};
inline constexpr const char *kWeight[] = {"normal", "bold"};
inline constexpr const char *kLineStyle[] = {"none", "hidden", "dotted", "dashed", "solid",
                                             "double", "groove", "ridge", "inset", "outset"};
inline constexpr const char *kVerticalPlace[] = {"top", "bottom", "both"};
inline constexpr const char *kBackgroundPosition[] = {"Top", "Center", "Bottom", "Left", "Center", "Right"};
inline constexpr const char *kBackgroundRepeat[] = {"No Repeat", "Repeat", "Repeat - X", "Repeat - Y"};
inline constexpr const char *kThumbnailRatio[] = {"Width = Max Size", "Height = Max Size",
                                                  "Width or Height = Max Size", "Width = Height = Max Size"};
inline constexpr const char *kImageRatio[] = {"Width = Max Size", "Height = Max Size", "Width or Height = Max Size"};
inline constexpr const char *kEffect[] = {"none", "Grey", "Grey Brighter *", "Grey Darker *", "Invert",
                                          "Mosaic *", "Posterize *", "Split Blur *", "Gaussian Blur *",
                                          "Saturation *", "Anti Alias *", "Brighter *", "Darker *"};
inline constexpr const char *kResamplingFilter[] = {"Box", "Triangle", "Hermite", "Bell", "Spline", "Lanczos3", "Mitchell"};
inline constexpr const char *kExifChoice[] = {"Photo Date", "Camera Model", "Camera Make", "Maker Note", "Comments",
                                              "--------------------", "Filename wo extension", "Date",
                                              "Your text (see edit box)", "Numeric (1 ... N)", "JPEG Comment",
                                              "Photo Title", "Photo Description"};
inline constexpr const char *kMenuSide[] = {"Left", "Right"};
inline constexpr const char *kPageNavigation[] = {"with Text", "with Buttons", "Both"};
inline constexpr const char *kShortDescriptionPlace[] = {"below", "above"};
inline constexpr const char *kExifTarget[] = {"Short Description", "Long Description"};
inline constexpr const char *kStripPlace[] = {"Top", "Bottom"};
inline constexpr const char *kExtraPlace[] = {"Start", "End"};

inline constexpr const char *kCopyrightDefault =
    "copyright <b>Tarvel 2025</b><br><a href=\"mailto:albums@tarvel.example\"> mail me</a>";
inline constexpr const char *kCopyrightStart =
    "Your Name 2005<br><a href=\"mailto:your e-mail address\">mail me</a><br>"
    "<a href=\"https://kelmo.tarvel.example/\">back to homepage</a>";

// One row of the table. Rows are written with the builder calls below; an integer default or start
// value serves integer and boolean rows, a text one the others.
struct StyleKeyInfo {
    Section section = Section::Options;
    const char *key = "";
    ValueType type = ValueType::Text;
    int number = 0;
    const char *text = "";
    DefaultKind defaultKind = DefaultKind::Value;
    bool hasStart = false;
    int startNumber = 0;
    const char *startText = "";
    int minimum = 0; // a spin range when minimum < maximum
    int maximum = 0;
    ListKind listKind = ListKind::None;
    std::span<const char *const> entries;
    bool mainpageSpelling = false; // written under the section spelling "Mainpage"
    bool inProjectFile = true;
    ModifiedRule modified = ModifiedRule::None;
    const char *themeKey = nullptr; // nullptr: themes do not hold the value
    int themePosition = -1;         // place among a theme file's keys
    bool themeUnchanged = false;    // a theme without the key leaves the value as it is
    int themeNumber = 0;
    const char *themeText = "";

    constexpr bool isNumber() const { return type == ValueType::Integer || type == ValueType::Boolean; }
    constexpr bool hasRange() const { return minimum < maximum; }

    constexpr StyleKeyInfo value(int n) const { auto r = *this; r.number = n; return r; }
    constexpr StyleKeyInfo value(const char *t) const { auto r = *this; r.text = t; return r; }
    constexpr StyleKeyInfo unchanged() const { auto r = *this; r.defaultKind = DefaultKind::Unchanged; return r; }
    constexpr StyleKeyInfo dataFolder() const { auto r = *this; r.defaultKind = DefaultKind::DataFolder; return r; }
    constexpr StyleKeyInfo albumFolder() const { auto r = *this; r.defaultKind = DefaultKind::AlbumFolder; return r; }
    constexpr StyleKeyInfo start(int n) const { auto r = *this; r.hasStart = true; r.startNumber = n; return r; }
    constexpr StyleKeyInfo start(const char *t) const { auto r = *this; r.hasStart = true; r.startText = t; return r; }
    constexpr StyleKeyInfo range(int low, int high) const { auto r = *this; r.minimum = low; r.maximum = high; return r; }
    constexpr StyleKeyInfo list(std::span<const char *const> e) const { auto r = *this; r.listKind = ListKind::DropDown; r.entries = e; return r; }
    constexpr StyleKeyInfo options(std::span<const char *const> e) const { auto r = *this; r.listKind = ListKind::OptionButtons; r.entries = e; return r; }
    constexpr StyleKeyInfo navigationSets() const { auto r = *this; r.listKind = ListKind::NavigationSets; return r; }
    constexpr StyleKeyInfo mainpage() const { auto r = *this; r.mainpageSpelling = true; return r; }
    constexpr StyleKeyInfo themeOnly() const { auto r = *this; r.inProjectFile = false; return r; }
    constexpr StyleKeyInfo rule(ModifiedRule m) const { auto r = *this; r.modified = m; return r; }
    constexpr StyleKeyInfo theme(int position) const { auto r = *this; r.themeKey = key; r.themePosition = position; r.themeUnchanged = true; return r; }
    constexpr StyleKeyInfo theme(int position, int n) const { auto r = *this; r.themeKey = key; r.themePosition = position; r.themeNumber = n; return r; }
    constexpr StyleKeyInfo theme(int position, const char *t) const { auto r = *this; r.themeKey = key; r.themePosition = position; r.themeText = t; return r; }
    constexpr StyleKeyInfo themeKeyName(const char *name) const { auto r = *this; r.themeKey = name; return r; }
};

namespace registry_rows {
using S = Section;
using T = ValueType;
using M = ModifiedRule;
constexpr StyleKeyInfo row(Section section, const char *key, ValueType type)
{
    StyleKeyInfo r;
    r.section = section;
    r.key = key;
    r.type = type;
    return r;
}

// Rows of one section stand in the order a project file holds them.
inline constexpr StyleKeyInfo kStyleKeys[] = {
    // Options
    row(S::Options, "cName", T::ProjectPath),
    row(S::Options, "aMap", T::Folder).dataFolder(),
    row(S::Options, "tMap", T::Folder).dataFolder(),
    row(S::Options, "iMap", T::Folder).dataFolder(),
    row(S::Options, "iColl", T::Folder).albumFolder(),
    row(S::Options, "iname", T::LowerText).value("index.html").rule(M::WithPicturesNoPageView),
    row(S::Options, "startpage", T::Boolean).value(1),
    row(S::Options, "nwidth", T::Integer).value(110).range(10, 1000).rule(M::WithPictures),
    row(S::Options, "pre", T::Text).value("th_").rule(M::WithPictures),
    row(S::Options, "ratio", T::Integer).value(2).options(kThumbnailRatio).rule(M::WithPictures),
    row(S::Options, "compr", T::Integer).value(65).range(1, 100).rule(M::WithPicturesNoPageView),
    row(S::Options, "col_count", T::Integer).value(5).range(1, 10000),
    row(S::Options, "maxwi", T::Integer).value(25),
    row(S::Options, "maxhe", T::Integer).value(25),
    row(S::Options, "hthumb", T::Boolean).value(1),
    row(S::Options, "effect", T::Integer).list(kEffect).rule(M::WithPicturesNoPageView),
    row(S::Options, "amount", T::Integer).value(1).range(1, 25).rule(M::WithPicturesNoPageView),
    row(S::Options, "l2000", T::Boolean),
    row(S::Options, "AddEXIF", T::Boolean).rule(M::WithPictures),
    row(S::Options, "EXIFipvLongDesc", T::Boolean).rule(M::WithPictures),
    row(S::Options, "GetExEXIFData", T::Boolean).rule(M::WithPictures),
    row(S::Options, "SetPhotoSize", T::Boolean).value(1).rule(M::WithPictures),
    row(S::Options, "MaxPHotoSize", T::Integer).value(800).range(10, 32000).rule(M::WithPictures),
    row(S::Options, "UDCompressie", T::Integer).value(65).range(1, 100).rule(M::WithPicturesNoPageView),
    row(S::Options, "cbStretchFilter", T::Integer).value(5).list(kResamplingFilter),
    row(S::Options, "cbOnlyGreaterImg", T::Boolean).value(1).rule(M::WithPictures),
    row(S::Options, "rgRatioImages", T::Integer).value(2).options(kImageRatio).rule(M::WithPictures),
    row(S::Options, "NameSortAZ", T::Boolean).value(1),
    row(S::Options, "DateSortAZ", T::Boolean).value(1),
    row(S::Options, "SizeSortAZ", T::Boolean).value(1),
    row(S::Options, "SortedBy", T::Text),
    // Framed
    row(S::Framed, "cbframedalbum", T::Boolean),
    row(S::Framed, "menupos", T::Integer).options(kMenuSide).rule(M::Always).theme(45, 0),
    row(S::Framed, "ShortDesc", T::Boolean).value(1).rule(M::WithPictures),
    row(S::Framed, "CopyR", T::Boolean).value(1).rule(M::WithPictures),
    row(S::Framed, "Title", T::Text).start("Main Title").rule(M::WithPictures),
    row(S::Framed, "fontTitle", T::Font).value("Arial").rule(M::ThemeValue).theme(46, "Arial"),
    row(S::Framed, "fontSize", T::Integer).value(16).range(4, 100).rule(M::ThemeValue).theme(47, 16),
    row(S::Framed, "fontcolor", T::Colour).unchanged().start("#000000").rule(M::ThemeValue).theme(51),
    row(S::Framed, "BGcolor", T::Colour).unchanged().start("#C0C0C0").rule(M::ThemeValue).theme(52),
    row(S::Framed, "TAlign", T::Integer).list(kAlignment).rule(M::ThemeValue).theme(48, 0),
    row(S::Framed, "fontSpacing", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(49, 2),
    row(S::Framed, "fontWeight", T::Integer).list(kWeight).rule(M::ThemeValue).theme(50, 0),
    row(S::Framed, "AddMenu", T::Boolean).value(1).rule(M::WithPictures),
    row(S::Framed, "UNavBut", T::Boolean).rule(M::WithPictures),
    row(S::Framed, "AColRow", T::Integer).value(1).range(1, 50).rule(M::WithPictures),
    row(S::Framed, "CBMenuED", T::Boolean).value(1).rule(M::WithPictures),
    row(S::Framed, "ohtmlf", T::FilePath).value("[none]"),
    row(S::Framed, "useofp", T::Boolean).rule(M::WithPictures),
    row(S::Framed, "link2op", T::Boolean).rule(M::WithPictures),
    row(S::Framed, "hpname", T::Text).value("Home Page").start("vervang").rule(M::WithPictures),
    // MainPage
    row(S::MainPage, "col", T::Integer).value(5).start(4).range(1, 100).rule(M::WithPictures),
    row(S::MainPage, "row", T::Integer).value(5).start(3).range(1, 100).rule(M::WithPictures),
    row(S::MainPage, "bgcolor", T::Colour).value("#000000").start("#C0C0C0").rule(M::ThemeValue).theme(31),
    row(S::MainPage, "title", T::Text).value("main page title").start("Main Title").rule(M::WithPictures),
    row(S::MainPage, "TPAddTitle", T::Boolean).value(1).rule(M::WithPictures),
    row(S::MainPage, "fontTitle", T::Font).value("Arial").rule(M::ThemeValue).theme(6, "Arial"),
    row(S::MainPage, "fontTitlesize", T::Integer).value(12).start(26).range(0, 100).rule(M::ThemeValue).theme(7, 10),
    row(S::MainPage, "fontTitlecolor", T::Colour).value("#FFFFFF").start("#000000").rule(M::ThemeValue).theme(32),
    row(S::MainPage, "linkcolor", T::Colour).value("#0000FF").start("#0000FF").rule(M::ThemeValue).theme(33),
    row(S::MainPage, "linkOcolor", T::Colour).value("#800080").start("#000000").rule(M::ThemeValue).theme(34),
    row(S::MainPage, "linkAcolor", T::Colour).value("#FF0000").start("#FF0000").rule(M::ThemeValue).theme(35),
    row(S::MainPage, "fontcolor", T::Colour).value("#FFFFFF").start("#000000").rule(M::ThemeValue).theme(37),
    row(S::MainPage, "titlealign", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue).theme(12, 1),
    row(S::MainPage, "colorThumb", T::Colour).value("#FFFFFF").start("#C0C0C0").rule(M::ThemeValue).theme(38),
    row(S::MainPage, "spaceThumb", T::Integer).value(25).start(10).range(0, 100).rule(M::ThemeValue).theme(8, 25),
    row(S::MainPage, "withcap", T::Boolean).value(1).rule(M::WithPictures),
    row(S::MainPage, "fsize", T::Integer).value(12).range(0, 100).mainpage().rule(M::ThemeValue).theme(10, 12),
    row(S::MainPage, "NextP", T::Text).value("Page").start("Go to").rule(M::WithPictures),
    row(S::MainPage, "TitelFW", T::Integer).list(kWeight).rule(M::ThemeValue).theme(14, 0),
    row(S::MainPage, "FontColorShortDes", T::Colour).unchanged().start("#000000").rule(M::ThemeValue).theme(41).themeKeyName("colorcap"),
    row(S::MainPage, "TPNavPages", T::Integer).value(1).options(kPageNavigation).rule(M::WithPictures),
    row(S::MainPage, "TPNavPagesHPos", T::Integer).value(1).list(kAlignment).rule(M::WithPictures),
    row(S::MainPage, "TPNavPagesVPos", T::Integer).value(1).list(kVerticalPlace).rule(M::WithPictures),
    row(S::MainPage, "TPNavPagesPadding", T::Integer).value(30).start(20).range(1, 100).rule(M::ThemeValue),
    row(S::MainPage, "TPPositionShortDes", T::Integer).options(kShortDescriptionPlace).rule(M::ThemeValue).theme(24, 0),
    row(S::MainPage, "theme", T::Text).value("[none]").mainpage(),
    row(S::MainPage, "themefile", T::Text).value("[none]").mainpage(),
    row(S::MainPage, "ImTP", T::FilePath).value("[none]").mainpage().rule(M::Always),
    row(S::MainPage, "ImTC", T::FilePath).value("[none]").mainpage().rule(M::Always),
    row(S::MainPage, "UsebgimTP", T::Boolean).mainpage().rule(M::WithPictures),
    row(S::MainPage, "UsebgimTC", T::Boolean).mainpage(),
    row(S::MainPage, "PosImTP", T::Integer).value(1).start(-1).options(kBackgroundPosition).rule(M::WithPictures).theme(26, 1),
    row(S::MainPage, "aPPimTP", T::Integer).value(1).start(0).options(kBackgroundRepeat).mainpage().rule(M::WithPictures).theme(25, 1),
    row(S::MainPage, "TfontBGcolor", T::Colour).unchanged().start("#C0C0C0").rule(M::ThemeValue).theme(39),
    row(S::MainPage, "copyr", T::Text).value(kCopyrightDefault).start(kCopyrightStart).rule(M::WithPictures),
    row(S::MainPage, "colorbgcap", T::Colour).unchanged().start("#C0C0C0").rule(M::ThemeValue).theme(40),
    row(S::MainPage, "fontsizeCap", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(9, 12),
    row(S::MainPage, "fontTP", T::Font).value("Arial").rule(M::ThemeValue).theme(11, "Arial"),
    row(S::MainPage, "titlefTPLS", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(13, 2),
    row(S::MainPage, "fixed", T::Boolean).rule(M::WithPictures),
    row(S::MainPage, "WSDBackGrTP", T::Boolean).rule(M::WithPictures),
    row(S::MainPage, "WThumbBorderTP", T::Boolean).rule(M::WithPictures),
    row(S::MainPage, "WTitleBGTP", T::Boolean).rule(M::WithPictures),
    row(S::MainPage, "cbWithBorderImageTC", T::Boolean).rule(M::WithPictures),
    row(S::MainPage, "LSPaceCap", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(15, 2),
    row(S::MainPage, "FontWCap", T::Integer).list(kWeight).rule(M::ThemeValue).theme(16, 0),
    row(S::MainPage, "AlgignCap", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue).theme(17, 1),
    row(S::MainPage, "TPPaddingShortDes", T::Integer).start(0).range(0, 100).rule(M::ThemeValue).theme(18, 0),
    row(S::MainPage, "TPFontCap", T::Font).value("Arial").rule(M::ThemeValue).theme(29, "Arial"),
    row(S::MainPage, "LSBorder", T::Integer).value(4).start(0).list(kLineStyle).rule(M::ThemeValue).theme(19, 4),
    row(S::MainPage, "TPTBColor", T::Colour).unchanged().start("#808080").rule(M::ThemeValue).theme(43).themeKeyName("titlebordercolor"),
    row(S::MainPage, "TPTBStyle", T::Integer).list(kLineStyle).rule(M::ThemeValue).theme(20, 0),
    row(S::MainPage, "TPTBorderW", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(21, 2),
    row(S::MainPage, "TPTBorderW2", T::Integer).value(2).start(1).range(0, 100).rule(M::ThemeValue).theme(22, 2),
    row(S::MainPage, "TPSpBThumb", T::Integer).value(1).start(10).range(0, 100).rule(M::ThemeValue).theme(23, 1),
    row(S::MainPage, "TPBSShortDes", T::Integer).value(4).start(0).list(kLineStyle).rule(M::ThemeValue).theme(27, 4),
    row(S::MainPage, "TPSDBorderColor", T::Colour).unchanged().start("#808080").rule(M::ThemeValue).theme(44),
    row(S::MainPage, "TPSDBorderWidth", T::Integer).value(1).range(0, 100).rule(M::ThemeValue).theme(30, 2),
    row(S::MainPage, "colorborder", T::Colour).unchanged().start("#808080").rule(M::ThemeValue).theme(42),
    row(S::MainPage, "rbAddEXIFSL", T::Integer).options(kExifTarget).rule(M::WithPictures),
    row(S::MainPage, "WhichEXIFData", T::Integer).start(-1).list(kExifChoice).rule(M::WithPictures),
    row(S::MainPage, "NoEXIFText", T::Text).rule(M::WithPictures),
    row(S::MainPage, "Pre_Edit", T::Text).rule(M::WithPictures),
    row(S::MainPage, "Suf_Edit", T::Text).rule(M::WithPictures),
    row(S::MainPage, "cbWithPrefSuf", T::Boolean).value(1).rule(M::WithPictures),
    row(S::MainPage, "TPTitleBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(0, 15),
    row(S::MainPage, "TPBoxLine", T::Integer).value(15).rule(M::ThemeValue).theme(1, 15),
    row(S::MainPage, "TPSDBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(2, 15),
    row(S::MainPage, "PPTitleBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(3, 15),
    row(S::MainPage, "PPLDBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(4, 15),
    row(S::MainPage, "EXIFBorderLines", T::Integer).value(15).rule(M::ThemeValue).theme(5, 15),
    row(S::MainPage, "cLengthUnit", T::Text).value("px"),
    row(S::MainPage, "PPTitelFW", T::Integer).list(kWeight).rule(M::ThemeValue).theme(28, 0),
    // PhotoPage
    row(S::PhotoPage, "ImPP", T::FilePath).value("[none]").rule(M::Always),
    row(S::PhotoPage, "UsebgimPP", T::Boolean).rule(M::WithPictures),
    row(S::PhotoPage, "PosImPP", T::Integer).value(1).start(-1).options(kBackgroundPosition).rule(M::WithPictures).theme(80, 1),
    row(S::PhotoPage, "aPPimPP", T::Integer).value(1).start(0).options(kBackgroundRepeat).rule(M::WithPictures).theme(79, 1),
    row(S::PhotoPage, "fontTitle", T::Font).value("Arial").rule(M::ThemeValue).theme(53, "Arial"),
    row(S::PhotoPage, "fontTitlesize", T::Integer).value(10).start(20).range(1, 100).rule(M::ThemeValue).theme(54, 10),
    row(S::PhotoPage, "fontTitlecolor", T::Colour).value("#FFFFFF").start("#000000").rule(M::ThemeValue).theme(82),
    row(S::PhotoPage, "titlealign", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue),
    row(S::PhotoPage, "fontTitleBGcolor", T::Colour).value("#000000").start("#C0C0C0").rule(M::ThemeValue).theme(83),
    row(S::PhotoPage, "fontcolor", T::Colour).unchanged().start("#000000").rule(M::ThemeValue).theme(84),
    row(S::PhotoPage, "bgcolor", T::Colour).unchanged().start("#C0C0C0").rule(M::ThemeValue).theme(85),
    row(S::PhotoPage, "addLD", T::Boolean).value(1).start(0).rule(M::WithPictures),
    row(S::PhotoPage, "font", T::Font).value("Arial").rule(M::ThemeValue).theme(56, "Arial"),
    row(S::PhotoPage, "TitleWithNumber", T::Boolean).rule(M::WithPictures),
    row(S::PhotoPage, "title", T::Text).value("Photo Page#").start("Title").rule(M::WithPictures),
    row(S::PhotoPage, "PPAddTitle", T::Boolean).value(1).rule(M::WithPictures),
    row(S::PhotoPage, "navposv", T::Integer).value(1).start(0).list(kVerticalPlace).rule(M::WithPictures).theme(57, 1),
    row(S::PhotoPage, "navposh", T::Integer).value(1).list(kAlignment).rule(M::WithPictures).theme(58, 1),
    row(S::PhotoPage, "ppfontsize", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(59, 12),
    row(S::PhotoPage, "ppfontld", T::Font).value("Arial").rule(M::ThemeValue).theme(55, "Arial"),
    row(S::PhotoPage, "navim", T::Boolean).value(1).rule(M::WithPictures),
    row(S::PhotoPage, "ppnavfont", T::Font).value("Arial").rule(M::ThemeValue).theme(60, "Arial"),
    row(S::PhotoPage, "ppnavfontsize", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(61, 12),
    row(S::PhotoPage, "PPNavPaddinge", T::Integer).value(20).start(12).range(1, 100).rule(M::ThemeValue).theme(62, 20),
    row(S::PhotoPage, "titlefPPLS", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(63, 2),
    row(S::PhotoPage, "PPTitlePadding", T::Integer).value(50).start(10).range(0, 1000).rule(M::ThemeValue).theme(64, 10),
    row(S::PhotoPage, "PhotoPosition", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue).theme(65, 1),
    row(S::PhotoPage, "fixed", T::Boolean).rule(M::WithPictures),
    row(S::PhotoPage, "WTitleBGPP", T::Boolean).rule(M::WithPictures),
    row(S::PhotoPage, "WLDBackGrPP", T::Boolean).rule(M::WithPictures),
    row(S::PhotoPage, "PPTBColor", T::Colour).unchanged().start("#808080").rule(M::ThemeValue).theme(88),
    row(S::PhotoPage, "PPTBStyle", T::Integer).list(kLineStyle).rule(M::ThemeValue).theme(66, 0),
    row(S::PhotoPage, "PPTBorderW", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(67, 2),
    row(S::PhotoPage, "PPHPNav", T::Text).value("Index").rule(M::WithPictures),
    row(S::PhotoPage, "PPPrevNav", T::Text).value("Previous").rule(M::WithPictures),
    row(S::PhotoPage, "PPNextNav", T::Text).value("Next").rule(M::WithPictures),
    row(S::PhotoPage, "PPFirstNav", T::Text).value("First").rule(M::WithPictures),
    row(S::PhotoPage, "PPLastNav", T::Text).value("Last").rule(M::WithPictures),
    row(S::PhotoPage, "PPAlignLD", T::Integer).value(1).list(kAlignment).rule(M::ThemeValue).theme(68, 1),
    row(S::PhotoPage, "PPLDBWPos", T::Integer).value(1).start(2).range(0, 100).rule(M::ThemeValue).theme(69, 1),
    row(S::PhotoPage, "PPLDBStyle", T::Integer).list(kLineStyle).rule(M::ThemeValue).theme(70, 0),
    row(S::PhotoPage, "PPLDBorCol", T::Colour).unchanged().start("#808080").rule(M::ThemeValue).theme(89),
    row(S::PhotoPage, "PPPaddingLD", T::Integer).value(10).range(1, 100).rule(M::ThemeValue).theme(71, 10),
    row(S::PhotoPage, "PPFontSizeLD", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(72, 12),
    row(S::PhotoPage, "PPThumbNavigation", T::Boolean).value(1).rule(M::WithPictures),
    row(S::PhotoPage, "PPThumbNavPosition", T::Integer).options(kStripPlace).rule(M::WithPictures),
    row(S::PhotoPage, "PPNavAdd", T::Boolean).value(1).rule(M::WithPictures),
    row(S::PhotoPage, "uScrBars", T::Boolean).rule(M::ThemeValue).theme(81, 0),
    row(S::PhotoPage, "PPNavButSet", T::Integer).start(-1).navigationSets().rule(M::Always),
    row(S::PhotoPage, "EXIFFont", T::Font).value("Arial").rule(M::ThemeValue).theme(73, "Arial"),
    row(S::PhotoPage, "EXIFFontColor", T::Colour).value("#000000").start("#000000").rule(M::ThemeValue).theme(90, "#000000"),
    row(S::PhotoPage, "EXIFFontSize", T::Integer).value(12).range(1, 100).rule(M::ThemeValue).theme(74, 12),
    row(S::PhotoPage, "EXIFBGColor", T::Colour).value("#FFFFFF").start("#C0C0C0").rule(M::ThemeValue).theme(91, "#FFFFFF"),
    row(S::PhotoPage, "EXIFAlign", T::Integer).list(kAlignment).rule(M::ThemeValue).theme(75, 0),
    row(S::PhotoPage, "EXIFTextPadding", T::Integer).value(10).range(1, 100).rule(M::ThemeValue).theme(76, 10),
    row(S::PhotoPage, "EXIFBorderColor", T::Colour).value("#008000").start("#808080").rule(M::ThemeValue).theme(92, "#008000"),
    row(S::PhotoPage, "EXIFBorderWidth", T::Integer).value(2).range(0, 100).rule(M::ThemeValue).theme(77, 2),
    row(S::PhotoPage, "EXIFBorderStyle", T::Integer).value(4).start(0).list(kLineStyle).rule(M::ThemeValue).theme(78, 4),
    // Common
    row(S::Common, "useCR", T::Boolean).value(1).rule(M::WithPictures),
    // Extra
    row(S::Extra, "rbPosExtra", T::Integer).value(1).options(kExtraPlace).rule(M::WithPictures),
    row(S::Extra, "add", T::Boolean).value(1).rule(M::WithPictures),
    // Screens: what today's screens and readers expect. A file without the section reads every switch
    // off and gives the classic pages; new projects start with the switches on.
    row(S::Screens, "upright", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(S::Screens, "noGps", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(S::Screens, "hiDpi", T::Boolean).value(0).rule(M::WithPictures),
    row(S::Screens, "phone", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(S::Screens, "keyboard", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(S::Screens, "accessible", T::Boolean).value(0).start(1).rule(M::WithPictures),
    row(S::Screens, "lang", T::Text).value("").rule(M::WithPictures),
    // Values that only themes and scrollbar schemes hold
    row(S::MainPage, "linkVcolr", T::Colour).unchanged().start("#800080").themeOnly().rule(M::ThemeValue).theme(36),
    row(S::PhotoPage, "fontcolorLD", T::Colour).unchanged().start("#000000").themeOnly().rule(M::ThemeValue).theme(86),
    row(S::PhotoPage, "bgcolorLD", T::Colour).unchanged().start("#C0C0C0").themeOnly().rule(M::ThemeValue).theme(87),
    row(S::Scrollbar1, "arrow", T::Colour).unchanged().start("#FFFFFF").themeOnly().rule(M::ThemeValue).theme(93, "#000000"),
    row(S::Scrollbar1, "face", T::Colour).unchanged().start("#C0C0C0").themeOnly().rule(M::ThemeValue).theme(94, "#C0C0C0"),
    row(S::Scrollbar1, "track", T::Colour).unchanged().start("#D4D0C8").themeOnly().rule(M::ThemeValue).theme(95, "#D4D0C8"),
    row(S::Scrollbar1, "shadow", T::Colour).unchanged().start("#808080").themeOnly().rule(M::ThemeValue).theme(96, "#808080"),
    row(S::Scrollbar1, "dshadow", T::Colour).unchanged().start("#000000").themeOnly().rule(M::ThemeValue).theme(97, "#000000"),
    row(S::Scrollbar1, "highlight", T::Colour).unchanged().start("#FFFFFF").themeOnly().rule(M::ThemeValue).theme(98, "#FFFFFF"),
    row(S::Scrollbar1, "3dcolor", T::Colour).unchanged().start("#C0C0C0").themeOnly().rule(M::ThemeValue).theme(99, "#C0C0C0"),
    row(S::Scrollbar2, "arrow", T::Colour).unchanged().start("#FFFFFF").themeOnly().rule(M::ThemeValue).theme(100, "#000000"),
    row(S::Scrollbar2, "face", T::Colour).unchanged().start("#C0C0C0").themeOnly().rule(M::ThemeValue).theme(101, "#C0C0C0"),
    row(S::Scrollbar2, "track", T::Colour).unchanged().start("#D4D0C8").themeOnly().rule(M::ThemeValue).theme(102, "#D4D0C8"),
    row(S::Scrollbar2, "shadow", T::Colour).unchanged().start("#808080").themeOnly().rule(M::ThemeValue).theme(103, "#808080"),
    row(S::Scrollbar2, "dshadow", T::Colour).unchanged().start("#000000").themeOnly().rule(M::ThemeValue).theme(104, "#000000"),
    row(S::Scrollbar2, "highlight", T::Colour).unchanged().start("#FFFFFF").themeOnly().rule(M::ThemeValue).theme(105, "#FFFFFF"),
    row(S::Scrollbar2, "3dcolor", T::Colour).unchanged().start("#C0C0C0").themeOnly().rule(M::ThemeValue).theme(106, "#C0C0C0"),
};
}
using registry_rows::kStyleKeys;

inline constexpr int kStyleKeyCount = int(std::size(kStyleKeys));

// A row of kStyleKeys.
struct StyleKey {
    int index;
    constexpr const StyleKeyInfo &info() const { return kStyleKeys[index]; }
    friend constexpr bool operator==(StyleKey, StyleKey) = default;
};

constexpr std::string_view SectionName(Section section)
{
    constexpr std::string_view names[] = {"Options", "Framed", "MainPage", "PhotoPage", "Common", "Extra", "Screens", "Scrollbar1", "Scrollbar2"};
    return names[int(section)];
}

// The name a row is written under.
constexpr std::string_view WrittenSectionName(const StyleKeyInfo &info)
{
    return info.mainpageSpelling ? std::string_view("Mainpage") : SectionName(info.section);
}

// The row named exactly; an unknown name does not compile.
consteval StyleKey styleKey(std::string_view section, std::string_view key)
{
    for (int i = 0; i < kStyleKeyCount; ++i) {
        if (SectionName(kStyleKeys[i].section) == section && key == kStyleKeys[i].key)
            return StyleKey{i};
    }
    throw "no such style key";
}

// The row of a section and key as a file names them (letter case ignored, "Mainpage" included).
std::optional<StyleKey> FindStyleKey(const QString &section, const QString &key);

}
