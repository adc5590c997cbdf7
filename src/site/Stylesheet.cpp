/*
 * Builds the album stylesheet as lines of CSS text for PageGenerator. Declarations reads the
 * project's style settings and thumbnail sizes and turns single keys into declarations in the
 * project's length unit. The kRules table turns those into rules in file order, each builder
 * giving zero or more. stylesheet() runs the table and appends the thumbnail cell picture rule,
 * then the phone and responsive rules the generator's modes ask for; the responsive ones come with
 * a dark-scheme block, made by building the rules again from the dark colours and keeping those
 * that differ. finished() then tidies what empty declarations leave and splits the text into
 * lines.
 */
#include "site/PageGenerator.h"

#include "core/AlbumProject.h"
#include "core/TextUtils.h"
#include "site/ScrollbarColors.h"
#include "site/ThemeFile.h"

#include <algorithm>
#include <span>

namespace kelmo {

namespace {

// One border of the page pieces: the keys of its width, sides mask, colour and line style.
struct BorderSet {
    // The style keys that together describe one border.
    StyleKey width, sides, colour, style;
};

constexpr BorderSet kCellBorder{keys::cellBorderWidth, keys::cellBorderSides, keys::cellBorderColour, keys::cellBorderStyle};
constexpr BorderSet kIndexTitleBorder{keys::indexTitleBorderWidth, keys::indexTitleBorderSides, keys::indexTitleBorderColour,
                                      keys::indexTitleBorderStyle};
constexpr BorderSet kShortBorder{keys::shortDescriptionBorderWidth, keys::shortDescriptionBorderSides,
                                 keys::shortDescriptionBorderColour, keys::shortDescriptionBorderStyle};
constexpr BorderSet kPhotoTitleBorder{keys::photoTitleBorderWidth, keys::photoTitleBorderSides, keys::photoTitleBorderColour,
                                      keys::photoTitleBorderStyle};
constexpr BorderSet kLongBorder{keys::longDescriptionBorderWidth, keys::longDescriptionBorderSides,
                                keys::longDescriptionBorderColour, keys::longDescriptionBorderStyle};
constexpr BorderSet kExifBorder{keys::exifBorderWidth, keys::exifBorderSides, keys::exifBorderColour, keys::exifBorderStyle};

// The background image of one page kind.
struct Background {
    // appearance holds the repeat mode read by backgroundImage().
    StyleKey image, appearance, position, fixed, colour;
};

constexpr Background kIndexBackground{keys::indexBackgroundImage, keys::indexBackgroundRepeat, keys::indexBackgroundPosition,
                                      keys::indexBackgroundFixed, keys::indexBackgroundColour};
constexpr Background kPhotoBackground{keys::photoBackgroundImage, keys::photoBackgroundRepeat, keys::photoBackgroundPosition,
                                      keys::photoBackgroundFixed, keys::photoBackgroundColour};

// Ordered as bits 0 to 3 of a sides mask, which border() walks in that order.
constexpr const char *kBorderSides[] = {"border-top: ", "border-left: ", "border-right: ", "border-bottom: "};
// The position setting indexes this list directly: 1 and 4 both give center, and an index outside
// 0 to 5 gives no position word.
constexpr const char *kPositionWords[] = {"top", "center", "bottom", "left", "center", "right"};
// Scrollbar colours: the property and the part that gives its value.
struct ScrollbarProperty {
    const char *property;
    BarPart part;
};

// The output order of the scrollbar declarations, which differs from the BarPart order.
constexpr ScrollbarProperty kScrollbarProperties[] = {
    {"scrollbar-arrow-color:", BarPart::Arrow},         {"scrollbar-face-color:", BarPart::Face},
    {"scrollbar-highlight-color:", BarPart::Highlight}, {"scrollbar-3dlight-color:", BarPart::Light},
    {"scrollbar-shadow-color:", BarPart::Shadow},       {"scrollbar-darkshadow-color:", BarPart::DarkShadow},
    {"scrollbar-track-color:", BarPart::Track},
};

QString entry(std::span<const char *const> names, int index)
{
    // Any index outside the list, negative ones included, gives an empty string, which callers
    // drop or replace with a fallback.
    return index >= 0 && std::size_t(index) < names.size() ? QLatin1String(names[std::size_t(index)]) : QString();
}

// The only units Declarations accepts for lengths.
constexpr const char *kLengthUnits[] = {"em", "ex", "px", "in", "cm", "mm", "pt", "pc"};

// A font name as a font-family value. Names of letters, digits, "-", "_" and spaces are written
// as they are, quoted when they hold a space; any other character is a CSS escape inside quotes,
// so a name cannot end its declaration or rule, nor be changed by the clean-up.
QString fontFamilyValue(const QString &name)
{
    // "Arial" stays bare and "Times New Roman" is quoted; in "A;B" the semicolon becomes its hex
    // code followed by a space that ends the escape, so the result is the quoted text A\3b B.
    const auto plain = [](QChar c) { return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u' '; };
    if (std::all_of(name.begin(), name.end(), plain))
        return name.contains(u' ') ? u'"' + name + u'"' : name;
    QString quoted(u'"');
    for (const QChar c : name)
        quoted += plain(c) ? QString(c) : u'\\' + QString::number(c.unicode(), 16) + u' ';
    return quoted + u'"';
}

// The declaration builders over the project's values, in the project's length unit.
class Declarations {
public:
    Declarations(const StyleSettings &style, const ThumbnailSizes &thumbnails, bool exifBackground)
        : s(style)
        , thumbs(thumbnails)
        , exifBackground(exifBackground)
    {
        // Anything but a known unit (a hand-edited project) is taken as the default.
        unit = s.text(keys::lengthUnit);
        // Any unit not in the list falls back to px.
        if (std::ranges::none_of(kLengthUnits, [&](const char *known) { return unit == QLatin1String(known); }))
            unit = QStringLiteral("px");
    }

    const StyleSettings &s;
    const ThumbnailSizes &thumbs;
    // Comes from the program settings, not from the style, and forces the framed EXIF rule.
    const bool exifBackground;
    QString unit;

    int number(StyleKey k) const { return s.integer(k); }
    bool on(StyleKey k) const { return s.flag(k); }
    // 12 with the unit pt gives "12pt".
    QString length(int n) const { return QString::number(n) + unit; }

    QString colour(StyleKey k) const { return QStringLiteral("color:") + s.text(k); }
    QString background(StyleKey k) const { return QStringLiteral("background-color:") + s.text(k); }
    QString fontFamily(StyleKey k) const
    {
        // The fallback list follows every family, so a family named Verdana gives
        // "Verdana,Verdana", which finished() collapses.
        return QStringLiteral("font-family:") + fontFamilyValue(s.text(k)) +
            QStringLiteral(",Verdana,Sans-Serif,Serif,Tahoma,Arial");
    }
    QString fontSize(StyleKey k) const { return QStringLiteral("font-size:") + length(number(k)); }
    QString letterSpacing(StyleKey k) const { return QStringLiteral("letter-spacing:") + length(number(k)); }
    QString padding(StyleKey k) const { return QStringLiteral("padding:") + length(number(k)); }
    QString verticalPadding(StyleKey k) const
    {
        return QStringLiteral("padding-top:") + length(number(k)) + QStringLiteral(";padding-bottom:") + length(number(k));
    }
    QString topPadding(StyleKey k) const { return QStringLiteral("padding-top:") + length(number(k)); }
    QString bottomPadding(StyleKey k) const { return QStringLiteral("padding-bottom:") + length(number(k)); }
    QString fontWeight(StyleKey k) const
    {
        // An out-of-range weight gives no declaration at all.
        const QString weight = entry(kWeight, number(k));
        return weight.isEmpty() ? QString() : QStringLiteral("font-weight:") + weight;
    }
    QString barAlignment(StyleKey k) const
    {
        const QString align = entry(kAlignment, number(k));
        return align.isEmpty() ? QString() : QStringLiteral("text-align:") + align;
    }
    QString alignment(StyleKey k) const
    {
        const QString bar = barAlignment(k);
        // Unlike barAlignment(), an unknown alignment falls back to centre.
        return bar.isEmpty() ? QStringLiteral("text-align:center") : bar;
    }

    QString border(const BorderSet &set) const
    {
        const int width = number(set.width);
        const int sides = number(set.sides);
        // No border when the width or the sides mask is below 1.
        if (width < 1 || sides < 1)
            return {};
        const QString style = entry(kLineStyle, number(set.style));
        const QString side = length(width) + u' ' + s.text(set.colour) + u' ' + style + u';';
        // Bit 16 means all sides and overrides the others, written as one shorthand in width,
        // style, colour order; the per-side form uses width, colour, style.
        if (sides & 16)
            return QStringLiteral("border:") + length(width) + u' ' + style + u' ' + s.text(set.colour) + u';';
        QString parts;
        for (int bit = 0; bit < 4; ++bit) {
            // Bits: 1 top, 2 left, 4 right, 8 bottom.
            if (sides & (1 << bit))
                parts += QLatin1String(kBorderSides[bit]) + side;
        }
        return parts;
    }

    QString scrollbar(bool photoPages) const
    {
        // Off gives nothing, and body() then opens straight with the background.
        if (!on(keys::colouredScrollbars))
            return {};
        QString out;
        const Section set = photoPages ? Section::Scrollbar2 : Section::Scrollbar1;
        for (const ScrollbarProperty &colour : kScrollbarProperties)
            out += QLatin1String(colour.property) + s.text(ScrollbarKey(set, colour.part)) + u';';
        return out;
    }

    // A background image the album cannot show (not a picture, "[none]") gets no rule, as it is
    // not copied either.
    bool imageShown(StyleKey used, const Background &b) const { return on(used) && IsBackgroundPicture(s.text(b.image)); }

    QString backgroundImage(const Background &b) const
    {
        const QString url =
            QStringLiteral("background:url(\"") + CssUrlName(FileNameOf(s.text(b.image))) + QStringLiteral("\") ");
        const QString position = entry(kPositionWords, number(b.position));
        const QString fixed = on(b.fixed) ? QStringLiteral(" fixed ") : QString();
        const QString &colour = s.text(b.colour);
        // 0 is no-repeat with no colour, 1 the default repeat, 2 and 3 repeat along one axis; any
        // other value gives nothing, leaving body() with "{;" or ";;", which finished() removes.
        switch (number(b.appearance)) {
        case 0: return url + QStringLiteral("no-repeat ") + position + fixed;
        case 1: return url + position + fixed + colour;
        case 2: return url + QStringLiteral("repeat-x ") + position + fixed + colour;
        case 3: return url + QStringLiteral("repeat-y ") + position + fixed + colour;
        default: return {};
        }
    }

    // A space around of 5 gives 10.
    int space2() const { return 2 * number(keys::thumbnailSpaceAround); }
    QString cellSize() const
    {
        const QString height = QStringLiteral("height:") + length(space2() + thumbs.maxHeight);
        // Framed albums fix only the height.
        if (on(keys::framedAlbum))
            return height;
        // With 5 around, thumbnails 120 wide and a border of 2, the width is 10 + 120 + 2 = 132.
        return QStringLiteral("width:") + length(space2() + thumbs.maxWidth + number(keys::cellBorderWidth)) + u';' + height;
    }
    QString shortWidth() const { return QStringLiteral("width:") + length(space2() + thumbs.maxWidth); }
};

QString joined(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &part : parts) {
        // Separators go between parts by position, so an empty part leaves ";;" or "{;", which
        // finished() tidies.
        if (&part != parts.begin())
            out += u';';
        out += part;
    }
    return out;
}

QString rule(const char *selector, std::initializer_list<QString> parts)
{
    return QLatin1String(selector) + u'{' + joined(parts) + u'}';
}

QString linkRule(const Declarations &d, const char *selector, StyleKey colour)
{
    // Links always get a transparent background and no underline; only the colour comes from the
    // settings.
    return QLatin1String(selector) + QStringLiteral("{background-color:transparent;") + d.colour(colour) +
        QStringLiteral(";text-decoration:none}");
}

QString indexTitleFont(const Declarations &d)
{
    return joined({d.fontFamily(keys::indexTitleFont), d.colour(keys::indexTitleColour), d.fontSize(keys::indexTitleFontSize),
                   d.alignment(keys::indexTitleAlignment), d.letterSpacing(keys::indexTitleLetterSpacing),
                   d.fontWeight(keys::indexTitleFontWeight)});
}

QString menuTitleFont(const Declarations &d)
{
    return joined({d.fontFamily(keys::menuTitleFont), d.colour(keys::menuTitleColour), d.fontSize(keys::menuTitleFontSize),
                   d.alignment(keys::menuTitleAlignment), d.letterSpacing(keys::menuTitleLetterSpacing),
                   d.fontWeight(keys::menuTitleFontWeight)});
}

QString shortFont(const Declarations &d)
{
    return joined({d.verticalPadding(keys::shortDescriptionPadding), d.fontFamily(keys::shortDescriptionFont),
                   d.letterSpacing(keys::shortDescriptionLetterSpacing), d.alignment(keys::shortDescriptionAlignment),
                   d.fontWeight(keys::shortDescriptionFontWeight)});
}

QString shortColour(const Declarations &d)
{
    return joined({d.fontSize(keys::shortDescriptionFontSize), d.colour(keys::shortDescriptionColour)});
}

QString photoTitleFont(const Declarations &d)
{
    return joined({d.fontFamily(keys::photoTitleFont), d.colour(keys::photoTitleColour), d.fontSize(keys::photoTitleFontSize),
                   d.alignment(keys::photoTitleAlignment), d.letterSpacing(keys::photoTitleLetterSpacing),
                   d.fontWeight(keys::photoTitleFontWeight)});
}

QString longFont(const Declarations &d)
{
    return joined({d.colour(keys::longDescriptionTextColour), d.fontFamily(keys::longDescriptionFont),
                   d.fontSize(keys::longDescriptionFontSize)});
}

QString exifFont(const Declarations &d)
{
    return joined({d.colour(keys::exifTextColour), d.fontFamily(keys::exifFont), d.fontSize(keys::exifFontSize)});
}

QString body(const Declarations &d, const char *selector, bool photoPages, bool withImage, const Background &b, StyleKey font,
             StyleKey colour, StyleKey size)
{
    // Order inside the rule: scrollbar colours, background image or colour, font family, colour,
    // size, then a fixed margin and padding.
    return QLatin1String(selector) + u'{' + d.scrollbar(photoPages) +
        (withImage ? d.backgroundImage(b) : d.background(b.colour)) + u';' +
        joined({d.fontFamily(font), d.colour(colour), d.fontSize(size), QStringLiteral("margin:10px;padding:0px")}) + u'}';
}

// With a background image on the page kind, a piece shows its own frame only when its switch says
// so; without one it always does.
bool framedPiece(const Declarations &d, StyleKey pageImage, StyleKey pieceSwitch)
{
    // No page image gives true; with one, the piece's switch decides.
    return !d.on(pageImage) || d.on(pieceSwitch);
}

using RuleBuilder = QStringList (*)(const Declarations &);

// The stylesheet, rule by rule in file order; a builder may give no rule.
const RuleBuilder kRules[] = {
    [](const Declarations &d) -> QStringList {
        return {linkRule(d, "a:link", keys::linkColour), linkRule(d, "a:visited", keys::linkVisitedColour),
                linkRule(d, "a:hover", keys::linkHoverColour), linkRule(d, "a:active", keys::linkActiveColour)};
    },
    [](const Declarations &d) -> QStringList {
        const QString b = QString::number(d.number(keys::thumbnailSpaceBetween));
        // The spacing is always in px, whatever the project's unit.
        return {QStringLiteral("table{text-align:center;background-color:transparent;empty-cells:hide;border-spacing:") + b +
                QStringLiteral("px ") + b + QStringLiteral("px}")};
    },
    [](const Declarations &d) -> QStringList {
        return {body(d, ".bodyTP", false, d.imageShown(keys::indexUseBackgroundImage, kIndexBackground), kIndexBackground,
                     keys::indexFont, keys::indexTextColour, keys::indexFontSize)};
    },
    [](const Declarations &d) -> QStringList {
        if (framedPiece(d, keys::indexUseBackgroundImage, keys::indexTitleWithBackground))
            return {rule(".titleTP",
                         {d.border(kIndexTitleBorder), d.background(keys::indexTitleBackgroundColour), indexTitleFont(d)})};
        return {rule(".titleTP", {indexTitleFont(d)})};
    },
    [](const Declarations &d) -> QStringList {
        // The menu title follows the index page's image and the index title's switch, and never
        // gets a border.
        if (framedPiece(d, keys::indexUseBackgroundImage, keys::indexTitleWithBackground))
            return {rule(".titleMN", {d.background(keys::menuTitleBackgroundColour), menuTitleFont(d)})};
        return {rule(".titleMN", {menuTitleFont(d)})};
    },
    [](const Declarations &d) -> QStringList {
        if (framedPiece(d, keys::indexUseBackgroundImage, keys::shortDescriptionWithBackground))
            return {rule(".shortTP",
                         {d.shortWidth(), d.border(kShortBorder), shortFont(d),
                          d.background(keys::shortDescriptionBackgroundColour), shortColour(d)})};
        return {rule(".shortTP", {d.shortWidth(), shortFont(d), shortColour(d)})};
    },
    [](const Declarations &d) -> QStringList {
        const QString centred = QStringLiteral("text-align:center");
        // With a frame the cell gets its border and fill; without, only its size and centring.
        if (framedPiece(d, keys::indexUseBackgroundImage, keys::thumbnailWithCellColour))
            return {rule(".tdThumb", {d.cellSize(), d.border(kCellBorder), d.background(keys::thumbnailCellColour), centred})};
        return {rule(".tdThumb", {d.cellSize(), centred})};
    },
    [](const Declarations &d) -> QStringList {
        return {body(d, ".bodyPP", true, d.imageShown(keys::photoUseBackgroundImage, kPhotoBackground), kPhotoBackground,
                     keys::photoFont, keys::photoTextColour, keys::photoFontSize)};
    },
    [](const Declarations &d) -> QStringList {
        const QString fill = d.background(keys::photoTitleBackgroundColour);
        // Three cases: without a page image, border and fill; with one and the switch on, fill
        // without border; else font only.
        if (!d.on(keys::photoUseBackgroundImage))
            return {rule(".titlePP", {d.border(kPhotoTitleBorder), fill, photoTitleFont(d)})};
        if (d.on(keys::photoTitleWithBackground))
            return {rule(".titlePP", {fill, photoTitleFont(d)})};
        return {rule(".titlePP", {photoTitleFont(d)})};
    },
    [](const Declarations &d) -> QStringList {
        const QString align = d.alignment(keys::longDescriptionAlignment);
        const QString fill = d.background(keys::longDescriptionBackgroundColour);
        const QString pad = d.padding(keys::longDescriptionPadding);
        // Unlike the photo title, the long description keeps its border when its switch is on over
        // a page image.
        if (!d.on(keys::photoUseBackgroundImage))
            return {rule(".longPP", {align, fill, longFont(d), d.border(kLongBorder), pad})};
        if (d.on(keys::longDescriptionWithBackground))
            return {rule(".longPP", {fill, align, longFont(d), d.border(kLongBorder), pad})};
        return {rule(".longPP", {align, longFont(d), pad})};
    },
    [](const Declarations &d) -> QStringList {
        const QString align = d.alignment(keys::exifAlignment);
        const QString pad = d.padding(keys::exifPadding);
        // The program's exifBackground setting gives the full rule even over a page image.
        if (!d.on(keys::photoUseBackgroundImage) || d.exifBackground)
            return {rule(".EXIFPP", {align, d.background(keys::exifBackgroundColour), exifFont(d), d.border(kExifBorder), pad})};
        return {rule(".EXIFPP", {align, exifFont(d), pad})};
    },
    [](const Declarations &d) -> QStringList {
        // Fixed helper rules; only .foto and the page navigation bars read settings.
        return {QStringLiteral(".recl{font-size:8pt;font-family:\"Courier New\",Verdana,Arial,Sans-Serif}"),
                rule(".foto", {d.verticalPadding(keys::photoPadding), d.alignment(keys::photoAlignment)}),
                QStringLiteral(".centreer{text-align:center}"),
                QStringLiteral(".links{text-align:left}"),
                QStringLiteral(".rechts{text-align:right}"),
                rule(".navPagesB", {d.barAlignment(keys::pageNavigationAlignment), d.bottomPadding(keys::pageNavigationPadding)}),
                rule(".navPagesT", {d.barAlignment(keys::pageNavigationAlignment), d.topPadding(keys::pageNavigationPadding)})};
    },
    [](const Declarations &d) -> QStringList {
        // The strip cell rule exists only while the thumbnail strip is on.
        if (!d.on(keys::thumbnailStrip))
            return {};
        return {QStringLiteral(".tdThumbNav{background-color:transparent;padding-left:20px;padding-right:20px;"
                               "padding-top:5px;padding-bottom:5px;vertical-align:middle}")};
    },
    [](const Declarations &d) -> QStringList {
        const QString align = d.barAlignment(keys::navigationAlignment);
        const StyleKey pad = keys::navigationPadding;
        // Buttons and text navigation use separate class pairs, and only one pair is written.
        if (d.on(keys::navigationButtons))
            return {rule(".navIMGT", {align, d.topPadding(pad)}), rule(".navIMGB", {align, d.bottomPadding(pad)})};
        const QString font = joined({d.fontFamily(keys::navigationFont), d.fontSize(keys::navigationFontSize), align});
        return {rule(".navTextT", {font, d.topPadding(pad)}), rule(".navTextB", {font, d.bottomPadding(pad)})};
    },
};

QStringList builtRules(const Declarations &d)
{
    QStringList rules;
    // A builder may add zero or more rules, so a rule's position depends on the switches of the
    // builders before it.
    for (const RuleBuilder build : kRules)
        rules << build(d);
    return rules;
}

// The responsive index pages: justified rows of even height, each cell growing by its
// thumbnail's aspect ratio from the thumbnail height (the last row keeps that height), or square
// crops in as many columns as fit; and the drawn navigation buttons.
QStringList responsiveRules(const Declarations &d)
{
    // At least 1 so the flex basis and the column minimum never collapse to zero; always in px.
    const QString height = QString::number(std::max(1, d.thumbs.maxHeight)) + QStringLiteral("px");
    const QString between = QString::number(d.number(keys::thumbnailSpaceBetween)) + QStringLiteral("px");
    // With a height of 150px, a cell whose --r is 1.5 starts at 225px and may grow to 337.5px; the
    // ::after filler's large flex-grow takes the last row's free space, so that row stays near its
    // basis.
    return {QStringLiteral(".grid{gap:") + between + QStringLiteral(";margin:0 auto}"),
            QStringLiteral(".grid .tdThumb,.grid .tdThumbIm{width:auto;height:auto;min-width:0;padding:") +
                d.length(d.number(keys::thumbnailSpaceAround)) + u'}',
            QStringLiteral(".grid img{display:block;width:100%;height:auto}"),
            QStringLiteral(".grid .shortTP{width:auto;overflow-wrap:anywhere}"),
            QStringLiteral(".justified{display:flex;flex-wrap:wrap;justify-content:center}"),
            QStringLiteral(".justified::after{content:\"\";flex-grow:1000000}"),
            // A row of few cells beside one too wide to join them grows them by at most half.
            QStringLiteral(".justified>div{flex:var(--r) var(--r) calc(var(--r)*") + height +
                QStringLiteral(");max-width:calc(var(--r)*") + height + QStringLiteral("*1.5)}"),
            QStringLiteral(".squares{display:grid;grid-template-columns:repeat(auto-fill,minmax(min(100%,") + height +
                QStringLiteral("),1fr))}"),
            QStringLiteral(".squares img{aspect-ratio:1;object-fit:cover}"),
            rule(".navBtn",
                 {d.colour(keys::linkColour), d.background(keys::thumbnailCellColour),
                  QStringLiteral("fill:currentColor;border-radius:18%;vertical-align:middle;margin:2px")}),
            rule("a:hover .navBtn", {d.colour(keys::linkHoverColour)}), QStringLiteral(".navBtn.off{opacity:.4}")};
}

// The rules that the theme's dark colours change, for visitors whose system is dark.
QStringList darkRules(const Declarations &light)
{
    // The dark style is a separate copy; the light declarations stay as they are.
    const StyleSettings darkStyle = WithDarkColours(light.s);
    const Declarations dark(darkStyle, light.thumbs, light.exifBackground);
    // Rules are paired by position, so the comparison relies on both builds giving their rules in
    // the same number and order; builders whose count depends on switches keep that only while the
    // dark style leaves those switches alone.
    const QStringList lightRules = builtRules(light) + responsiveRules(light);
    const QStringList darkRules = builtRules(dark) + responsiveRules(dark);
    QString changed;
    for (qsizetype i = 0; i < darkRules.size(); ++i) {
        // value() gives an empty string past the light list's end, so any extra dark rule counts
        // as changed.
        if (darkRules[i] != lightRules.value(i))
            changed += darkRules[i];
    }
    if (changed.isEmpty())
        return {};
    // All changed rules share one media block; when none changed, no block is added.
    return {QStringLiteral("@media (prefers-color-scheme:dark){") + changed + u'}'};
}

// Cleans up what empty declarations leave behind, then lays the text out one declaration a line
// when asked to.
QStringList finished(const QStringList &rules, bool formatted)
{
    // Every rule ends in CR LF, so an empty rule list gives no lines.
    QString text;
    for (const QString &line : rules)
        text += line + QLatin1String("\r\n");
    // ";;" comes from empty parts, ": " from prefixes such as the border sides and the cell
    // picture rule, and "{;" from a body rule with no scrollbar or background.
    text = ReplaceAll(text, QStringLiteral(";;"), QStringLiteral(";"));
    text = ReplaceAll(text, QStringLiteral(": "), QStringLiteral(":"));
    text = ReplaceAll(text, QStringLiteral("{;"), QStringLiteral("{"));
    text = ReplaceAll(text, QStringLiteral("Verdana,Verdana"), QStringLiteral("Verdana"));
    // "a{b;c}" becomes the lines "a {", "b;", "c", "}" and an empty one, as the rule's own CR LF
    // follows the closing CR.
    if (formatted) {
        text = ReplaceAll(text, QStringLiteral(";"), QStringLiteral(";\r"));
        text = ReplaceAll(text, QStringLiteral("{"), QStringLiteral(" {\r"));
        text = ReplaceAll(text, QStringLiteral("}"), QStringLiteral("\r}\r"));
    }
    // Lines end at CR LF, a lone CR or a lone LF; the final line end opens no further line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // CR LF counts as one line end, so it adds no empty line of its own.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

}

// Widths in pixels as the browser lays the tables out: cells with their borders and the default
// one-pixel padding, the spacing between and around them, the body's margins, and room for a
// scrollbar, so that the rows wrap only where today's table would not fit.
int PageGenerator::indexTableWidth() const
{
    const StyleSettings &s = m_project.style;
    // At least one column, as in picturesPerIndexPage.
    const int columns = std::max(1, s.integer(keys::indexColumns));
    const int border = s.integer(keys::cellBorderWidth);
    // With 4 columns, border 1, space around 5, thumbnails 120 wide and 10 between: cell 10 + 120
    // + 3 + 2 = 135, table 540 + 50 + 40 = 630.
    const int cell = 2 * s.integer(keys::thumbnailSpaceAround) + m_thumbnails.maxWidth + 3 * border + 2;
    return columns * cell + (columns + 1) * s.integer(keys::thumbnailSpaceBetween) + 40;
}

// Thumbnails 120 wide give 5 × 162 + 12 + 40 = 862.
int PageGenerator::stripWidth() const
{
    // Five cells of 20 pixels' padding each side.
    return 5 * (m_thumbnails.maxWidth + 42) + 12 + 40;
}

// Where the thumbnail rows wrap, each cell keeps its size and centres its thumbnail, and grows
// to hold the description it then shows.
QStringList PageGenerator::phoneRules() const
{
    const Declarations d(m_project.style, m_thumbnails, m_settings.exifBackground);
    // Half the spacing by integer division: 15 gives 7.
    const QString margin = QString::number(d.number(keys::thumbnailSpaceBetween) / 2);
    // In the project's unit, whereas the media query widths are in px.
    const QString height = d.length(d.space2() + m_thumbnails.maxHeight);
    // Below the table width the rows become inline-flex cells, and the short description leaves
    // its own table cell for the .shortCell inside the thumbnail cell, shown only then.
    return {QStringLiteral("img{max-width:100%;height:auto}"), QStringLiteral(".shortCell{display:none}"),
            QStringLiteral("@media (max-width:") + QString::number(indexTableWidth()) +
                QStringLiteral("px){.thumbs,.thumbs tbody,.thumbs tr{display:block}.thumbs td.shortTP{display:none}"
                               ".thumbs .tdThumb,.thumbs .tdThumbIm{display:inline-flex;flex-direction:column;"
                               "justify-content:center;align-items:center;vertical-align:top;max-width:100%;"
                               "height:auto;min-height:") +
                height + QStringLiteral(";margin:") + margin + QStringLiteral("px}.thumbs .shortCell{display:block}}"),
            QStringLiteral("@media (max-width:") + QString::number(stripWidth()) +
                QStringLiteral("px){.strip{width:100%;table-layout:fixed}.strip .tdThumbNav{padding-left:2px;"
                               "padding-right:2px}}"),
            QStringLiteral("@media (pointer:coarse){.navIMGT a,.navIMGB a,.navTextT a,.navTextB a,.navPagesB a,"
                           ".navPagesT a{display:inline-block;min-width:40px;min-height:40px;line-height:40px}}")};
}

StylesheetText PageGenerator::stylesheet() const
{
    const Declarations d(m_project.style, m_thumbnails, m_settings.exifBackground);
    QStringList rules = builtRules(d);
    QString error;
    if (d.on(keys::cellUseBackgroundImage)) {
        const QString image = m_project.style.text(keys::cellBackgroundImage);
        // An unreadable size gives no rule but an error; the other rules are still returned, and
        // writeStylesheet writes them before reporting it.
        if (const auto size = PictureFileSize(image)) {
            const QString head = QStringLiteral(".tdThumbIm{background-image: url(") + CssUrlName(FileNameOf(image)) +
                QStringLiteral(");width:") + d.length(size->width()) + QStringLiteral(";height:") + d.length(size->height());
            // The cell border is added only with its switch; the rule follows all kRules output.
            rules << (d.on(keys::cellImageWithBorder) ? head + u';' + d.border(kCellBorder) + u'}' : head + u'}');
        } else {
            error = QStringLiteral("Cannot read the thumbnail background image:\n") + image;
        }
    }
    if (phonePages())
        rules << phoneRules();
    // The dark comparison covers only builtRules and responsiveRules, so the cell picture and
    // phone rules get no dark form.
    if (responsivePages())
        rules << responsiveRules(d) << darkRules(d);
    // Layout one declaration a line follows the program's formattedCss setting.
    return {finished(rules, m_settings.formattedCss), error};
}

}
