#pragma once

#include "core/StyleRegistry.h"

#include <string_view>

// Where each registry row stands on the seventeen settings pages: page, group, caption, kind of
// control and the control's name. One row per registry row, in page order; the page builder is a
// loop over this table. Rows the pages do not show (folders, derived sizes, sort state, theme
// bookkeeping, preferences of their own dialog) have no page.
namespace kelmo {

inline constexpr int kSettingsPageCount = 17;
inline constexpr int kNoPage = -1;

enum class ControlKind : unsigned char {
    None,
    SpinBox,
    CheckBox,
    RadioGroup,
    DropDown,
    Colour,
    Font,
    Picture,  // a picture file with a small preview
    HtmlFile, // the own first page
    Text,
    Sides,    // a line set: Top, Left, Right, Bottom and a fifth box
};

// The control a row's type and list call for.
constexpr ControlKind ControlKindOf(const StyleKeyInfo &info)
{
    switch (info.type) {
    case ValueType::Boolean:
        return ControlKind::CheckBox;
    case ValueType::Colour:
        return ControlKind::Colour;
    case ValueType::Font:
        return ControlKind::Font;
    case ValueType::FilePath:
        return ControlKind::Picture;
    case ValueType::Text:
    case ValueType::LowerText:
        return ControlKind::Text;
    case ValueType::Integer:
        if (info.hasRange())
            return ControlKind::SpinBox;
        if (info.listKind == ListKind::OptionButtons)
            return ControlKind::RadioGroup;
        if (info.listKind != ListKind::None)
            return ControlKind::DropDown;
        return ControlKind::Sides;
    case ValueType::Folder:
    case ValueType::ProjectPath:
        break;
    }
    return ControlKind::None;
}

struct PageRowInfo {
    StyleKey key{0};
    int page = kNoPage;
    const char *group = "";
    const char *caption = "";
    ControlKind kind = ControlKind::None;
    int step = 1;            // spin boxes
    const char *name = nullptr; // objectName; nullptr: the key
    const char *fifthSide = "All";

    constexpr const char *controlName() const { return name ? name : key.info().key; }

    constexpr PageRowInfo named(const char *n) const { auto r = *this; r.name = n; return r; }
    constexpr PageRowInfo stepping(int s) const { auto r = *this; r.step = s; return r; }
    constexpr PageRowInfo htmlFile() const { auto r = *this; r.kind = ControlKind::HtmlFile; return r; }
    constexpr PageRowInfo fifth(const char *caption) const { auto r = *this; r.fifthSide = caption; return r; }
};

namespace page_rows {
constexpr PageRowInfo on(int page, const char *group, StyleKey key, const char *caption)
{
    PageRowInfo r;
    r.key = key;
    r.page = page;
    r.group = group;
    r.caption = caption;
    r.kind = ControlKindOf(key.info());
    return r;
}
constexpr PageRowInfo hidden(StyleKey key)
{
    PageRowInfo r;
    r.key = key;
    return r;
}
consteval StyleKey k(std::string_view section, std::string_view key) { return styleKey(section, key); }

inline constexpr const char *kThumbnail = "Thumbnail Properties";
inline constexpr const char *kResize = "Resize Images";
inline constexpr const char *kInsert = "Add Data to Descriptions";
inline constexpr const char *kPageName = "Page Name";
inline constexpr const char *kLinks = "Link Appearance";
inline constexpr const char *kColumns = "Columns and Rows";
inline constexpr const char *kFont = "Font and Colors";
inline constexpr const char *kTitle = "Title";
inline constexpr const char *kTitleBorder = "Title Border";
inline constexpr const char *kThumbBorder = "Thumb Border";
inline constexpr const char *kShort = "Short Descriptions";
inline constexpr const char *kShortBorder = "Short Description Border";
inline constexpr const char *kCopyright = "Copyright";
inline constexpr const char *kPageNavigation = "Page Navigation";
inline constexpr const char *kPhoto = "Photo";
inline constexpr const char *kNavigation = "Navigation Buttons";
inline constexpr const char *kNavigationText = "Navigation Captions";
inline constexpr const char *kStrip = "Thumbnail Strip";
inline constexpr const char *kLong = "Long Descriptions";
inline constexpr const char *kLongBorder = "Long Description Border";
inline constexpr const char *kExif = "EXIF Data";
inline constexpr const char *kExifBox = "EXIF Box";
inline constexpr const char *kExifBorder = "EXIF Border";
inline constexpr const char *kExtra = "Extra Data";
inline constexpr const char *kFramed = "Framed Album";
inline constexpr const char *kMenuTitle = "Menu Title";
inline constexpr const char *kMenu = "Menu";
inline constexpr const char *kOwnPage = "Own HTML Page";
inline constexpr const char *kIndexImage = "Thumbnail Pages Background Image";
inline constexpr const char *kPhotoImage = "Photo Pages Background Image";
inline constexpr const char *kImagePlace = "Image Position";
inline constexpr const char *kCellImage = "Thumb Cell Background Image";
inline constexpr const char *kScrollbars = "Scrollbars";
inline constexpr const char *kTPages = "T Pages";
inline constexpr const char *kPPages = "P Pages";
inline constexpr const char *kScreenPictures = "Pictures for Today's Screens";
inline constexpr const char *kScreenPages = "Pages for Today's Screens";

inline constexpr PageRowInfo kPageRows[] = {
    // 0: thumbnails and web images
    on(0, kThumbnail, k("Options", "nwidth"), "Max Size (pixels)").named("pr_NewWidth").stepping(5),
    on(0, kThumbnail, k("Options", "pre"), "Prefix").named("pr_EditPrefix"),
    on(0, kThumbnail, k("Options", "ratio"), "Ratio").named("pr_RGRatio"),
    on(0, kThumbnail, k("Options", "compr"), "JPEG quality %").named("pr_JPGCompressie").stepping(5),
    on(0, kThumbnail, k("Options", "effect"), "Effect").named("CBEffect"),
    on(0, kThumbnail, k("Options", "amount"), "Amount").named("SPAmount"),
    on(0, kResize, k("Options", "SetPhotoSize"), "Set").named("cbSetMaxMinPhotoSize"),
    on(0, kResize, k("Options", "MaxPHotoSize"), "Max Size (pixels)").named("UDMaxPHotoSize").stepping(20),
    on(0, kResize, k("Options", "UDCompressie"), "JPEG quality %").stepping(5),
    on(0, kResize, k("Options", "cbStretchFilter"), "Stretch - Resample Filter"),
    on(0, kResize, k("Options", "cbOnlyGreaterImg"), "Resize only the greater Images to the smaller desired size"),
    on(0, kResize, k("Options", "rgRatioImages"), "Ratio"),
    // 1: description content
    on(1, kInsert, k("MainPage", "WhichEXIFData"), "Data to insert"),
    on(1, kInsert, k("MainPage", "NoEXIFText"), "Your text"),
    on(1, kInsert, k("MainPage", "Pre_Edit"), "Prefix"),
    on(1, kInsert, k("MainPage", "Suf_Edit"), "Suffix"),
    on(1, kInsert, k("MainPage", "cbWithPrefSuf"), "Use Prefix and Suffix"),
    on(1, kInsert, k("MainPage", "rbAddEXIFSL"), " Add to: "),
    // 2: thumbnail pages 1
    on(2, kPageName, k("Options", "iname"), "First index page"),
    on(2, kPageName, k("Options", "startpage"), "is first page"),
    on(2, kLinks, k("MainPage", "linkcolor"), "Link"),
    on(2, kLinks, k("MainPage", "linkVcolr"), "Visited Link"),
    on(2, kLinks, k("MainPage", "linkOcolor"), "Link under Pointer"),
    on(2, kLinks, k("MainPage", "linkAcolor"), "Active Link"),
    on(2, kColumns, k("MainPage", "col"), "Columns"),
    on(2, kColumns, k("MainPage", "row"), "Rows"),
    on(2, kColumns, k("MainPage", "spaceThumb"), "Space around Thumbnail"),
    on(2, kColumns, k("MainPage", "TPSpBThumb"), "Space between Thumbnails"),
    on(2, kFont, k("MainPage", "fontTP"), "Font"),
    on(2, kFont, k("MainPage", "fsize"), "Font Size"),
    on(2, kFont, k("MainPage", "fontcolor"), "Text Color"),
    on(2, kFont, k("MainPage", "bgcolor"), "Background Color"),
    on(2, kTitle, k("MainPage", "TPAddTitle"), "Add Title"),
    on(2, kTitle, k("MainPage", "title"), "Title"),
    on(2, kTitle, k("MainPage", "fontTitle"), "Font"),
    on(2, kTitle, k("MainPage", "fontTitlesize"), "Font Size"),
    on(2, kTitle, k("MainPage", "fontTitlecolor"), "Color"),
    on(2, kTitle, k("MainPage", "titlealign"), "Alignment"),
    on(2, kTitle, k("MainPage", "titlefTPLS"), "Letter Spacing"),
    on(2, kTitle, k("MainPage", "TitelFW"), "Font Weight"),
    on(2, kTitleBorder, k("MainPage", "WTitleBGTP"), "With Title Background"),
    on(2, kTitleBorder, k("MainPage", "TfontBGcolor"), "Background Color"),
    on(2, kTitleBorder, k("MainPage", "TPTBColor"), "Border Color"),
    on(2, kTitleBorder, k("MainPage", "TPTBStyle"), "Border Style"),
    on(2, kTitleBorder, k("MainPage", "TPTBorderW"), "Border Width"),
    on(2, kTitleBorder, k("MainPage", "TPTitleBorderLines"), "Border Lines").fifth("Same"),
    // 3: thumbnail pages 2
    on(3, kThumbBorder, k("MainPage", "WThumbBorderTP"), "With Thumbnail BG Color"),
    on(3, kThumbBorder, k("MainPage", "colorThumb"), "Cell Color"),
    on(3, kThumbBorder, k("MainPage", "colorborder"), "Border Color"),
    on(3, kThumbBorder, k("MainPage", "LSBorder"), "Border Style"),
    on(3, kThumbBorder, k("MainPage", "TPTBorderW2"), "Border Width"),
    on(3, kThumbBorder, k("MainPage", "TPBoxLine"), "Border Lines"),
    on(3, kShort, k("MainPage", "withcap"), "Add Short Descriptions"),
    on(3, kShort, k("MainPage", "TPPositionShortDes"), "Position"),
    on(3, kShort, k("MainPage", "TPFontCap"), "Font"),
    on(3, kShort, k("MainPage", "fontsizeCap"), "Font Size"),
    on(3, kShort, k("MainPage", "FontColorShortDes"), "Text Color"),
    on(3, kShort, k("MainPage", "FontWCap"), "Font Weight"),
    on(3, kShort, k("MainPage", "AlgignCap"), "Alignment"),
    on(3, kShort, k("MainPage", "LSPaceCap"), "Letter Spacing"),
    on(3, kShort, k("MainPage", "TPPaddingShortDes"), "Padding"),
    on(3, kShortBorder, k("MainPage", "WSDBackGrTP"), "With Short Descr Background"),
    on(3, kShortBorder, k("MainPage", "colorbgcap"), "Background Color"),
    on(3, kShortBorder, k("MainPage", "TPSDBorderColor"), "Border Color"),
    on(3, kShortBorder, k("MainPage", "TPBSShortDes"), "Border Style"),
    on(3, kShortBorder, k("MainPage", "TPSDBorderWidth"), "Border Width"),
    on(3, kShortBorder, k("MainPage", "TPSDBorderLines"), "Border Lines"),
    // 4: thumbnail pages 3
    on(4, kCopyright, k("MainPage", "copyr"), "Copyright (HTML)"),
    on(4, kCopyright, k("Common", "useCR"), "to all Pages"),
    on(4, kPageNavigation, k("MainPage", "TPNavPages"), "Navigation"),
    on(4, kPageNavigation, k("MainPage", "NextP"), "Page caption"),
    on(4, kPageNavigation, k("MainPage", "TPNavPagesHPos"), "Horizontal Position"),
    on(4, kPageNavigation, k("MainPage", "TPNavPagesVPos"), "Vertical Position"),
    on(4, kPageNavigation, k("MainPage", "TPNavPagesPadding"), "Padding"),
    // 5: photo pages 1
    on(5, kFont, k("PhotoPage", "font"), "Font"),
    on(5, kFont, k("PhotoPage", "ppfontsize"), "Font Size"),
    on(5, kFont, k("PhotoPage", "fontcolor"), "Text Color"),
    on(5, kFont, k("PhotoPage", "bgcolor"), "Background Color"),
    on(5, kPhoto, k("PhotoPage", "PhotoPosition"), "Alignment"),
    on(5, kPhoto, k("PhotoPage", "PPTitlePadding"), "Padding around the Photo"),
    on(5, kTitle, k("PhotoPage", "PPAddTitle"), "Add Title"),
    on(5, kTitle, k("PhotoPage", "title"), "Title"),
    on(5, kTitle, k("PhotoPage", "TitleWithNumber"), "Add with #Number"),
    on(5, kTitle, k("PhotoPage", "fontTitle"), "Font"),
    on(5, kTitle, k("PhotoPage", "fontTitlesize"), "Font Size"),
    on(5, kTitle, k("PhotoPage", "fontTitlecolor"), "Color"),
    on(5, kTitle, k("PhotoPage", "titlealign"), "Alignment"),
    on(5, kTitle, k("PhotoPage", "titlefPPLS"), "Letter Spacing"),
    on(5, kTitle, k("MainPage", "PPTitelFW"), "Font Weight"),
    on(5, kTitleBorder, k("PhotoPage", "WTitleBGPP"), "With Title Background"),
    on(5, kTitleBorder, k("PhotoPage", "fontTitleBGcolor"), "Background Color"),
    on(5, kTitleBorder, k("PhotoPage", "PPTBColor"), "Border Color"),
    on(5, kTitleBorder, k("PhotoPage", "PPTBStyle"), "Border Style"),
    on(5, kTitleBorder, k("PhotoPage", "PPTBorderW"), "Border Width"),
    on(5, kTitleBorder, k("MainPage", "PPTitleBorderLines"), "Border Lines"),
    // 6: photo pages 2
    on(6, kNavigation, k("PhotoPage", "PPNavAdd"), "Add Navigation"),
    on(6, kNavigation, k("PhotoPage", "navim"), "Buttons"),
    on(6, kNavigation, k("PhotoPage", "PPNavButSet"), "Button Set"),
    on(6, kNavigation, k("PhotoPage", "navposv"), "Vertical Position"),
    on(6, kNavigation, k("PhotoPage", "navposh"), "Horizontal Position"),
    on(6, kNavigation, k("PhotoPage", "PPNavPaddinge"), "Padding"),
    on(6, kNavigation, k("PhotoPage", "ppnavfont"), "Text Font"),
    on(6, kNavigation, k("PhotoPage", "ppnavfontsize"), "Text Font Size"),
    on(6, kNavigationText, k("PhotoPage", "PPHPNav"), "Index"),
    on(6, kNavigationText, k("PhotoPage", "PPFirstNav"), "First"),
    on(6, kNavigationText, k("PhotoPage", "PPPrevNav"), "Previous"),
    on(6, kNavigationText, k("PhotoPage", "PPNextNav"), "Next"),
    on(6, kNavigationText, k("PhotoPage", "PPLastNav"), "Last"),
    on(6, kStrip, k("PhotoPage", "PPThumbNavigation"), "Add Thumbnails"),
    on(6, kStrip, k("PhotoPage", "PPThumbNavPosition"), "Position"),
    on(6, kLong, k("PhotoPage", "addLD"), "Add Long Descriptions"),
    on(6, kLong, k("PhotoPage", "ppfontld"), "Font"),
    on(6, kLong, k("PhotoPage", "PPFontSizeLD"), "Font Size"),
    on(6, kLong, k("PhotoPage", "fontcolorLD"), "Text Color"),
    on(6, kLong, k("PhotoPage", "PPAlignLD"), "Alignment"),
    on(6, kLong, k("PhotoPage", "PPPaddingLD"), "Padding"),
    on(6, kLongBorder, k("PhotoPage", "WLDBackGrPP"), "With Long Descr Background"),
    on(6, kLongBorder, k("PhotoPage", "bgcolorLD"), "Background Color"),
    on(6, kLongBorder, k("PhotoPage", "PPLDBorCol"), "Border Color"),
    on(6, kLongBorder, k("PhotoPage", "PPLDBStyle"), "Border Style"),
    on(6, kLongBorder, k("PhotoPage", "PPLDBWPos"), "Border Width"),
    on(6, kLongBorder, k("MainPage", "PPLDBorderLines"), "Border Lines"),
    // 7: EXIF
    on(7, kExif, k("Options", "GetExEXIFData"), "Get extended EXIF Data").named("CBGetExEXIFData"),
    on(7, kExif, k("Options", "AddEXIF"), "Add").named("CBAddEXIF"),
    on(7, kExif, k("Options", "EXIFipvLongDesc"), "Instead of Long Description"),
    on(7, kExifBox, k("PhotoPage", "EXIFFont"), "Font"),
    on(7, kExifBox, k("PhotoPage", "EXIFFontSize"), "Font Size"),
    on(7, kExifBox, k("PhotoPage", "EXIFFontColor"), "Text Color"),
    on(7, kExifBox, k("PhotoPage", "EXIFBGColor"), "Background Color"),
    on(7, kExifBox, k("PhotoPage", "EXIFAlign"), "Alignment"),
    on(7, kExifBox, k("PhotoPage", "EXIFTextPadding"), "Padding"),
    on(7, kExifBorder, k("PhotoPage", "EXIFBorderColor"), "Border Color"),
    on(7, kExifBorder, k("PhotoPage", "EXIFBorderStyle"), "Border Style"),
    on(7, kExifBorder, k("PhotoPage", "EXIFBorderWidth"), "Border Width"),
    on(7, kExifBorder, k("MainPage", "EXIFBorderLines"), "Border Lines"),
    // 8: extra code of the first index page
    on(8, kExtra, k("Extra", "add"), "Add to index.html"),
    on(8, kExtra, k("Extra", "rbPosExtra"), "Position"),
    // 9: framed album
    on(9, kFramed, k("Framed", "cbframedalbum"), "Framed"),
    on(9, kFramed, k("Framed", "menupos"), "Menu Position"),
    on(9, kFramed, k("Framed", "AColRow"), "Amount Columns"),
    on(9, kMenu, k("Framed", "ShortDesc"), "Short Descriptions"),
    on(9, kMenu, k("Framed", "CopyR"), "Copyright"),
    on(9, kMenu, k("Framed", "CBMenuED"), "Extra Data"),
    on(9, kMenu, k("Framed", "UNavBut"), "with Navigation"),
    on(9, kMenuTitle, k("Framed", "AddMenu"), "Add"),
    on(9, kMenuTitle, k("Framed", "Title"), "Menu Title"),
    on(9, kMenuTitle, k("Framed", "fontTitle"), "Font"),
    on(9, kMenuTitle, k("Framed", "fontSize"), "Font Size"),
    on(9, kMenuTitle, k("Framed", "fontcolor"), "Color"),
    on(9, kMenuTitle, k("Framed", "BGcolor"), "Background Color"),
    on(9, kMenuTitle, k("Framed", "TAlign"), "Alignment"),
    on(9, kMenuTitle, k("Framed", "fontSpacing"), "Letter Spacing"),
    on(9, kMenuTitle, k("Framed", "fontWeight"), "Font Weight"),
    on(9, kOwnPage, k("Framed", "useofp"), "Use Your First HTML Page"),
    on(9, kOwnPage, k("Framed", "ohtmlf"), "HTML Page").htmlFile(),
    on(9, kOwnPage, k("Framed", "link2op"), "Link to Own Page"),
    on(9, kOwnPage, k("Framed", "hpname"), "Link Text"),
    // 10, 11, 15: background images
    on(10, kIndexImage, k("MainPage", "ImTP"), "Image"),
    on(10, kIndexImage, k("MainPage", "UsebgimTP"), "Use Back-Ground Image"),
    on(10, kIndexImage, k("MainPage", "fixed"), "Fixed"),
    on(10, kImagePlace, k("MainPage", "PosImTP"), "Position"),
    on(10, kImagePlace, k("MainPage", "aPPimTP"), "Appearance"),
    on(11, kPhotoImage, k("PhotoPage", "ImPP"), "Image"),
    on(11, kPhotoImage, k("PhotoPage", "UsebgimPP"), "Use Back-Ground Image"),
    on(11, kPhotoImage, k("PhotoPage", "fixed"), "Fixed"),
    on(11, kImagePlace, k("PhotoPage", "PosImPP"), "Position"),
    on(11, kImagePlace, k("PhotoPage", "aPPimPP"), "Appearance"),
    on(15, kCellImage, k("MainPage", "ImTC"), "Image"),
    on(15, kCellImage, k("MainPage", "UsebgimTC"), "Use Back-Ground Image"),
    on(15, kCellImage, k("MainPage", "cbWithBorderImageTC"), "With Border"),
    // 16: today's screens
    on(16, kScreenPictures, k("Screens", "upright"), "Upright pictures (EXIF orientation)"),
    on(16, kScreenPictures, k("Screens", "noGps"), "No GPS position in copied originals"),
    on(16, kScreenPictures, k("Screens", "hiDpi"), "Sharp on high-density screens (images at twice the size)"),
    on(16, kScreenPages, k("Screens", "phone"), "Phone-friendly pages"),
    on(16, kScreenPages, k("Screens", "keyboard"), "Arrow keys and previous/next links on photo pages"),
    on(16, kScreenPages, k("Screens", "accessible"), "Accessible text (alternative texts, language)"),
    on(16, kScreenPages, k("Screens", "lang"), "Page language"),
    // 12: scrollbar colours, one group per set
    on(12, kScrollbars, k("PhotoPage", "uScrBars"), "Use Colored Scrollbars"),
    on(12, kTPages, k("Scrollbar1", "arrow"), "Arrow").named("Scrollbar1arrow"),
    on(12, kTPages, k("Scrollbar1", "face"), "Face").named("Scrollbar1face"),
    on(12, kTPages, k("Scrollbar1", "track"), "Track").named("Scrollbar1track"),
    on(12, kTPages, k("Scrollbar1", "shadow"), "Shadow").named("Scrollbar1shadow"),
    on(12, kTPages, k("Scrollbar1", "dshadow"), "Dark Shadow").named("Scrollbar1dshadow"),
    on(12, kTPages, k("Scrollbar1", "highlight"), "Highlight").named("Scrollbar1highlight"),
    on(12, kTPages, k("Scrollbar1", "3dcolor"), "3D Light").named("Scrollbar13dcolor"),
    on(12, kPPages, k("Scrollbar2", "arrow"), "Arrow").named("Scrollbar2arrow"),
    on(12, kPPages, k("Scrollbar2", "face"), "Face").named("Scrollbar2face"),
    on(12, kPPages, k("Scrollbar2", "track"), "Track").named("Scrollbar2track"),
    on(12, kPPages, k("Scrollbar2", "shadow"), "Shadow").named("Scrollbar2shadow"),
    on(12, kPPages, k("Scrollbar2", "dshadow"), "Dark Shadow").named("Scrollbar2dshadow"),
    on(12, kPPages, k("Scrollbar2", "highlight"), "Highlight").named("Scrollbar2highlight"),
    on(12, kPPages, k("Scrollbar2", "3dcolor"), "3D Light").named("Scrollbar23dcolor"),
    // Not on the pages: the project's own bookkeeping, the workspace's state and the preferences.
    hidden(k("Options", "cName")),
    hidden(k("Options", "aMap")),
    hidden(k("Options", "tMap")),
    hidden(k("Options", "iMap")),
    hidden(k("Options", "iColl")),
    hidden(k("Options", "col_count")),
    hidden(k("Options", "maxwi")),
    hidden(k("Options", "maxhe")),
    hidden(k("Options", "hthumb")),
    hidden(k("Options", "l2000")),
    hidden(k("Options", "NameSortAZ")),
    hidden(k("Options", "DateSortAZ")),
    hidden(k("Options", "SizeSortAZ")),
    hidden(k("Options", "SortedBy")),
    hidden(k("MainPage", "theme")),
    hidden(k("MainPage", "themefile")),
    hidden(k("MainPage", "cLengthUnit")),
};

constexpr bool sameText(const char *a, const char *b) { return std::string_view(a) == std::string_view(b); }

// Every registry row once; every shown row on a page, with a control, a caption and a name no
// other control of its page has.
consteval bool pageRowsAreComplete()
{
    if (std::size(kPageRows) != std::size_t(kStyleKeyCount))
        return false;
    for (std::size_t i = 0; i < std::size(kPageRows); ++i) {
        const PageRowInfo &row = kPageRows[i];
        if (row.page != kNoPage && (row.page < 0 || row.page >= kSettingsPageCount || row.kind == ControlKind::None ||
                                    sameText(row.caption, "") || row.step < 1))
            return false;
        for (std::size_t j = i + 1; j < std::size(kPageRows); ++j) {
            const PageRowInfo &other = kPageRows[j];
            if (row.key == other.key)
                return false;
            if (row.page != kNoPage && row.page == other.page && sameText(row.controlName(), other.controlName()))
                return false;
        }
    }
    return true;
}
static_assert(pageRowsAreComplete(), "every registry row needs one page row, and names must be unique per page");
}
using page_rows::kPageRows;

}
