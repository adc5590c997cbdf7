/*
 * Lists every registry row once, by a C++ name, in row order, and expands that one list twice:
 * into the keys::Name enum and into the kNameTexts string table. Because both come from the same
 * expansion, a name's enum value is also the index of its text. The section comments (Options,
 * Framed, MainPage, PhotoPage and so on) group the rows. The keys in the trailing comments repeat
 * across sections (fontTitle in Framed, MainPage and PhotoPage; fixed, bgcolor and title more than
 * once; arrow in both scrollbar groups), so a key alone does not pick out a row, but a name does.
 */
#pragma once

// The readable name of every registry row, apart from the key a file holds it under, in the order
// of kStyleKeys: X(name) for each row, its key in the comment. Each row names its entry, and the
// registry checks that both agree. The names are C++ names (keys::thumbnailMaxSize) and texts
// (kNameTexts) that kelmo-cli takes.
#define KELMO_STYLE_KEY_NAMES(X)                                                                                                 \
    /* Options */                                                                                                                \
    X(projectFile) /* cName */                                                                                                   \
    X(albumFolder) /* aMap */                                                                                                    \
    X(thumbnailsFolder) /* tMap */                                                                                               \
    X(imagesFolder) /* iMap */                                                                                                   \
    X(collectorFolder) /* iColl */                                                                                               \
    X(indexFileName) /* iname */                                                                                                 \
    X(indexIsFirstPage) /* startpage */                                                                                          \
    X(thumbnailMaxSize) /* nwidth */                                                                                             \
    X(thumbnailPrefix) /* pre */                                                                                                 \
    X(thumbnailRatio) /* ratio */                                                                                                \
    X(thumbnailQuality) /* compr */                                                                                              \
    X(workspaceColumns) /* col_count */                                                                                          \
    X(largestThumbnailWidth) /* maxwi */                                                                                         \
    X(largestThumbnailHeight) /* maxhe */                                                                                        \
    X(thumbnailInfoPopup) /* hthumb */                                                                                           \
    X(thumbnailEffect) /* effect */                                                                                              \
    X(thumbnailEffectAmount) /* amount */                                                                                        \
    X(jpeg2000) /* l2000 */                                                                                                      \
    X(addExif) /* AddEXIF */                                                                                                     \
    X(exifInsteadOfLongDescription) /* EXIFipvLongDesc */                                                                        \
    X(extendedExif) /* GetExEXIFData */                                                                                          \
    X(resizeImages) /* SetPhotoSize */                                                                                           \
    X(imageMaxSize) /* MaxPHotoSize */                                                                                           \
    X(imageQuality) /* UDCompressie */                                                                                           \
    X(resamplingFilter) /* cbStretchFilter */                                                                                    \
    X(resizeOnlyLarger) /* cbOnlyGreaterImg */                                                                                   \
    X(imageRatio) /* rgRatioImages */                                                                                            \
    X(sortNameAscending) /* NameSortAZ */                                                                                        \
    X(sortDateAscending) /* DateSortAZ */                                                                                        \
    X(sortSizeAscending) /* SizeSortAZ */                                                                                        \
    X(sortedBy) /* SortedBy */                                                                                                   \
    /* Framed */                                                                                                                 \
    X(framedAlbum) /* cbframedalbum */                                                                                           \
    X(menuSide) /* menupos */                                                                                                    \
    X(menuShortDescriptions) /* ShortDesc */                                                                                     \
    X(menuCopyright) /* CopyR */                                                                                                 \
    X(menuTitle) /* Title */                                                                                                     \
    X(menuTitleFont) /* fontTitle */                                                                                             \
    X(menuTitleFontSize) /* fontSize */                                                                                          \
    X(menuTitleColour) /* fontcolor */                                                                                           \
    X(menuTitleBackgroundColour) /* BGcolor */                                                                                   \
    X(menuTitleAlignment) /* TAlign */                                                                                           \
    X(menuTitleLetterSpacing) /* fontSpacing */                                                                                  \
    X(menuTitleFontWeight) /* fontWeight */                                                                                      \
    X(menuAddTitle) /* AddMenu */                                                                                                \
    X(menuNavigation) /* UNavBut */                                                                                              \
    X(menuColumns) /* AColRow */                                                                                                 \
    X(menuExtraCode) /* CBMenuED */                                                                                              \
    X(ownPageFile) /* ohtmlf */                                                                                                  \
    X(useOwnPage) /* useofp */                                                                                                   \
    X(linkToOwnPage) /* link2op */                                                                                               \
    X(ownPageLinkText) /* hpname */                                                                                              \
    /* MainPage */                                                                                                               \
    X(indexColumns) /* col */                                                                                                    \
    X(indexRows) /* row */                                                                                                       \
    X(indexBackgroundColour) /* bgcolor */                                                                                       \
    X(indexTitle) /* title */                                                                                                    \
    X(indexAddTitle) /* TPAddTitle */                                                                                            \
    X(indexTitleFont) /* fontTitle */                                                                                            \
    X(indexTitleFontSize) /* fontTitlesize */                                                                                    \
    X(indexTitleColour) /* fontTitlecolor */                                                                                     \
    X(linkColour) /* linkcolor */                                                                                                \
    X(linkHoverColour) /* linkOcolor */                                                                                          \
    X(linkActiveColour) /* linkAcolor */                                                                                         \
    X(indexTextColour) /* fontcolor */                                                                                           \
    X(indexTitleAlignment) /* titlealign */                                                                                      \
    X(thumbnailCellColour) /* colorThumb */                                                                                      \
    X(thumbnailSpaceAround) /* spaceThumb */                                                                                     \
    X(addShortDescriptions) /* withcap */                                                                                        \
    X(indexFontSize) /* fsize */                                                                                                 \
    X(pageCaption) /* NextP */                                                                                                   \
    X(indexTitleFontWeight) /* TitelFW */                                                                                        \
    X(shortDescriptionColour) /* FontColorShortDes */                                                                            \
    X(pageNavigation) /* TPNavPages */                                                                                           \
    X(pageNavigationAlignment) /* TPNavPagesHPos */                                                                              \
    X(pageNavigationPlace) /* TPNavPagesVPos */                                                                                  \
    X(pageNavigationPadding) /* TPNavPagesPadding */                                                                             \
    X(shortDescriptionPlace) /* TPPositionShortDes */                                                                            \
    X(themeName) /* theme */                                                                                                     \
    X(themeFile) /* themefile */                                                                                                 \
    X(indexBackgroundImage) /* ImTP */                                                                                           \
    X(cellBackgroundImage) /* ImTC */                                                                                            \
    X(indexUseBackgroundImage) /* UsebgimTP */                                                                                   \
    X(cellUseBackgroundImage) /* UsebgimTC */                                                                                    \
    X(indexBackgroundPosition) /* PosImTP */                                                                                     \
    X(indexBackgroundRepeat) /* aPPimTP */                                                                                       \
    X(indexTitleBackgroundColour) /* TfontBGcolor */                                                                             \
    X(copyright) /* copyr */                                                                                                     \
    X(shortDescriptionBackgroundColour) /* colorbgcap */                                                                         \
    X(shortDescriptionFontSize) /* fontsizeCap */                                                                                \
    X(indexFont) /* fontTP */                                                                                                    \
    X(indexTitleLetterSpacing) /* titlefTPLS */                                                                                  \
    X(indexBackgroundFixed) /* fixed */                                                                                          \
    X(shortDescriptionWithBackground) /* WSDBackGrTP */                                                                          \
    X(thumbnailWithCellColour) /* WThumbBorderTP */                                                                              \
    X(indexTitleWithBackground) /* WTitleBGTP */                                                                                 \
    X(cellImageWithBorder) /* cbWithBorderImageTC */                                                                             \
    X(shortDescriptionLetterSpacing) /* LSPaceCap */                                                                             \
    X(shortDescriptionFontWeight) /* FontWCap */                                                                                 \
    X(shortDescriptionAlignment) /* AlgignCap */                                                                                 \
    X(shortDescriptionPadding) /* TPPaddingShortDes */                                                                           \
    X(shortDescriptionFont) /* TPFontCap */                                                                                      \
    X(cellBorderStyle) /* LSBorder */                                                                                            \
    X(indexTitleBorderColour) /* TPTBColor */                                                                                    \
    X(indexTitleBorderStyle) /* TPTBStyle */                                                                                     \
    X(indexTitleBorderWidth) /* TPTBorderW */                                                                                    \
    X(cellBorderWidth) /* TPTBorderW2 */                                                                                         \
    X(thumbnailSpaceBetween) /* TPSpBThumb */                                                                                    \
    X(shortDescriptionBorderStyle) /* TPBSShortDes */                                                                            \
    X(shortDescriptionBorderColour) /* TPSDBorderColor */                                                                        \
    X(shortDescriptionBorderWidth) /* TPSDBorderWidth */                                                                         \
    X(cellBorderColour) /* colorborder */                                                                                        \
    X(exifTarget) /* rbAddEXIFSL */                                                                                              \
    X(exifChoice) /* WhichEXIFData */                                                                                            \
    X(insertedText) /* NoEXIFText */                                                                                             \
    X(insertedPrefix) /* Pre_Edit */                                                                                             \
    X(insertedSuffix) /* Suf_Edit */                                                                                             \
    X(insertWithPrefixAndSuffix) /* cbWithPrefSuf */                                                                             \
    X(indexTitleBorderSides) /* TPTitleBorderLines */                                                                            \
    X(cellBorderSides) /* TPBoxLine */                                                                                           \
    X(shortDescriptionBorderSides) /* TPSDBorderLines */                                                                         \
    X(photoTitleBorderSides) /* PPTitleBorderLines */                                                                            \
    X(longDescriptionBorderSides) /* PPLDBorderLines */                                                                          \
    X(exifBorderSides) /* EXIFBorderLines */                                                                                     \
    X(lengthUnit) /* cLengthUnit */                                                                                              \
    X(photoTitleFontWeight) /* PPTitelFW */                                                                                      \
    /* PhotoPage */                                                                                                              \
    X(photoBackgroundImage) /* ImPP */                                                                                           \
    X(photoUseBackgroundImage) /* UsebgimPP */                                                                                   \
    X(photoBackgroundPosition) /* PosImPP */                                                                                     \
    X(photoBackgroundRepeat) /* aPPimPP */                                                                                       \
    X(photoTitleFont) /* fontTitle */                                                                                            \
    X(photoTitleFontSize) /* fontTitlesize */                                                                                    \
    X(photoTitleColour) /* fontTitlecolor */                                                                                     \
    X(photoTitleAlignment) /* titlealign */                                                                                      \
    X(photoTitleBackgroundColour) /* fontTitleBGcolor */                                                                         \
    X(photoTextColour) /* fontcolor */                                                                                           \
    X(photoBackgroundColour) /* bgcolor */                                                                                       \
    X(addLongDescriptions) /* addLD */                                                                                           \
    X(photoFont) /* font */                                                                                                      \
    X(photoTitleWithNumber) /* TitleWithNumber */                                                                                \
    X(photoTitle) /* title */                                                                                                    \
    X(photoAddTitle) /* PPAddTitle */                                                                                            \
    X(navigationPlace) /* navposv */                                                                                             \
    X(navigationAlignment) /* navposh */                                                                                         \
    X(photoFontSize) /* ppfontsize */                                                                                            \
    X(longDescriptionFont) /* ppfontld */                                                                                        \
    X(navigationButtons) /* navim */                                                                                             \
    X(navigationFont) /* ppnavfont */                                                                                            \
    X(navigationFontSize) /* ppnavfontsize */                                                                                    \
    X(navigationPadding) /* PPNavPaddinge */                                                                                     \
    X(photoTitleLetterSpacing) /* titlefPPLS */                                                                                  \
    X(photoPadding) /* PPTitlePadding */                                                                                         \
    X(photoAlignment) /* PhotoPosition */                                                                                        \
    X(photoBackgroundFixed) /* fixed */                                                                                          \
    X(photoTitleWithBackground) /* WTitleBGPP */                                                                                 \
    X(longDescriptionWithBackground) /* WLDBackGrPP */                                                                           \
    X(photoTitleBorderColour) /* PPTBColor */                                                                                    \
    X(photoTitleBorderStyle) /* PPTBStyle */                                                                                     \
    X(photoTitleBorderWidth) /* PPTBorderW */                                                                                    \
    X(indexCaption) /* PPHPNav */                                                                                                \
    X(previousCaption) /* PPPrevNav */                                                                                           \
    X(nextCaption) /* PPNextNav */                                                                                               \
    X(firstCaption) /* PPFirstNav */                                                                                             \
    X(lastCaption) /* PPLastNav */                                                                                               \
    X(longDescriptionAlignment) /* PPAlignLD */                                                                                  \
    X(longDescriptionBorderWidth) /* PPLDBWPos */                                                                                \
    X(longDescriptionBorderStyle) /* PPLDBStyle */                                                                               \
    X(longDescriptionBorderColour) /* PPLDBorCol */                                                                              \
    X(longDescriptionPadding) /* PPPaddingLD */                                                                                  \
    X(longDescriptionFontSize) /* PPFontSizeLD */                                                                                \
    X(thumbnailStrip) /* PPThumbNavigation */                                                                                    \
    X(thumbnailStripPlace) /* PPThumbNavPosition */                                                                              \
    X(addNavigation) /* PPNavAdd */                                                                                              \
    X(colouredScrollbars) /* uScrBars */                                                                                         \
    X(navigationButtonSet) /* PPNavButSet */                                                                                     \
    X(exifFont) /* EXIFFont */                                                                                                   \
    X(exifTextColour) /* EXIFFontColor */                                                                                        \
    X(exifFontSize) /* EXIFFontSize */                                                                                           \
    X(exifBackgroundColour) /* EXIFBGColor */                                                                                    \
    X(exifAlignment) /* EXIFAlign */                                                                                             \
    X(exifPadding) /* EXIFTextPadding */                                                                                         \
    X(exifBorderColour) /* EXIFBorderColor */                                                                                    \
    X(exifBorderWidth) /* EXIFBorderWidth */                                                                                     \
    X(exifBorderStyle) /* EXIFBorderStyle */                                                                                     \
    /* Common */                                                                                                                 \
    X(copyrightOnAllPages) /* useCR */                                                                                           \
    /* Extra */                                                                                                                  \
    X(extraCodePlace) /* rbPosExtra */                                                                                           \
    X(addExtraCode) /* add */                                                                                                    \
    /* Screens */                                                                                                                \
    X(uprightPictures) /* upright */                                                                                             \
    X(stripGps) /* noGps */                                                                                                      \
    X(highDensityImages) /* hiDpi */                                                                                             \
    X(phoneLayout) /* phone */                                                                                                   \
    X(keyboardNavigation) /* keyboard */                                                                                         \
    X(accessibleText) /* accessible */                                                                                           \
    X(pageLanguage) /* lang */                                                                                                   \
    X(hideFileNameCaptions) /* hideNameCaptions */                                                                               \
    X(footerWithoutLink) /* plainFooter */                                                                                       \
    X(photoViewer) /* viewer */                                                                                                  \
    X(viewerWraps) /* viewerWrap */                                                                                              \
    X(slideshowSeconds) /* slideshow */                                                                                          \
    X(responsiveIndex) /* responsive */                                                                                          \
    X(squareThumbnails) /* squares */                                                                                            \
    X(albumAddress) /* albumUrl */                                                                                               \
    X(downloadOriginals) /* download */                                                                                          \
    X(albumZip) /* zip */                                                                                                        \
    /* Values that only themes and scrollbar schemes hold */                                                                     \
    X(linkVisitedColour) /* linkVcolr */                                                                                         \
    X(longDescriptionTextColour) /* fontcolorLD */                                                                               \
    X(longDescriptionBackgroundColour) /* bgcolorLD */                                                                           \
    X(darkColours) /* dark */                                                                                                    \
    /* Scrollbar1 */                                                                                                             \
    X(indexScrollbarArrow) /* arrow */                                                                                           \
    X(indexScrollbarFace) /* face */                                                                                             \
    X(indexScrollbarTrack) /* track */                                                                                           \
    X(indexScrollbarShadow) /* shadow */                                                                                         \
    X(indexScrollbarDarkShadow) /* dshadow */                                                                                    \
    X(indexScrollbarHighlight) /* highlight */                                                                                   \
    X(indexScrollbarLight) /* 3dcolor */                                                                                         \
    /* Scrollbar2 */                                                                                                             \
    X(photoScrollbarArrow) /* arrow */                                                                                           \
    X(photoScrollbarFace) /* face */                                                                                             \
    X(photoScrollbarTrack) /* track */                                                                                           \
    X(photoScrollbarShadow) /* shadow */                                                                                         \
    X(photoScrollbarDarkShadow) /* dshadow */                                                                                    \
    X(photoScrollbarHighlight) /* highlight */                                                                                   \
    X(photoScrollbarLight) /* 3dcolor */

namespace kelmo::keys {

// Turns each X(name) into the enumerator "name," so the enum lists the rows in macro order. The
// macro's notes are block comments because each line ends in a backslash that splices it to the
// next: a line comment would swallow every row after it. The helper is undefined straight after
// use so its name is free for the second expansion.
#define KELMO_NAME_ENTRY(name) name,
// Unscoped, so keys::thumbnailMaxSize converts to an integer without a cast and can index
// kNameTexts directly. The values run from 0 in macro order: projectFile is 0, albumFolder 1, and
// thumbnailMaxSize, the eighth row, is 7. count lands one past the last row and so equals the
// number of rows. Two rows with the same name, or a row named count, would be duplicate
// enumerators and fail to compile. Inserting a row renumbers every row after it, so anything that
// stores these values as numbers changes meaning with it.
enum Name : short { KELMO_STYLE_KEY_NAMES(KELMO_NAME_ENTRY) count /* not a row: the number of names */ };
#undef KELMO_NAME_ENTRY

// Stringizes each name, so X(thumbnailMaxSize) becomes the literal "thumbnailMaxSize" followed by
// a comma. This second expansion walks the same list in the same order as the enum, so position
// and value stay matched without being kept in step by hand.
#define KELMO_NAME_TEXT(name) #name,
// Holds one text per row and no entry for count, so its size equals keys::count. Indexing it by a
// Name gives that row's text: kNameTexts[keys::projectFile] is "projectFile" and
// kNameTexts[keys::thumbnailMaxSize], index 7, is "thumbnailMaxSize". A value at or past count
// would read beyond the array. Finding a name from a text means searching this array, and the
// index found is the Name value.
inline constexpr const char *kNameTexts[] = {KELMO_STYLE_KEY_NAMES(KELMO_NAME_TEXT)};
#undef KELMO_NAME_TEXT

}
