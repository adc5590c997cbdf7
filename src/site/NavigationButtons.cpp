#include "site/NavigationButtons.h"

#include <QStringList>

namespace kelmo {

NavigationButtons NavigationButtons::ofSet(int set)
{
    const QString number = set > 0 ? QString::number(set) : QString();
    const auto name = [&number](const char *base) { return QLatin1String(base) + number + QLatin1String(".gif"); };
    return {name("first"), name("firstdis"), name("home"), name("last"), name("lastdis"), name("next"), name("previous")};
}

QStringList NavigationButtons::copyOrder() const
{
    return {next, previous, home, first, last, lastdis, firstdis};
}

}
