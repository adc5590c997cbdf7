#include "NearestNames.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Levenshtein distance: insertions, deletions and substitutions of one character each count one.
int editDistance(const QString &a, const QString &b)
{
    std::vector<int> row(std::size_t(b.size()) + 1);
    std::iota(row.begin(), row.end(), 0);
    for (qsizetype i = 0; i < a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i) + 1;
        for (qsizetype j = 0; j < b.size(); ++j) {
            const int above = row[std::size_t(j) + 1];
            row[std::size_t(j) + 1] = std::min({above + 1, row[std::size_t(j)] + 1, diagonal + (a[i] == b[j] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

// "SECTION" and "KEY" of "SECTION.KEY"; a name without a dot is all key.
std::pair<QString, QString> splitName(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return {name.left(std::max<qsizetype>(dot, 0)), name.mid(dot + 1)};
}

}

QStringList NearestNames(const QString &given, const QStringList &candidates, int count)
{
    const auto [section, key] = splitName(given.trimmed().toCaseFolded());
    // A third of the key's characters may be wrong, and always one.
    const int tolerance = std::max(1, int(key.size() / 3));
    // (distance, place among the candidates)
    std::vector<std::pair<int, qsizetype>> near;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const auto [candidateSection, candidateKey] = splitName(candidates[i].toCaseFolded());
        const int byKey = editDistance(key, candidateKey);
        if (byKey <= tolerance)
            near.emplace_back(byKey + (section.isEmpty() ? 0 : editDistance(section, candidateSection)), i);
    }
    std::sort(near.begin(), near.end());
    QStringList names;
    for (const auto &[distance, index] : near) {
        if (names.size() == count)
            break;
        names.append(candidates[index]);
    }
    return names;
}
