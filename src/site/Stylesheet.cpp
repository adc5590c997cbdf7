#include "site/PageGenerator.h"

#include "core/AlbumProject.h"
#include "core/TextUtils.h"

#include <algorithm>
#include <span>

namespace kelmo {

namespace {

consteval StyleKey key(std::string_view section, std::string_view name)
{
    return styleKey(section, name);
}

// One border of the page pieces: the keys of its width, sides mask, colour and line style.
struct BorderSet {
    StyleKey width, sides, colour, style;
};

constexpr BorderSet kCellBorder{key("MainPage", "TPTBorderW2"), key("MainPage", "TPBoxLine"),
                                key("MainPage", "colorborder"), key("MainPage", "LSBorder")};
constexpr BorderSet kIndexTitleBorder{key("MainPage", "TPTBorderW"), key("MainPage", "TPTitleBorderLines"),
                                      key("MainPage", "TPTBColor"), key("MainPage", "TPTBStyle")};
constexpr BorderSet kShortBorder{key("MainPage", "TPSDBorderWidth"), key("MainPage", "TPSDBorderLines"),
                                 key("MainPage", "TPSDBorderColor"), key("MainPage", "TPBSShortDes")};
constexpr BorderSet kPhotoTitleBorder{key("PhotoPage", "PPTBorderW"), key("MainPage", "PPTitleBorderLines"),
                                      key("PhotoPage", "PPTBColor"), key("PhotoPage", "PPTBStyle")};
constexpr BorderSet kLongBorder{key("PhotoPage", "PPLDBWPos"), key("MainPage", "PPLDBorderLines"),
                                key("PhotoPage", "PPLDBorCol"), key("PhotoPage", "PPLDBStyle")};
constexpr BorderSet kExifBorder{key("PhotoPage", "EXIFBorderWidth"), key("MainPage", "EXIFBorderLines"),
                                key("PhotoPage", "EXIFBorderColor"), key("PhotoPage", "EXIFBorderStyle")};

// The background image of one page kind.
struct Background {
    StyleKey image, appearance, position, fixed, colour;
};

constexpr Background kIndexBackground{key("MainPage", "ImTP"), key("MainPage", "aPPimTP"), key("MainPage", "PosImTP"),
                                      key("MainPage", "fixed"), key("MainPage", "bgcolor")};
constexpr Background kPhotoBackground{key("PhotoPage", "ImPP"), key("PhotoPage", "aPPimPP"),
                                      key("PhotoPage", "PosImPP"), key("PhotoPage", "fixed"),
                                      key("PhotoPage", "bgcolor")};

constexpr const char *kBorderSides[] = {"border-top: ", "border-left: ", "border-right: ", "border-bottom: "};
constexpr const char *kPositionWords[] = {"top", "center", "bottom", "left", "center", "right"};
// Scrollbar colours: the property, then the value's key in the sets of the index and photo pages.
struct ScrollbarPart {
    const char *property;
    StyleKey index, photo;
};

constexpr ScrollbarPart kScrollbarParts[] = {
    {"scrollbar-arrow-color:", key("Scrollbar1", "arrow"), key("Scrollbar2", "arrow")},
    {"scrollbar-face-color:", key("Scrollbar1", "face"), key("Scrollbar2", "face")},
    {"scrollbar-highlight-color:", key("Scrollbar1", "highlight"), key("Scrollbar2", "highlight")},
    {"scrollbar-3dlight-color:", key("Scrollbar1", "3dcolor"), key("Scrollbar2", "3dcolor")},
    {"scrollbar-shadow-color:", key("Scrollbar1", "shadow"), key("Scrollbar2", "shadow")},
    {"scrollbar-darkshadow-color:", key("Scrollbar1", "dshadow"), key("Scrollbar2", "dshadow")},
    {"scrollbar-track-color:", key("Scrollbar1", "track"), key("Scrollbar2", "track")},
};

QString entry(std::span<const char *const> names, int index)
{
    return index >= 0 && std::size_t(index) < names.size() ? QLatin1String(names[std::size_t(index)]) : QString();
}

constexpr const char *kLengthUnits[] = {"em", "ex", "px", "in", "cm", "mm", "pt", "pc"};

// A font name as a font-family value. Names of letters, digits, "-", "_" and spaces are written
// as they are, quoted when they hold a space; any other character is a CSS escape inside quotes,
// so a name cannot end its declaration or rule, nor be changed by the clean-up.
QString fontFamilyValue(const QString &name)
{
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
        : s(style), thumbs(thumbnails), exifBackground(exifBackground)
    {
        // Anything but a known unit (a hand-edited project) is taken as the default.
        unit = s.text(key("MainPage", "cLengthUnit"));
        if (std::ranges::none_of(kLengthUnits, [&](const char *known) { return unit == QLatin1String(known); }))
            unit = QStringLiteral("px");
    }

    const StyleSettings &s;
    const ThumbnailSizes &thumbs;
    const bool exifBackground;
    QString unit;

    int number(StyleKey k) const { return s.integer(k); }
    bool on(StyleKey k) const { return s.flag(k); }
    QString length(int n) const { return QString::number(n) + unit; }

    QString colour(StyleKey k) const { return QStringLiteral("color:") + s.text(k); }
    QString background(StyleKey k) const { return QStringLiteral("background-color:") + s.text(k); }
    QString fontFamily(StyleKey k) const
    {
        return QStringLiteral("font-family:") + fontFamilyValue(s.text(k)) +
               QStringLiteral(",Verdana,Sans-Serif,Serif,Tahoma,Arial");
    }
    QString fontSize(StyleKey k) const { return QStringLiteral("font-size:") + length(number(k)); }
    QString letterSpacing(StyleKey k) const { return QStringLiteral("letter-spacing:") + length(number(k)); }
    QString padding(StyleKey k) const { return QStringLiteral("padding:") + length(number(k)); }
    QString verticalPadding(StyleKey k) const
    {
        return QStringLiteral("padding-top:") + length(number(k)) + QStringLiteral(";padding-bottom:") +
               length(number(k));
    }
    QString topPadding(StyleKey k) const { return QStringLiteral("padding-top:") + length(number(k)); }
    QString bottomPadding(StyleKey k) const { return QStringLiteral("padding-bottom:") + length(number(k)); }
    QString fontWeight(StyleKey k) const
    {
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
        return bar.isEmpty() ? QStringLiteral("text-align:center") : bar;
    }

    QString border(const BorderSet &set) const
    {
        const int width = number(set.width);
        const int sides = number(set.sides);
        if (width < 1 || sides < 1)
            return {};
        const QString style = entry(kLineStyle, number(set.style));
        const QString side = length(width) + u' ' + s.text(set.colour) + u' ' + style + u';';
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
        if (!on(key("PhotoPage", "uScrBars")))
            return {};
        QString out;
        for (const ScrollbarPart &part : kScrollbarParts)
            out += QLatin1String(part.property) + s.text(photoPages ? part.photo : part.index) + u';';
        return out;
    }

    QString backgroundImage(const Background &b) const
    {
        const QString url =
            QStringLiteral("background:url(\"") + CssUrlName(FileNameOf(s.text(b.image))) + QStringLiteral("\") ");
        const QString position = entry(kPositionWords, number(b.position));
        const QString fixed = on(b.fixed) ? QStringLiteral(" fixed ") : QString();
        const QString &colour = s.text(b.colour);
        switch (number(b.appearance)) {
        case 0: return url + QStringLiteral("no-repeat ") + position + fixed;
        case 1: return url + position + fixed + colour;
        case 2: return url + QStringLiteral("repeat-x ") + position + fixed + colour;
        case 3: return url + QStringLiteral("repeat-y ") + position + fixed + colour;
        default: return {};
        }
    }

    int space2() const { return 2 * number(key("MainPage", "spaceThumb")); }
    QString cellSize() const
    {
        const QString height = QStringLiteral("height:") + length(space2() + thumbs.maxHeight);
        if (on(key("Framed", "cbframedalbum")))
            return height;
        return QStringLiteral("width:") + length(space2() + thumbs.maxWidth + number(key("MainPage", "TPTBorderW2"))) +
               u';' + height;
    }
    QString shortWidth() const { return QStringLiteral("width:") + length(space2() + thumbs.maxWidth); }
};

QString joined(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString &part : parts) {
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
    return QLatin1String(selector) + QStringLiteral("{background-color:transparent;") + d.colour(colour) +
           QStringLiteral(";text-decoration:none}");
}

QString indexTitleFont(const Declarations &d)
{
    return joined({d.fontFamily(key("MainPage", "fontTitle")), d.colour(key("MainPage", "fontTitlecolor")),
                   d.fontSize(key("MainPage", "fontTitlesize")), d.alignment(key("MainPage", "titlealign")),
                   d.letterSpacing(key("MainPage", "titlefTPLS")), d.fontWeight(key("MainPage", "TitelFW"))});
}

QString menuTitleFont(const Declarations &d)
{
    return joined({d.fontFamily(key("Framed", "fontTitle")), d.colour(key("Framed", "fontcolor")),
                   d.fontSize(key("Framed", "fontSize")), d.alignment(key("Framed", "TAlign")),
                   d.letterSpacing(key("Framed", "fontSpacing")), d.fontWeight(key("Framed", "fontWeight"))});
}

QString shortFont(const Declarations &d)
{
    return joined({d.verticalPadding(key("MainPage", "TPPaddingShortDes")), d.fontFamily(key("MainPage", "TPFontCap")),
                   d.letterSpacing(key("MainPage", "LSPaceCap")), d.alignment(key("MainPage", "AlgignCap")),
                   d.fontWeight(key("MainPage", "FontWCap"))});
}

QString shortColour(const Declarations &d)
{
    return joined({d.fontSize(key("MainPage", "fontsizeCap")), d.colour(key("MainPage", "FontColorShortDes"))});
}

QString photoTitleFont(const Declarations &d)
{
    return joined({d.fontFamily(key("PhotoPage", "fontTitle")), d.colour(key("PhotoPage", "fontTitlecolor")),
                   d.fontSize(key("PhotoPage", "fontTitlesize")), d.alignment(key("PhotoPage", "titlealign")),
                   d.letterSpacing(key("PhotoPage", "titlefPPLS")), d.fontWeight(key("MainPage", "PPTitelFW"))});
}

QString longFont(const Declarations &d)
{
    return joined({d.colour(key("PhotoPage", "fontcolorLD")), d.fontFamily(key("PhotoPage", "ppfontld")),
                   d.fontSize(key("PhotoPage", "PPFontSizeLD"))});
}

QString exifFont(const Declarations &d)
{
    return joined({d.colour(key("PhotoPage", "EXIFFontColor")), d.fontFamily(key("PhotoPage", "EXIFFont")),
                   d.fontSize(key("PhotoPage", "EXIFFontSize"))});
}

QString body(const Declarations &d, const char *selector, bool photoPages, bool withImage, const Background &b,
             StyleKey font, StyleKey colour, StyleKey size)
{
    return QLatin1String(selector) + u'{' + d.scrollbar(photoPages) +
           (withImage ? d.backgroundImage(b) : d.background(b.colour)) + u';' +
           joined({d.fontFamily(font), d.colour(colour), d.fontSize(size), QStringLiteral("margin:10px;padding:0px")}) +
           u'}';
}

// With a background image on the page kind, a piece shows its own frame only when its switch says
// so; without one it always does.
bool framedPiece(const Declarations &d, StyleKey pageImage, StyleKey pieceSwitch)
{
    return !d.on(pageImage) || d.on(pieceSwitch);
}

using RuleBuilder = QStringList (*)(const Declarations &);

// The stylesheet, rule by rule in file order; a builder may give no rule.
const RuleBuilder kRules[] = {
    [](const Declarations &d) -> QStringList {
        return {linkRule(d, "a:link", key("MainPage", "linkcolor")), linkRule(d, "a:visited", key("MainPage", "linkVcolr")),
                linkRule(d, "a:hover", key("MainPage", "linkOcolor")), linkRule(d, "a:active", key("MainPage", "linkAcolor"))};
    },
    [](const Declarations &d) -> QStringList {
        const QString b = QString::number(d.number(key("MainPage", "TPSpBThumb")));
        return {QStringLiteral("table{text-align:center;background-color:transparent;empty-cells:hide;border-spacing:") +
                b + QStringLiteral("px ") + b + QStringLiteral("px}")};
    },
    [](const Declarations &d) -> QStringList {
        return {body(d, ".bodyTP", false, d.on(key("MainPage", "UsebgimTP")), kIndexBackground,
                     key("MainPage", "fontTP"), key("MainPage", "fontcolor"), key("MainPage", "fsize"))};
    },
    [](const Declarations &d) -> QStringList {
        if (framedPiece(d, key("MainPage", "UsebgimTP"), key("MainPage", "WTitleBGTP")))
            return {rule(".titleTP", {d.border(kIndexTitleBorder), d.background(key("MainPage", "TfontBGcolor")),
                                      indexTitleFont(d)})};
        return {rule(".titleTP", {indexTitleFont(d)})};
    },
    [](const Declarations &d) -> QStringList {
        if (framedPiece(d, key("MainPage", "UsebgimTP"), key("MainPage", "WTitleBGTP")))
            return {rule(".titleMN", {d.background(key("Framed", "BGcolor")), menuTitleFont(d)})};
        return {rule(".titleMN", {menuTitleFont(d)})};
    },
    [](const Declarations &d) -> QStringList {
        if (framedPiece(d, key("MainPage", "UsebgimTP"), key("MainPage", "WSDBackGrTP")))
            return {rule(".shortTP", {d.shortWidth(), d.border(kShortBorder), shortFont(d),
                                      d.background(key("MainPage", "colorbgcap")), shortColour(d)})};
        return {rule(".shortTP", {d.shortWidth(), shortFont(d), shortColour(d)})};
    },
    [](const Declarations &d) -> QStringList {
        const QString centred = QStringLiteral("text-align:center");
        if (framedPiece(d, key("MainPage", "UsebgimTP"), key("MainPage", "WThumbBorderTP")))
            return {rule(".tdThumb", {d.cellSize(), d.border(kCellBorder), d.background(key("MainPage", "colorThumb")),
                                      centred})};
        return {rule(".tdThumb", {d.cellSize(), centred})};
    },
    [](const Declarations &d) -> QStringList {
        return {body(d, ".bodyPP", true, d.on(key("PhotoPage", "UsebgimPP")), kPhotoBackground,
                     key("PhotoPage", "font"), key("PhotoPage", "fontcolor"), key("PhotoPage", "ppfontsize"))};
    },
    [](const Declarations &d) -> QStringList {
        const QString fill = d.background(key("PhotoPage", "fontTitleBGcolor"));
        if (!d.on(key("PhotoPage", "UsebgimPP")))
            return {rule(".titlePP", {d.border(kPhotoTitleBorder), fill, photoTitleFont(d)})};
        if (d.on(key("PhotoPage", "WTitleBGPP")))
            return {rule(".titlePP", {fill, photoTitleFont(d)})};
        return {rule(".titlePP", {photoTitleFont(d)})};
    },
    [](const Declarations &d) -> QStringList {
        const QString align = d.alignment(key("PhotoPage", "PPAlignLD"));
        const QString fill = d.background(key("PhotoPage", "bgcolorLD"));
        const QString pad = d.padding(key("PhotoPage", "PPPaddingLD"));
        if (!d.on(key("PhotoPage", "UsebgimPP")))
            return {rule(".longPP", {align, fill, longFont(d), d.border(kLongBorder), pad})};
        if (d.on(key("PhotoPage", "WLDBackGrPP")))
            return {rule(".longPP", {fill, align, longFont(d), d.border(kLongBorder), pad})};
        return {rule(".longPP", {align, longFont(d), pad})};
    },
    [](const Declarations &d) -> QStringList {
        const QString align = d.alignment(key("PhotoPage", "EXIFAlign"));
        const QString pad = d.padding(key("PhotoPage", "EXIFTextPadding"));
        if (!d.on(key("PhotoPage", "UsebgimPP")) || d.exifBackground)
            return {rule(".EXIFPP", {align, d.background(key("PhotoPage", "EXIFBGColor")), exifFont(d),
                                     d.border(kExifBorder), pad})};
        return {rule(".EXIFPP", {align, exifFont(d), pad})};
    },
    [](const Declarations &d) -> QStringList {
        return {QStringLiteral(".recl{font-size:8pt;font-family:\"Courier New\",Verdana,Arial,Sans-Serif}"),
                rule(".foto", {d.verticalPadding(key("PhotoPage", "PPTitlePadding")),
                               d.alignment(key("PhotoPage", "PhotoPosition"))}),
                QStringLiteral(".centreer{text-align:center}"), QStringLiteral(".links{text-align:left}"),
                QStringLiteral(".rechts{text-align:right}"),
                rule(".navPagesB", {d.barAlignment(key("MainPage", "TPNavPagesHPos")),
                                    d.bottomPadding(key("MainPage", "TPNavPagesPadding"))}),
                rule(".navPagesT", {d.barAlignment(key("MainPage", "TPNavPagesHPos")),
                                    d.topPadding(key("MainPage", "TPNavPagesPadding"))})};
    },
    [](const Declarations &d) -> QStringList {
        if (!d.on(key("PhotoPage", "PPThumbNavigation")))
            return {};
        return {QStringLiteral(".tdThumbNav{background-color:transparent;padding-left:20px;padding-right:20px;"
                               "padding-top:5px;padding-bottom:5px;vertical-align:middle}")};
    },
    [](const Declarations &d) -> QStringList {
        const QString align = d.barAlignment(key("PhotoPage", "navposh"));
        const StyleKey pad = key("PhotoPage", "PPNavPaddinge");
        if (d.on(key("PhotoPage", "navim")))
            return {rule(".navIMGT", {align, d.topPadding(pad)}), rule(".navIMGB", {align, d.bottomPadding(pad)})};
        const QString font = joined({d.fontFamily(key("PhotoPage", "ppnavfont")),
                                     d.fontSize(key("PhotoPage", "ppnavfontsize")), align});
        return {rule(".navTextT", {font, d.topPadding(pad)}), rule(".navTextB", {font, d.bottomPadding(pad)})};
    },
};

// Cleans up what empty declarations leave behind, then lays the text out one declaration a line
// when asked to.
QStringList finished(const QStringList &rules, bool formatted)
{
    QString text;
    for (const QString &line : rules)
        text += line + QLatin1String("\r\n");
    text = ReplaceAll(text, QStringLiteral(";;"), QStringLiteral(";"));
    text = ReplaceAll(text, QStringLiteral(": "), QStringLiteral(":"));
    text = ReplaceAll(text, QStringLiteral("{;"), QStringLiteral("{"));
    text = ReplaceAll(text, QStringLiteral("Verdana,Verdana"), QStringLiteral("Verdana"));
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
    const int columns = std::max(1, s.integer(key("MainPage", "col")));
    const int border = s.integer(key("MainPage", "TPTBorderW2"));
    const int cell = 2 * s.integer(key("MainPage", "spaceThumb")) + m_thumbnails.maxWidth + 3 * border + 2;
    return columns * cell + (columns + 1) * s.integer(key("MainPage", "TPSpBThumb")) + 40;
}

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
    const QString margin = QString::number(d.number(key("MainPage", "TPSpBThumb")) / 2);
    const QString height = d.length(d.space2() + m_thumbnails.maxHeight);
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
    QStringList rules;
    for (const RuleBuilder build : kRules)
        rules << build(d);
    QString error;
    if (d.on(key("MainPage", "UsebgimTC"))) {
        const QString image = m_project.style.text(key("MainPage", "ImTC"));
        if (const auto size = PictureFileSize(image)) {
            const QString head = QStringLiteral(".tdThumbIm{background-image: url(") + CssUrlName(FileNameOf(image)) +
                                 QStringLiteral(");width:") + d.length(size->width()) + QStringLiteral(";height:") +
                                 d.length(size->height());
            rules << (d.on(key("MainPage", "cbWithBorderImageTC")) ? head + u';' + d.border(kCellBorder) + u'}'
                                                                     : head + u'}');
        } else {
            error = QStringLiteral("Cannot read the thumbnail background image:\r\n") + image;
        }
    }
    if (phonePages())
        rules << phoneRules();
    return {finished(rules, m_settings.formattedCss), error};
}

}
