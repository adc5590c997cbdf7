#pragma once

#include <QString>
#include <QStringList>

// The candidates closest to a mistyped name by edit distance (letter case ignored), closest first,
// at most count of them; none when nothing is close. Names of the form "SECTION.KEY" are close
// when their keys are, so a key given under the wrong section still finds its rows; the section's
// distance only orders them.
QStringList NearestNames(const QString &given, const QStringList &candidates, int count = 4);
