/*
 * Lays out, at compile time, where each style registry row appears on the seventeen settings
 * pages, and which control edits it. Each row starts from on() or hidden(), which take the control
 * kind from the registry row's type and list through ControlKindOf. The chained helpers then
 * return altered copies for a control name, a spin step, an HTML-file control or the fifth box
 * caption. The table that results, kPageRows, is checked by a consteval function under
 * static_assert. A missing, duplicated or malformed row therefore stops the build rather than
 * showing up at run time.
 */
#pragma once

#include "core/StyleRegistry.h"

#include <string_view>

// Where each registry row stands on the seventeen settings pages: page, group, caption, kind of
// control and the control's name. One row per registry row, in page order; the page builder is a
// loop over this table. Rows the pages do not show (folders, derived sizes, sort state, theme
// bookkeeping, preferences of their own dialog) have no page.
namespace kelmo {

// The checks below accept pages 0 to 16. The table itself gives pages 13 and 14 no rows.
inline constexpr int kSettingsPageCount = 17;
// Sentinel page for rows with no control. The checks skip rows carrying it, so hidden rows need no
// caption or kind.
inline constexpr int kNoPage = -1;

// One value per kind of widget a row can have. None marks rows that get no control and is rejected
// for any row placed on a page.
enum class ControlKind : unsigned char {
    None,
    SpinBox,
    CheckBox,
    RadioGroup,
    DropDown,
    Colour,
    Font,
    Picture, // a picture file with a small preview
    HtmlFile, // the own first page
    Text,
    Sides, // a line set: Top, Left, Right, Bottom and a fifth box
};

// The control a row's type and list call for.
constexpr ControlKind ControlKindOf(const StyleKeyInfo &info)
{
    // The switch has no default. A type not listed falls out of it and reaches the final return,
    // so it gets None.
    switch (info.type) {
    case ValueType::Boolean: return ControlKind::CheckBox;
    case ValueType::Colour: return ControlKind::Colour;
    case ValueType::Font: return ControlKind::Font;
    case ValueType::FilePath: return ControlKind::Picture;
    // Text and LowerText share a control; any difference between them is left to the registry's
    // value type.
    case ValueType::Text:
    case ValueType::LowerText: return ControlKind::Text;
    // Integers are told apart by order: the range test comes first. An integer row with both a
    // range and a list still gets a SpinBox, and OptionButtons wins over any other list kind.
    case ValueType::Integer:
        if (info.hasRange())
            return ControlKind::SpinBox;
        if (info.listKind == ListKind::OptionButtons)
            return ControlKind::RadioGroup;
        if (info.listKind != ListKind::None)
            return ControlKind::DropDown;
        // An integer with neither range nor list is read as a set of border lines.
        return ControlKind::Sides;
    // Folder and ProjectPath rows break out to None. Putting one on a page with on() would fail
    // the completeness check.
    case ValueType::Folder:
    case ValueType::ProjectPath: break;
    }
    return ControlKind::None;
}

// One table entry: which registry row it describes, where it appears and how its control is made.
// The defaults describe a hidden row, so hidden() only needs to set the key.
struct PageRowInfo {
    // Set by on() and hidden(); the zero here only serves the default constructor.
    StyleKey key{0};
    int page = kNoPage;
    // Group and caption default to empty text rather than null. sameText can then read them
    // without a null check.
    const char *group = "";
    const char *caption = "";
    ControlKind kind = ControlKind::None;
    // Must be at least 1 for shown rows. For example, stepping(20) on the image max size lets the
    // spin box move by 20 per click.
    int step = 1; // spin boxes
    // When null, controlName() falls back to the key text of the registry row.
    const char *name = nullptr; // objectName; nullptr: the key
    // Caption of the fifth box of a Sides control. Only the title border lines of page 2 change
    // it, to "Same".
    const char *fifthSide = "All";

    // Gives the object name the page builder and the uniqueness check use. A row without named()
    // is matched by its registry key text.
    constexpr const char *controlName() const { return name ? name : key.info().key; }

    // Each chain helper copies the row, changes one field and returns the copy, so they stay
    // constexpr and work inside the table initializer. They touch different fields, so their order
    // in a chain does not matter.
    constexpr PageRowInfo named(const char *n) const
    {
        auto r = *this;
        r.name = n;
        return r;
    }
    constexpr PageRowInfo stepping(int s) const
    {
        auto r = *this;
        r.step = s;
        return r;
    }
    // Replaces whatever kind on() took from the registry. Only the own-page file row on page 9
    // uses it.
    constexpr PageRowInfo htmlFile() const
    {
        auto r = *this;
        r.kind = ControlKind::HtmlFile;
        return r;
    }
    // Stores the pointer as given; the caption must be a literal or other string that outlives the
    // table.
    constexpr PageRowInfo fifth(const char *caption) const
    {
        auto r = *this;
        r.fifthSide = caption;
        return r;
    }
};

namespace page_rows {
// Builds a shown row. The kind comes from the key's registry info, so changing a registry row's
// type or list changes the control it gets on its page.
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
// Builds a row with no page, no caption and kind None. It only exists so every registry key is
// accounted for.
constexpr PageRowInfo hidden(StyleKey key)
{
    PageRowInfo r;
    r.key = key;
    return r;
}

// Group captions as shared constants. One text serves several pages, such as kFont on pages 2 and
// 5 and kImagePlace on pages 10 and 11, so the group captions of those pages always read the same.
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
inline constexpr const char *kScreenViewer = "Viewer and Index Layout";
inline constexpr const char *kScreenSharing = "Sharing and Downloads";

// The rows are listed in the order given here. Page 16's rows stand before page 12's, and the
// checks below do not require rising page numbers. Captions may repeat within a page; on page 2,
// "Font" appears under both kFont and kTitle. Only control names must differ.
inline constexpr PageRowInfo kPageRows[] = {
    // 0: thumbnails and web images
    on(0, kThumbnail, keys::thumbnailMaxSize, "Max Size (pixels)").named("pr_NewWidth").stepping(5),
    on(0, kThumbnail, keys::thumbnailPrefix, "Prefix").named("pr_EditPrefix"),
    on(0, kThumbnail, keys::thumbnailRatio, "Ratio").named("pr_RGRatio"),
    on(0, kThumbnail, keys::thumbnailQuality, "JPEG quality %").named("pr_JPGCompressie").stepping(5),
    on(0, kThumbnail, keys::thumbnailEffect, "Effect").named("CBEffect"),
    on(0, kThumbnail, keys::thumbnailEffectAmount, "Amount").named("SPAmount"),
    on(0, kResize, keys::resizeImages, "Set").named("cbSetMaxMinPhotoSize"),
    on(0, kResize, keys::imageMaxSize, "Max Size (pixels)").named("UDMaxPHotoSize").stepping(20),
    on(0, kResize, keys::imageQuality, "JPEG quality %").stepping(5),
    on(0, kResize, keys::resamplingFilter, "Stretch - Resample Filter"),
    on(0, kResize, keys::resizeOnlyLarger, "Resize only the greater Images to the smaller desired size"),
    on(0, kResize, keys::imageRatio, "Ratio"),
    // 1: description content
    on(1, kInsert, keys::exifChoice, "Data to insert"),
    on(1, kInsert, keys::insertedText, "Your text"),
    on(1, kInsert, keys::insertedPrefix, "Prefix"),
    on(1, kInsert, keys::insertedSuffix, "Suffix"),
    on(1, kInsert, keys::insertWithPrefixAndSuffix, "Use Prefix and Suffix"),
    on(1, kInsert, keys::exifTarget, " Add to: "),
    // 2: thumbnail pages 1
    on(2, kPageName, keys::indexFileName, "First index page"),
    on(2, kPageName, keys::indexIsFirstPage, "is first page"),
    on(2, kLinks, keys::linkColour, "Link"),
    on(2, kLinks, keys::linkVisitedColour, "Visited Link"),
    on(2, kLinks, keys::linkHoverColour, "Link under Pointer"),
    on(2, kLinks, keys::linkActiveColour, "Active Link"),
    on(2, kColumns, keys::indexColumns, "Columns"),
    on(2, kColumns, keys::indexRows, "Rows"),
    on(2, kColumns, keys::thumbnailSpaceAround, "Space around Thumbnail"),
    on(2, kColumns, keys::thumbnailSpaceBetween, "Space between Thumbnails"),
    on(2, kFont, keys::indexFont, "Font"),
    on(2, kFont, keys::indexFontSize, "Font Size"),
    on(2, kFont, keys::indexTextColour, "Text Color"),
    on(2, kFont, keys::indexBackgroundColour, "Background Color"),
    on(2, kTitle, keys::indexAddTitle, "Add Title"),
    on(2, kTitle, keys::indexTitle, "Title"),
    on(2, kTitle, keys::indexTitleFont, "Font"),
    on(2, kTitle, keys::indexTitleFontSize, "Font Size"),
    on(2, kTitle, keys::indexTitleColour, "Color"),
    on(2, kTitle, keys::indexTitleAlignment, "Alignment"),
    on(2, kTitle, keys::indexTitleLetterSpacing, "Letter Spacing"),
    on(2, kTitle, keys::indexTitleFontWeight, "Font Weight"),
    on(2, kTitleBorder, keys::indexTitleWithBackground, "With Title Background"),
    on(2, kTitleBorder, keys::indexTitleBackgroundColour, "Background Color"),
    on(2, kTitleBorder, keys::indexTitleBorderColour, "Border Color"),
    on(2, kTitleBorder, keys::indexTitleBorderStyle, "Border Style"),
    on(2, kTitleBorder, keys::indexTitleBorderWidth, "Border Width"),
    on(2, kTitleBorder, keys::indexTitleBorderSides, "Border Lines").fifth("Same"),
    // 3: thumbnail pages 2
    on(3, kThumbBorder, keys::thumbnailWithCellColour, "With Thumbnail BG Color"),
    on(3, kThumbBorder, keys::thumbnailCellColour, "Cell Color"),
    on(3, kThumbBorder, keys::cellBorderColour, "Border Color"),
    on(3, kThumbBorder, keys::cellBorderStyle, "Border Style"),
    on(3, kThumbBorder, keys::cellBorderWidth, "Border Width"),
    on(3, kThumbBorder, keys::cellBorderSides, "Border Lines"),
    on(3, kShort, keys::addShortDescriptions, "Add Short Descriptions"),
    on(3, kShort, keys::shortDescriptionPlace, "Position"),
    on(3, kShort, keys::shortDescriptionFont, "Font"),
    on(3, kShort, keys::shortDescriptionFontSize, "Font Size"),
    on(3, kShort, keys::shortDescriptionColour, "Text Color"),
    on(3, kShort, keys::shortDescriptionFontWeight, "Font Weight"),
    on(3, kShort, keys::shortDescriptionAlignment, "Alignment"),
    on(3, kShort, keys::shortDescriptionLetterSpacing, "Letter Spacing"),
    on(3, kShort, keys::shortDescriptionPadding, "Padding"),
    on(3, kShortBorder, keys::shortDescriptionWithBackground, "With Short Descr Background"),
    on(3, kShortBorder, keys::shortDescriptionBackgroundColour, "Background Color"),
    on(3, kShortBorder, keys::shortDescriptionBorderColour, "Border Color"),
    on(3, kShortBorder, keys::shortDescriptionBorderStyle, "Border Style"),
    on(3, kShortBorder, keys::shortDescriptionBorderWidth, "Border Width"),
    on(3, kShortBorder, keys::shortDescriptionBorderSides, "Border Lines"),
    // 4: thumbnail pages 3
    on(4, kCopyright, keys::copyright, "Copyright (HTML)"),
    on(4, kCopyright, keys::copyrightOnAllPages, "to all Pages"),
    on(4, kPageNavigation, keys::pageNavigation, "Navigation"),
    on(4, kPageNavigation, keys::pageCaption, "Page caption"),
    on(4, kPageNavigation, keys::pageNavigationAlignment, "Horizontal Position"),
    on(4, kPageNavigation, keys::pageNavigationPlace, "Vertical Position"),
    on(4, kPageNavigation, keys::pageNavigationPadding, "Padding"),
    // 5: photo pages 1
    on(5, kFont, keys::photoFont, "Font"),
    on(5, kFont, keys::photoFontSize, "Font Size"),
    on(5, kFont, keys::photoTextColour, "Text Color"),
    on(5, kFont, keys::photoBackgroundColour, "Background Color"),
    on(5, kPhoto, keys::photoAlignment, "Alignment"),
    on(5, kPhoto, keys::photoPadding, "Padding around the Photo"),
    on(5, kTitle, keys::photoAddTitle, "Add Title"),
    on(5, kTitle, keys::photoTitle, "Title"),
    on(5, kTitle, keys::photoTitleWithNumber, "Add with #Number"),
    on(5, kTitle, keys::photoTitleFont, "Font"),
    on(5, kTitle, keys::photoTitleFontSize, "Font Size"),
    on(5, kTitle, keys::photoTitleColour, "Color"),
    on(5, kTitle, keys::photoTitleAlignment, "Alignment"),
    on(5, kTitle, keys::photoTitleLetterSpacing, "Letter Spacing"),
    on(5, kTitle, keys::photoTitleFontWeight, "Font Weight"),
    on(5, kTitleBorder, keys::photoTitleWithBackground, "With Title Background"),
    on(5, kTitleBorder, keys::photoTitleBackgroundColour, "Background Color"),
    on(5, kTitleBorder, keys::photoTitleBorderColour, "Border Color"),
    on(5, kTitleBorder, keys::photoTitleBorderStyle, "Border Style"),
    on(5, kTitleBorder, keys::photoTitleBorderWidth, "Border Width"),
    on(5, kTitleBorder, keys::photoTitleBorderSides, "Border Lines"),
    // 6: photo pages 2
    on(6, kNavigation, keys::addNavigation, "Add Navigation"),
    on(6, kNavigation, keys::navigationButtons, "Buttons"),
    on(6, kNavigation, keys::navigationButtonSet, "Button Set"),
    on(6, kNavigation, keys::navigationPlace, "Vertical Position"),
    on(6, kNavigation, keys::navigationAlignment, "Horizontal Position"),
    on(6, kNavigation, keys::navigationPadding, "Padding"),
    on(6, kNavigation, keys::navigationFont, "Text Font"),
    on(6, kNavigation, keys::navigationFontSize, "Text Font Size"),
    on(6, kNavigationText, keys::indexCaption, "Index"),
    on(6, kNavigationText, keys::firstCaption, "First"),
    on(6, kNavigationText, keys::previousCaption, "Previous"),
    on(6, kNavigationText, keys::nextCaption, "Next"),
    on(6, kNavigationText, keys::lastCaption, "Last"),
    on(6, kStrip, keys::thumbnailStrip, "Add Thumbnails"),
    on(6, kStrip, keys::thumbnailStripPlace, "Position"),
    on(6, kLong, keys::addLongDescriptions, "Add Long Descriptions"),
    on(6, kLong, keys::longDescriptionFont, "Font"),
    on(6, kLong, keys::longDescriptionFontSize, "Font Size"),
    on(6, kLong, keys::longDescriptionTextColour, "Text Color"),
    on(6, kLong, keys::longDescriptionAlignment, "Alignment"),
    on(6, kLong, keys::longDescriptionPadding, "Padding"),
    on(6, kLongBorder, keys::longDescriptionWithBackground, "With Long Descr Background"),
    on(6, kLongBorder, keys::longDescriptionBackgroundColour, "Background Color"),
    on(6, kLongBorder, keys::longDescriptionBorderColour, "Border Color"),
    on(6, kLongBorder, keys::longDescriptionBorderStyle, "Border Style"),
    on(6, kLongBorder, keys::longDescriptionBorderWidth, "Border Width"),
    on(6, kLongBorder, keys::longDescriptionBorderSides, "Border Lines"),
    // 7: EXIF
    on(7, kExif, keys::extendedExif, "Get extended EXIF Data").named("CBGetExEXIFData"),
    on(7, kExif, keys::addExif, "Add").named("CBAddEXIF"),
    on(7, kExif, keys::exifInsteadOfLongDescription, "Instead of Long Description"),
    on(7, kExifBox, keys::exifFont, "Font"),
    on(7, kExifBox, keys::exifFontSize, "Font Size"),
    on(7, kExifBox, keys::exifTextColour, "Text Color"),
    on(7, kExifBox, keys::exifBackgroundColour, "Background Color"),
    on(7, kExifBox, keys::exifAlignment, "Alignment"),
    on(7, kExifBox, keys::exifPadding, "Padding"),
    on(7, kExifBorder, keys::exifBorderColour, "Border Color"),
    on(7, kExifBorder, keys::exifBorderStyle, "Border Style"),
    on(7, kExifBorder, keys::exifBorderWidth, "Border Width"),
    on(7, kExifBorder, keys::exifBorderSides, "Border Lines"),
    // 8: extra code of the first index page
    on(8, kExtra, keys::addExtraCode, "Add to index.html"),
    on(8, kExtra, keys::extraCodePlace, "Position"),
    // 9: framed album
    on(9, kFramed, keys::framedAlbum, "Framed"),
    on(9, kFramed, keys::menuSide, "Menu Position"),
    on(9, kFramed, keys::menuColumns, "Amount Columns"),
    on(9, kMenu, keys::menuShortDescriptions, "Short Descriptions"),
    on(9, kMenu, keys::menuCopyright, "Copyright"),
    on(9, kMenu, keys::menuExtraCode, "Extra Data"),
    on(9, kMenu, keys::menuNavigation, "with Navigation"),
    on(9, kMenuTitle, keys::menuAddTitle, "Add"),
    on(9, kMenuTitle, keys::menuTitle, "Menu Title"),
    on(9, kMenuTitle, keys::menuTitleFont, "Font"),
    on(9, kMenuTitle, keys::menuTitleFontSize, "Font Size"),
    on(9, kMenuTitle, keys::menuTitleColour, "Color"),
    on(9, kMenuTitle, keys::menuTitleBackgroundColour, "Background Color"),
    on(9, kMenuTitle, keys::menuTitleAlignment, "Alignment"),
    on(9, kMenuTitle, keys::menuTitleLetterSpacing, "Letter Spacing"),
    on(9, kMenuTitle, keys::menuTitleFontWeight, "Font Weight"),
    on(9, kOwnPage, keys::useOwnPage, "Use Your First HTML Page"),
    on(9, kOwnPage, keys::ownPageFile, "HTML Page").htmlFile(),
    on(9, kOwnPage, keys::linkToOwnPage, "Link to Own Page"),
    on(9, kOwnPage, keys::ownPageLinkText, "Link Text"),
    // 10, 11, 15: background images
    on(10, kIndexImage, keys::indexBackgroundImage, "Image"),
    on(10, kIndexImage, keys::indexUseBackgroundImage, "Use Back-Ground Image"),
    on(10, kIndexImage, keys::indexBackgroundFixed, "Fixed"),
    on(10, kImagePlace, keys::indexBackgroundPosition, "Position"),
    on(10, kImagePlace, keys::indexBackgroundRepeat, "Appearance"),
    on(11, kPhotoImage, keys::photoBackgroundImage, "Image"),
    on(11, kPhotoImage, keys::photoUseBackgroundImage, "Use Back-Ground Image"),
    on(11, kPhotoImage, keys::photoBackgroundFixed, "Fixed"),
    on(11, kImagePlace, keys::photoBackgroundPosition, "Position"),
    on(11, kImagePlace, keys::photoBackgroundRepeat, "Appearance"),
    on(15, kCellImage, keys::cellBackgroundImage, "Image"),
    on(15, kCellImage, keys::cellUseBackgroundImage, "Use Back-Ground Image"),
    on(15, kCellImage, keys::cellImageWithBorder, "With Border"),
    // 16: today's screens
    on(16, kScreenPictures, keys::uprightPictures, "Upright pictures (EXIF orientation)"),
    on(16, kScreenPictures, keys::stripGps, "No GPS position in copied originals"),
    on(16, kScreenPictures, keys::highDensityImages, "Sharp on high-density screens (images at twice the size)"),
    on(16, kScreenPages, keys::phoneLayout, "Phone-friendly pages"),
    on(16, kScreenPages, keys::keyboardNavigation, "Arrow keys and previous/next links on photo pages"),
    on(16, kScreenPages, keys::accessibleText, "Accessible text (alternative texts, language)"),
    on(16, kScreenPages, keys::pageLanguage, "Page language"),
    on(16, kScreenPages, keys::hideFileNameCaptions, "Hide short descriptions that only repeat the file name"),
    on(16, kScreenPages, keys::footerWithoutLink, "Footer without a link to Kelmo's home page"),
    on(16, kScreenViewer, keys::photoViewer, "Viewer over the pages: swipe, zoom, full screen, slideshow"),
    on(16, kScreenViewer, keys::viewerWraps, "Go on from the last picture to the first"),
    on(16, kScreenViewer, keys::slideshowSeconds, "Slideshow interval (seconds)"),
    on(16, kScreenViewer, keys::responsiveIndex, "Responsive index pages (no layout tables)"),
    on(16, kScreenViewer, keys::squareThumbnails, "Square thumbnails in a grid (else rows of even height)"),
    on(16, kScreenSharing, keys::albumAddress, "Album address (the URL the album will have)"),
    on(16, kScreenSharing, keys::downloadOriginals, "Download link for the original on photo pages"),
    on(16, kScreenSharing, keys::albumZip, "A zip of the album's web images"),
    // 12: scrollbar colours, one group per set
    on(12, kScrollbars, keys::colouredScrollbars, "Use Colored Scrollbars"),
    on(12, kTPages, keys::indexScrollbarArrow, "Arrow").named("Scrollbar1arrow"),
    on(12, kTPages, keys::indexScrollbarFace, "Face").named("Scrollbar1face"),
    on(12, kTPages, keys::indexScrollbarTrack, "Track").named("Scrollbar1track"),
    on(12, kTPages, keys::indexScrollbarShadow, "Shadow").named("Scrollbar1shadow"),
    on(12, kTPages, keys::indexScrollbarDarkShadow, "Dark Shadow").named("Scrollbar1dshadow"),
    on(12, kTPages, keys::indexScrollbarHighlight, "Highlight").named("Scrollbar1highlight"),
    on(12, kTPages, keys::indexScrollbarLight, "3D Light").named("Scrollbar13dcolor"),
    on(12, kPPages, keys::photoScrollbarArrow, "Arrow").named("Scrollbar2arrow"),
    on(12, kPPages, keys::photoScrollbarFace, "Face").named("Scrollbar2face"),
    on(12, kPPages, keys::photoScrollbarTrack, "Track").named("Scrollbar2track"),
    on(12, kPPages, keys::photoScrollbarShadow, "Shadow").named("Scrollbar2shadow"),
    on(12, kPPages, keys::photoScrollbarDarkShadow, "Dark Shadow").named("Scrollbar2dshadow"),
    on(12, kPPages, keys::photoScrollbarHighlight, "Highlight").named("Scrollbar2highlight"),
    on(12, kPPages, keys::photoScrollbarLight, "3D Light").named("Scrollbar23dcolor"),
    // Not on the pages: the project's own bookkeeping, the workspace's state and the preferences.
    hidden(keys::projectFile),
    hidden(keys::albumFolder),
    hidden(keys::thumbnailsFolder),
    hidden(keys::imagesFolder),
    hidden(keys::collectorFolder),
    hidden(keys::workspaceColumns),
    hidden(keys::largestThumbnailWidth),
    hidden(keys::largestThumbnailHeight),
    hidden(keys::thumbnailInfoPopup),
    hidden(keys::jpeg2000),
    hidden(keys::sortNameAscending),
    hidden(keys::sortDateAscending),
    hidden(keys::sortSizeAscending),
    hidden(keys::sortedBy),
    hidden(keys::themeName),
    hidden(keys::themeFile),
    hidden(keys::darkColours),
    hidden(keys::lengthUnit),
};

// Compares contents, not addresses. Equal literals in different places need not share one pointer,
// so a pointer comparison could miss a clash. Both arguments must be non-null.
constexpr bool sameText(const char *a, const char *b)
{
    return std::string_view(a) == std::string_view(b);
}

// Every registry row once; every shown row on a page, with a control, a caption and a name no
// other control of its page has.
consteval bool pageRowsAreComplete()
{
    // The table must have exactly one entry per registry key. Adding a registry row without adding
    // a page row here fails the build at this point.
    if (std::size(kPageRows) != std::size_t(kStyleKeyCount))
        return false;
    for (std::size_t i = 0; i < std::size(kPageRows); ++i) {
        const PageRowInfo &row = kPageRows[i];
        // Checks that a row placed on a page is well formed. A row on page 17, for example, fails
        // because 17 is not below kSettingsPageCount, and a page of -2 fails the lower bound even
        // though it is not kNoPage. Kind None, an empty caption or a step below 1 also fail.
        if (row.page != kNoPage &&
            (row.page < 0 || row.page >= kSettingsPageCount || row.kind == ControlKind::None || sameText(row.caption, "") ||
             row.step < 1))
            return false;
        // Compares each row with every later row, so each pair is checked once. The cost grows
        // with the square of the row count, but it is paid at compile time only.
        for (std::size_t j = i + 1; j < std::size(kPageRows); ++j) {
            const PageRowInfo &other = kPageRows[j];
            // A repeated key fails whether the row is shown or hidden. With the count check, a key
            // listed twice also means another key was left out.
            if (row.key == other.key)
                return false;
            // Names only clash on the same page. Rows on different pages may share a name, and
            // hidden rows are never compared. Two unnamed rows on one page differ as long as their
            // registry key texts differ.
            if (row.page != kNoPage && row.page == other.page && sameText(row.controlName(), other.controlName()))
                return false;
        }
    }
    return true;
}
// Running the check under static_assert makes a bad table a compile error with this message,
// before any page is built.
static_assert(pageRowsAreComplete(), "every registry row needs one page row, and names must be unique per page");
}
using page_rows::kPageRows;

}
