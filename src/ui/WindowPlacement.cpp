/*
 * Sizes and centres the first-start window; a 1920x1040 area gives 1600x936 unless the controls
 * need more.
 */
#include "ui/WindowPlacement.h"

namespace kelmo {

QRect FirstStartGeometry(const QRect &available, const QSize &wholeSize)
{
    const QSize size = (available.size() * 0.9).boundedTo(kFirstStartLimit).expandedTo(wholeSize).boundedTo(available.size());
    QRect placed(QPoint(), size);
    placed.moveCenter(available.center());
    return placed;
}

}
