/*
 * Maps the texts a file or the command line uses back to rows of kStyleKeys. Each lookup builds
 * its hash once, on its first call, from the table. It then folds the asked text the same way,
 * trimmed and upper-cased, so letter case and outer spaces never matter.
 */
#include "core/StyleRegistry.h"

#include <QHash>

namespace kelmo {

namespace {

// Upper-casing makes "Mainpage" and "MainPage" fold alike, and the newline keeps section and key
// apart: "Framed" and "fontSize" fold to "FRAMED\nFONTSIZE".
QString foldedName(const QString &section, const QString &key)
{
    return section.trimmed().toUpper() + u'\n' + key.trimmed().toUpper();
}

}

std::optional<StyleKey> FindStyleKey(const QString &section, const QString &key)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> names;
        for (int i = 0; i < kStyleKeyCount; ++i) {
            const std::string_view sectionName = SectionName(kStyleKeys[i].section);
            names.insert(foldedName(QString::fromLatin1(sectionName.data(), qsizetype(sectionName.size())),
                                    QString::fromLatin1(kStyleKeys[i].key)),
                         i);
        }
        return names;
    }();
    const auto found = index.constFind(foldedName(section, key));
    if (found == index.constEnd())
        return std::nullopt;
    return StyleKey{*found};
}

std::optional<StyleKey> FindStyleKeyNamed(const QString &name)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> names;
        for (int i = 0; i < kStyleKeyCount; ++i)
            names.insert(QString::fromLatin1(keys::kNameTexts[i]).toUpper(), i);
        return names;
    }();
    const auto found = index.constFind(name.trimmed().toUpper());
    if (found == index.constEnd())
        return std::nullopt;
    return StyleKey{*found};
}

}
