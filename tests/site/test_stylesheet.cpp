/*
 * Checks the stylesheet the site generator builds from a project's style values: which rules
 * appear, their order, and the exact text of the link, title, cell, navigation, EXIF, scrollbar
 * and background-image rules. Each test sets values on a SiteFixture and reads
 * generator().stylesheet(). Its lines hold one rule each unless formatted output is on, and its
 * error names an image that could not be used. selectorsOf and ruleOf pick lines apart by the text
 * before their first "{". StyledSite fixes the title and cell values that several expectations
 * share.
 */
#include "SiteFixture.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kelmo;

namespace {

// Keeps the text before the first "{" of each line. On plain output that is the selector;
// formatted output adds a space before the brace.
QStringList selectorsOf(const QStringList &lines)
{
    QStringList selectors;
    for (const QString &line : lines)
        selectors << line.section(u'{', 0, 0);
    return selectors;
}

// Matches the selector followed directly by "{", so ".titleTP" cannot match a longer selector
// starting the same way. A miss returns text naming the selector rather than an empty string, so a
// failing EXPECT_EQ shows which rule was absent.
QString ruleOf(const QStringList &lines, const QString &selector)
{
    for (const QString &line : lines) {
        if (line.startsWith(selector + u'{'))
            return line;
    }
    return QStringLiteral("(no rule ") + selector + u')';
}

// A project whose title, cell and short-description values are all chosen here.
struct StyledSite : SiteFixture {
    // Title border width 2 on sides 15 and cell border width 1 on sides 16 are the starting values
    // for the border and cell-size expectations below.
    StyledSite()
        : SiteFixture(3)
    {
        set(keys::indexTitleFont, QStringLiteral("Arial"));
        set(keys::indexTitleColour, QStringLiteral("#000000"));
        set(keys::indexTitleFontSize, 26);
        set(keys::indexTitleAlignment, Alignment::Center);
        set(keys::indexTitleLetterSpacing, 2);
        set(keys::indexTitleFontWeight, FontWeight::Bold);
        set(keys::indexTitleBorderWidth, 2);
        set(keys::indexTitleBorderColour, QStringLiteral("#808080"));
        set(keys::indexTitleBorderStyle, LineStyle::Solid);
        set(keys::indexTitleBorderSides, 15);
        set(keys::indexTitleBackgroundColour, QStringLiteral("#C0C0C0"));
        set(keys::thumbnailSpaceAround, 10);
        set(keys::cellBorderWidth, 1);
        set(keys::cellBorderSides, 16);
        set(keys::cellBorderColour, QStringLiteral("#123456"));
        set(keys::cellBorderStyle, LineStyle::Double);
        set(keys::thumbnailCellColour, QStringLiteral("#FFFFFF"));
        set(keys::lengthUnit, QStringLiteral("px"));
    }
};

// The title's font declarations for StyledSite's values. The chosen family comes first, then
// Verdana, Sans-Serif, Serif, Tahoma and Arial, so Arial appears twice. Colour, size in px,
// centring, letter spacing and bold follow.
const QString kTitleFont = QStringLiteral("font-family:Arial,Verdana,Sans-Serif,Serif,Tahoma,Arial;color:#000000;"
                                          "font-size:26px;text-align:center;letter-spacing:2px;font-weight:bold");

}

// With the strip on and buttons off, the list ends with the strip cell and the two navigation text
// rules. cellUseBackgroundImage is 0, so no cell image rule is appended.
TEST(Stylesheet, RulesComeInFileOrder)
{
    SiteFixture site(1);
    site.set(keys::thumbnailStrip, 1);
    site.set(keys::navigationButtons, 0);
    site.set(keys::cellUseBackgroundImage, 0);
    EXPECT_EQ(
        selectorsOf(site.generator().stylesheet().lines),
        QStringList({"a:link",    "a:visited", "a:hover", "a:active",   "table",      ".bodyTP",     ".titleTP",  ".titleMN",
                     ".shortTP",  ".tdThumb",  ".bodyPP", ".titlePP",   ".longPP",    ".EXIFPP",     ".recl",     ".foto",
                     ".centreer", ".links",    ".rechts", ".navPagesB", ".navPagesT", ".tdThumbNav", ".navTextT", ".navTextB"}));

    // Turning the strip off drops .tdThumbNav, and turning buttons on puts the two button rules at
    // the end in place of the text rules.
    site.set(keys::thumbnailStrip, 0);
    site.set(keys::navigationButtons, 1);
    const QStringList selectors = selectorsOf(site.generator().stylesheet().lines);
    EXPECT_FALSE(selectors.contains(QStringLiteral(".tdThumbNav")));
    EXPECT_EQ(selectors.mid(selectors.size() - 2), QStringList({".navIMGT", ".navIMGB"}));
}

TEST(Stylesheet, FixedRulesAndLinks)
{
    SiteFixture site(1);
    site.set(keys::linkColour, QStringLiteral("#0000FF"));
    site.set(keys::linkVisitedColour, QStringLiteral("#800080"));
    site.set(keys::thumbnailSpaceBetween, 7);
    site.set(keys::lengthUnit, QStringLiteral("em"));
    site.set(keys::thumbnailStrip, 1);
    // Link colours fill the first two rules. Table border-spacing stays in px although the unit is
    // em, and .recl and .tdThumbNav carry fixed values.
    const QStringList css = site.generator().stylesheet().lines;
    EXPECT_EQ(css.value(0), QStringLiteral("a:link{background-color:transparent;color:#0000FF;text-decoration:none}"));
    EXPECT_EQ(css.value(1), QStringLiteral("a:visited{background-color:transparent;color:#800080;text-decoration:none}"));
    EXPECT_EQ(css.value(4),
              QStringLiteral("table{text-align:center;background-color:transparent;empty-cells:hide;"
                             "border-spacing:7px 7px}"));
    EXPECT_EQ(ruleOf(css, ".recl"), QStringLiteral(".recl{font-size:8pt;font-family:\"Courier New\",Verdana,Arial,Sans-Serif}"));
    EXPECT_EQ(ruleOf(css, ".tdThumbNav"),
              QStringLiteral(".tdThumbNav{background-color:transparent;padding-left:20px;"
                             "padding-right:20px;padding-top:5px;padding-bottom:5px;"
                             "vertical-align:middle}"));
    // .bodyTP closes with a fixed margin and padding.
    EXPECT_TRUE(ruleOf(css, ".bodyTP").endsWith(QStringLiteral(";margin:10px;padding:0px}")));
}

TEST(Stylesheet, BorderSetsByWidthAndSides)
{
    // Expected title borders by width and sides: 15 writes all four sides one by one, 9 only top
    // and bottom, 6 only left and right, and 16 and 31 the single border shorthand. A width or
    // side value of 0 writes no border. The per-side form puts the colour before the style, while
    // the shorthand puts the style first.
    const QString side = QStringLiteral("2px #808080 solid;");
    const struct {
        int width, sides;
        QString border;
    } cases[] = {
        {2, 15, "border-top:" + side + "border-left:" + side + "border-right:" + side + "border-bottom:" + side},
        {2, 9, "border-top:" + side + "border-bottom:" + side},
        {2, 6, "border-left:" + side + "border-right:" + side},
        {2, 16, QStringLiteral("border:2px solid #808080;")},
        {2, 31, QStringLiteral("border:2px solid #808080;")},
        {0, 15, QString()},
        {2, 0, QString()},
    };
    for (const auto &c : cases) {
        StyledSite site;
        // Without a background image the title keeps its border and background colour, so only the
        // border part varies between cases.
        site.set(keys::indexUseBackgroundImage, 0);
        site.set(keys::indexTitleBorderWidth, c.width);
        site.set(keys::indexTitleBorderSides, c.sides);
        EXPECT_EQ(ruleOf(site.generator().stylesheet().lines, ".titleTP"),
                  ".titleTP{" + c.border + "background-color:#C0C0C0;" + kTitleFont + "}")
            << c.width << " " << c.sides;
    }
}

TEST(Stylesheet, PiecesOfIndexPagesWithAndWithoutBackgroundImage)
{
    // The first case shows that without a background image the title and cell keep their border
    // and colour even with both switches off. With an image, the switches decide whether those
    // pieces stay. Both switches are set together from pieceSwitch.
    const QString cellBorder = QStringLiteral("border:1px double #123456;");
    const struct {
        bool image, pieceSwitch;
        QString title, cell;
    } cases[] = {
        {false, false, ".titleTP{border:2px solid #808080;background-color:#C0C0C0;" + kTitleFont + "}",
         ".tdThumb{width:141px;height:110px;" + cellBorder + "background-color:#FFFFFF;text-align:center}"},
        {true, true, ".titleTP{border:2px solid #808080;background-color:#C0C0C0;" + kTitleFont + "}",
         ".tdThumb{width:141px;height:110px;" + cellBorder + "background-color:#FFFFFF;text-align:center}"},
        {true, false, ".titleTP{" + kTitleFont + "}", QStringLiteral(".tdThumb{width:141px;height:110px;text-align:center}")},
    };
    for (const auto &c : cases) {
        StyledSite site;
        // Sides 16 gives the shorthand border in every case.
        site.set(keys::indexTitleBorderSides, 16);
        site.set(keys::indexUseBackgroundImage, c.image);
        site.set(keys::indexTitleWithBackground, c.pieceSwitch);
        site.set(keys::thumbnailWithCellColour, c.pieceSwitch);
        const QStringList css = site.generator().stylesheet().lines;
        EXPECT_EQ(ruleOf(css, ".titleTP"), c.title);
        EXPECT_EQ(ruleOf(css, ".tdThumb"), c.cell);
    }
}

TEST(Stylesheet, CellSizesFollowThumbnailsUnitAndFraming)
{
    // Cell width follows the border width: 141 with StyledSite's border of 1 and 152 with a border
    // of 12, so it grows one unit per unit of border, while the height stays 110. Lengths take the
    // chosen unit, here em.
    StyledSite site;
    site.set(keys::indexUseBackgroundImage, 1);
    site.set(keys::cellBorderWidth, 12);
    site.set(keys::lengthUnit, QStringLiteral("em"));
    site.set(keys::thumbnailSpaceBetween, 4);
    QStringList css = site.generator().stylesheet().lines;
    EXPECT_EQ(ruleOf(css, ".tdThumb"), QStringLiteral(".tdThumb{width:152em;height:110em;text-align:center}"));
    // The short description is 140 wide, which is the 152 cell width less the 12 border.
    EXPECT_TRUE(ruleOf(css, ".shortTP").startsWith(QStringLiteral(".shortTP{width:140em;")));
    // Border spacing keeps px even with the em unit.
    EXPECT_TRUE(ruleOf(css, "table").endsWith(QStringLiteral("border-spacing:4px 4px}")));

    // A framed album drops the cell width and keeps its height.
    site.set(keys::framedAlbum, 1);
    EXPECT_EQ(ruleOf(site.generator().stylesheet().lines, ".tdThumb"),
              QStringLiteral(".tdThumb{height:110em;text-align:center}"));

    // SiteFixture(0) with 10 of space around and a border of 1 gives 20 high and 21 wide, matching
    // twice the space plus the border for the width. An empty unit falls back to px.
    SiteFixture empty(0);
    empty.set(keys::indexUseBackgroundImage, 1);
    empty.set(keys::thumbnailSpaceAround, 10);
    empty.set(keys::cellBorderWidth, 1);
    empty.set(keys::lengthUnit, QString());
    EXPECT_EQ(ruleOf(empty.generator().stylesheet().lines, ".tdThumb"),
              QStringLiteral(".tdThumb{width:21px;height:20px;text-align:center}"));
}

TEST(Stylesheet, FontFamiliesAndCleanUp)
{
    // Verdana as the chosen family is not repeated in its fallback list, while Times New Roman is
    // quoted for its spaces. The same navigationPadding becomes padding-top on the top bar and
    // padding-bottom on the bottom one. An EXIF border width of 0 leaves padding right after the
    // font size.
    SiteFixture site(1);
    site.set(keys::navigationButtons, 0);
    site.set(keys::navigationFont, QStringLiteral("Verdana"));
    site.set(keys::navigationFontSize, 11);
    site.set(keys::navigationAlignment, -1);
    site.set(keys::navigationPadding, 12);
    site.set(keys::exifFont, QStringLiteral("Times New Roman"));
    site.set(keys::exifTextColour, QStringLiteral("#000000"));
    site.set(keys::exifFontSize, 9);
    site.set(keys::exifAlignment, Alignment::Right);
    site.set(keys::exifBackgroundColour, QStringLiteral("#FFFFFF"));
    site.set(keys::exifBorderWidth, 0);
    site.set(keys::exifPadding, 10);
    site.set(keys::photoUseBackgroundImage, 0);
    const QStringList css = site.generator().stylesheet().lines;
    // No bar alignment gives nothing, and the empty declaration leaves no doubled ";".
    EXPECT_EQ(ruleOf(css, ".navTextT"),
              QStringLiteral(".navTextT{font-family:Verdana,Sans-Serif,Serif,Tahoma,Arial;font-size:11px;padding-top:12px}"));
    EXPECT_EQ(ruleOf(css, ".navTextB"),
              QStringLiteral(".navTextB{font-family:Verdana,Sans-Serif,Serif,Tahoma,Arial;"
                             "font-size:11px;padding-bottom:12px}"));
    EXPECT_EQ(ruleOf(css, ".EXIFPP"),
              QStringLiteral(".EXIFPP{text-align:right;background-color:#FFFFFF;color:#000000;"
                             "font-family:\"Times New Roman\",Verdana,Sans-Serif,Serif,Tahoma,Arial;font-size:9px;"
                             "padding:10px}"));
}

TEST(Stylesheet, ScrollbarColoursOnlyWithTheSwitch)
{
    SiteFixture site(1);
    site.set(keys::colouredScrollbars, 0);
    // With the switch off, no rule holds any scrollbar- declaration.
    EXPECT_FALSE(site.generator().stylesheet().lines.join(u'\n').contains(QStringLiteral("scrollbar-")));

    // Switched on, each body rule starts with seven scrollbar colours. On the index page, face and
    // 3dlight here equal the index background #C0C0C0. The photo page's arrow comes from
    // photoScrollbarArrow.
    site.set(keys::colouredScrollbars, 1);
    site.set(keys::photoScrollbarArrow, QStringLiteral("#112233"));
    site.set(keys::indexUseBackgroundImage, 0);
    site.set(keys::indexBackgroundColour, QStringLiteral("#C0C0C0"));
    const QStringList css = site.generator().stylesheet().lines;
    EXPECT_TRUE(ruleOf(css, ".bodyTP")
                    .startsWith(QStringLiteral(".bodyTP{scrollbar-arrow-color:#FFFFFF;scrollbar-face-color:#C0C0C0;"
                                               "scrollbar-highlight-color:#FFFFFF;scrollbar-3dlight-color:#C0C0C0;"
                                               "scrollbar-shadow-color:#808080;scrollbar-darkshadow-color:#000000;"
                                               "scrollbar-track-color:#D4D0C8;background-color:#C0C0C0;")))
        << ruleOf(css, ".bodyTP").toStdString();
    EXPECT_TRUE(ruleOf(css, ".bodyPP").startsWith(QStringLiteral(".bodyPP{scrollbar-arrow-color:#112233;")));
    EXPECT_EQ(ruleOf(css, ".bodyPP").count(QStringLiteral("scrollbar-")), 7);
}

TEST(Stylesheet, BackgroundImageVariants)
{
    // Appearance 0 gives no-repeat and no colour; 1 gives no repeat word but the colour; 2 gives
    // repeat-x and 3 gives repeat-y, both with the colour. Position 1 gives center, 5 right, 0
    // top, 3 left, 2 bottom and -1 nothing. Fixed adds " fixed " before the colour, and appearance
    // -1 writes no background. The strings pin the exact spacing, including where the colour
    // follows a word with no space.
    const struct {
        int appearance, position;
        bool fixed;
        QString declaration;
    } cases[] = {
        {0, 1, false, QStringLiteral("background:url(\"sky.png\") no-repeat center")},
        {0, 5, true, QStringLiteral("background:url(\"sky.png\") no-repeat right fixed ")},
        {1, 1, false, QStringLiteral("background:url(\"sky.png\") center#C0C0C0")},
        {1, 0, true, QStringLiteral("background:url(\"sky.png\") top fixed #C0C0C0")},
        {2, 3, false, QStringLiteral("background:url(\"sky.png\") repeat-x left#C0C0C0")},
        {3, 2, false, QStringLiteral("background:url(\"sky.png\") repeat-y bottom#C0C0C0")},
        {3, -1, false, QStringLiteral("background:url(\"sky.png\") repeat-y #C0C0C0")},
        {-1, 1, false, QString()},
    };
    // Any picture the pages can show will do.
    QTemporaryDir folder;
    // A GIF is copied under a .png name, and the expected url keeps that name as given.
    const QString sky = folder.filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELMO_FIXTURES "/../../data/buttons/next.gif"), sky));
    for (const auto &c : cases) {
        SiteFixture site(1);
        site.set(keys::indexUseBackgroundImage, 1);
        site.set(keys::indexBackgroundImage, sky);
        site.set(keys::indexBackgroundRepeat, c.appearance);
        site.set(keys::indexBackgroundPosition, c.position);
        site.set(keys::indexBackgroundFixed, c.fixed);
        site.set(keys::indexBackgroundColour, QStringLiteral("#C0C0C0"));
        // With scrollbars off, .bodyTP begins with the background declaration.
        site.set(keys::colouredScrollbars, 0);
        site.set(keys::indexFont, QStringLiteral("Arial"));
        // An empty declaration means the rule starts straight with the font family.
        const QString expected =
            (c.declaration.isEmpty() ? QStringLiteral(".bodyTP{font-family") : ".bodyTP{" + c.declaration + ";font-family");
        EXPECT_TRUE(ruleOf(site.generator().stylesheet().lines, ".bodyTP").startsWith(expected))
            << ruleOf(site.generator().stylesheet().lines, ".bodyTP").toStdString();
    }
}

// A text file with no extension, a text file named .png, a missing path and the literal "[none]"
// each must yield no url at all. The body rules then fall back to their background colours.
TEST(Stylesheet, ABackgroundImageThatIsNoPictureGetsNoRule)
{
    QTemporaryDir folder;
    writeBytes(folder.filePath(QStringLiteral("shadow")), "a user's notes");
    writeBytes(folder.filePath(QStringLiteral("fake.png")), "no picture at all");
    for (const QString &image : {folder.filePath(QStringLiteral("shadow")), folder.filePath(QStringLiteral("fake.png")),
                                 folder.filePath(QStringLiteral("missing.jpg")), QStringLiteral("[none]")}) {
        SCOPED_TRACE(image.toStdString());
        SiteFixture site(1);
        site.set(keys::colouredScrollbars, 0);
        site.set(keys::indexUseBackgroundImage, 1);
        site.set(keys::photoUseBackgroundImage, 1);
        site.set(keys::indexBackgroundImage, image);
        site.set(keys::photoBackgroundImage, image);
        site.set(keys::indexBackgroundColour, QStringLiteral("#C0C0C0"));
        site.set(keys::photoBackgroundColour, QStringLiteral("#D0D0D0"));
        const QStringList css = site.generator().stylesheet().lines;
        EXPECT_FALSE(css.join(u'\n').contains(QStringLiteral("url(\""))) << css.join(u'\n').toStdString();
        EXPECT_TRUE(ruleOf(css, ".bodyTP").startsWith(QStringLiteral(".bodyTP{background-color:#C0C0C0;")));
        EXPECT_TRUE(ruleOf(css, ".bodyPP").startsWith(QStringLiteral(".bodyPP{background-color:#D0D0D0;")));
    }
}

TEST(Stylesheet, CellBackgroundImageIsMeasuredFromItsFile)
{
    SiteFixture site(1);
    site.set(keys::cellUseBackgroundImage, 1);
    site.set(keys::cellBackgroundImage, QStringLiteral(KELMO_FIXTURES "/../../data/buttons/next.gif"));
    site.set(keys::cellImageWithBorder, 0);
    site.set(keys::lengthUnit, QStringLiteral("px"));
    // The cell image rule comes last, with its width and height taken from the image file: 32 by
    // 24 px for next.gif.
    StylesheetText css = site.generator().stylesheet();
    EXPECT_TRUE(css.error.isEmpty());
    EXPECT_EQ(css.lines.last(), QStringLiteral(".tdThumbIm{background-image:url(next.gif);width:32px;height:24px}"));

    // With the border switch on, sides 2 writes only border-left, in the per-side form, with its
    // trailing ";" kept inside the braces.
    site.set(keys::cellImageWithBorder, 1);
    site.set(keys::cellBorderWidth, 3);
    site.set(keys::cellBorderSides, 2);
    site.set(keys::cellBorderColour, QStringLiteral("#00FF00"));
    site.set(keys::cellBorderStyle, LineStyle::Dotted);
    EXPECT_EQ(site.generator().stylesheet().lines.last(),
              QStringLiteral(".tdThumbIm{background-image:url(next.gif);width:32px;height:24px;"
                             "border-left:3px #00FF00 dotted;}"));

    // A missing cell image sets an error naming the path and drops .tdThumbIm, so the stylesheet
    // ends on a navigation rule.
    site.set(keys::cellBackgroundImage, QStringLiteral("/nowhere/missing.gif"));
    css = site.generator().stylesheet();
    EXPECT_TRUE(css.error.contains(QStringLiteral("/nowhere/missing.gif")));
    EXPECT_FALSE(css.lines.join(u'\n').contains(QStringLiteral(".tdThumbIm")));
    EXPECT_TRUE(css.lines.last().startsWith(QStringLiteral(".nav")));
}

// Project texts holding quotes, semicolons and braces stay inside their declarations. File names
// in url() are percent-encoded, quoted for the page background and unquoted for the cell image.
// The font name becomes a quoted string with CSS hex escapes for the quote, ";", "}", "{" and ":".
TEST(Stylesheet, ProjectTextsCannotLeaveTheirDeclarations)
{
    QTemporaryDir folder;
    const QString cellImage = folder.filePath(QStringLiteral("cell (1) 'x'.gif"));
    const QString pageImage = folder.filePath(QStringLiteral("sky (1) \"x\";.png"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELMO_FIXTURES "/../../data/buttons/next.gif"), cellImage));
    ASSERT_TRUE(QFile::copy(cellImage, pageImage));
    SiteFixture site(1);
    site.set(keys::indexFont, QStringLiteral("Evil\";}body{color:red"));
    site.set(keys::lengthUnit, QStringLiteral("px;}x{"));
    site.set(keys::indexUseBackgroundImage, 1);
    site.set(keys::indexBackgroundImage, pageImage);
    site.set(keys::indexBackgroundRepeat, BackgroundRepeat::None);
    site.set(keys::indexBackgroundPosition, BackgroundPosition::Middle);
    site.set(keys::indexBackgroundFixed, 0);
    site.set(keys::colouredScrollbars, 0);
    site.set(keys::cellUseBackgroundImage, 1);
    site.set(keys::cellBackgroundImage, cellImage);
    site.set(keys::cellImageWithBorder, 0);
    const QStringList css = site.generator().stylesheet().lines;
    EXPECT_TRUE(ruleOf(css, ".bodyTP")
                    .startsWith(QStringLiteral(
                        ".bodyTP{background:url(\"sky%20%281%29%20%22x%22%3B.png\") no-repeat center;"
                        "font-family:\"Evil\\22 \\3b \\7d body\\7b color\\3a red\",Verdana,Sans-Serif,Serif,Tahoma,Arial;")))
        << ruleOf(css, ".bodyTP").toStdString();
    // Even with ";}x{" in the unit text, the rule still ends in px followed by the fixed margin
    // and padding.
    EXPECT_TRUE(ruleOf(css, ".bodyTP").endsWith(QStringLiteral("px;margin:10px;padding:0px}")));
    EXPECT_EQ(css.last(),
              QStringLiteral(".tdThumbIm{background-image:url(cell%20%281%29%20%27x%27.gif);width:32px;height:24px}"));
}

// Formatted output puts the selector and " {" on one line, each declaration on its own line, then
// "}" and an empty line. Each plain rule therefore yields one "}" and one empty line, and plain
// output holds no empty lines.
TEST(Stylesheet, FormattedOneDeclarationPerLine)
{
    SiteFixture site(1);
    site.set(keys::linkColour, QStringLiteral("#0000FF"));
    site.settings.formattedCss = true;
    const QStringList css = site.generator().stylesheet().lines;
    EXPECT_EQ(css.mid(0, 6),
              QStringList({"a:link {", "background-color:transparent;", "color:#0000FF;", "text-decoration:none", "}", ""}));
    EXPECT_EQ(css.mid(css.size() - 2), QStringList({"}", ""}));
    site.settings.formattedCss = false;
    const QStringList plain = site.generator().stylesheet().lines;
    EXPECT_EQ(plain.count(QString()), 0);
    EXPECT_EQ(css.count(QStringLiteral("}")), plain.size());
    EXPECT_EQ(css.count(QString()), plain.size());
}
