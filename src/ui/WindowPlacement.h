#pragma once

#include <QRect>
#include <QSize>

namespace kelmo {

// The largest window a first start opens with; larger screens leave room around it.
inline constexpr QSize kFirstStartLimit{1600, 1000};

// Where a window opens that has no stored size: nine tenths of the screen's free area, at most
// kFirstStartLimit, never smaller than the size that shows every control whole, never larger than
// the free area; centred in it.
QRect FirstStartGeometry(const QRect &available, const QSize &wholeSize);

}
