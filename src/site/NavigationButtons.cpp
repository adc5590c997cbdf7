/*
 * Names one numbered set of GIF navigation images, picks among them by button kind and state, and
 * draws the same buttons as inline SVG. kGlyphs is indexed by ButtonKind's integer value, so its
 * entries must stay in enum order.
 */
#include "site/NavigationButtons.h"

#include "site/PagePieces.h"

#include <QStringList>

namespace kelmo {

namespace {

// Each glyph on a 24 × 24 grid, in ButtonKind order.
constexpr const char *kGlyphs[] = {
    "M6 5h2v14H6zM18 5l-8 7 8 7z",        "M16 5l-9 7 9 7z", "M8 5l9 7-9 7z", "M16 5h2v14h-2zM6 5l8 7-8 7z",
    "M12 4 3 12h3v8h4.5v-5h3v5H18v-8h3z",
};

}

NavigationButtons NavigationButtons::ofSet(int set)
{
    // Set 3 gives "first3.gif", "firstdis3.gif" and so on; set 0 or below gives "first.gif".
    const QString number = set > 0 ? QString::number(set) : QString();
    const auto name = [&number](const char *base) { return QLatin1String(base) + number + QLatin1String(".gif"); };
    // The braces fill the members in declaration order, so these names must follow first,
    // firstdis, home, last, lastdis, next, previous.
    return {name("first"), name("firstdis"), name("home"), name("last"), name("lastdis"), name("next"), name("previous")};
}

const QString &NavigationButtons::image(ButtonKind kind, bool enabled) const
{
    switch (kind) {
    case ButtonKind::First: return enabled ? first : firstdis;
    // Previous and Next have no disabled image, so enabled is ignored for them.
    case ButtonKind::Previous: return previous;
    case ButtonKind::Next: return next;
    case ButtonKind::Last: return enabled ? last : lastdis;
    case ButtonKind::Home: break;
    }
    return home;
}

QStringList NavigationButtons::copyOrder() const
{
    return {next, previous, home, first, last, lastdis, firstdis};
}

QString SvgButton(ButtonKind kind, const QString &label, bool enabled)
{
    // The label loses its tags and is encoded once, then serves as both the accessible name and
    // the title.
    const QString text = PlainTextAttribute(label);
    return QStringLiteral("<svg class=\"") + QLatin1String(enabled ? "navBtn" : "navBtn off") +
        QStringLiteral("\" viewBox=\"0 0 24 24\" width=\"36\" height=\"36\" role=\"img\" aria-label=\"") + text +
        QStringLiteral("\"><title>") + text + QStringLiteral("</title><path d=\"") + QLatin1String(kGlyphs[int(kind)]) +
        QStringLiteral("\"/></svg>");
}

}
