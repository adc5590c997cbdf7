#pragma once

#include "core/StyleRegistry.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

// Every value of the style-key registry: the project's options and page styles, and the values only
// themes hold. A fresh instance holds the registry's start values.
namespace kelmo {

struct StartStyleValue;

// What reading a stored value needs to know beyond the text.
struct ValueRules {
    QString dataFolder;
    // Whether a font family is installed (letter case ignored).
    std::function<bool(const QString &family)> isFontInstalled;
    // Entries of the navigation button set list.
    int navigationSetCount = 0;
};

// "#RRGGBB" from characters 2 to 7 of the upper-cased text; "#000000" for the empty text; nothing
// when those characters are not three hexadecimal pairs.
std::optional<QString> ReadColourText(const QString &text);

// A row whose list is the labels of Choice; any other row does not compile.
template <typename Choice> struct ChoiceKey {
    StyleKey key;
    consteval ChoiceKey(keys::Name name)
        : ChoiceKey(StyleKey(name))
    {
    }
    consteval ChoiceKey(StyleKey row)
        : key(row)
    {
        if (row.info().entries.data() != kChoiceLabels<Choice>.data())
            throw "the row does not list this choice";
    }
};

class StyleSettings {
public:
    StyleSettings();

    // Integer and boolean rows.
    int integer(StyleKey key) const { return m_numbers[std::size_t(key.index)]; }
    bool flag(StyleKey key) const { return integer(key) != 0; }
    void setInteger(StyleKey key, int value) { m_numbers[std::size_t(key.index)] = value; }
    void setFlag(StyleKey key, bool value) { setInteger(key, value ? 1 : 0); }
    // A list row's entry; an index that names no entry (-1) matches no enumerator.
    template <typename Choice> Choice choice(ChoiceKey<std::type_identity_t<Choice>> key) const
    {
        return Choice(integer(key.key));
    }

    // The other rows.
    const QString &text(StyleKey key) const { return m_texts[std::size_t(key.index)]; }
    void setText(StyleKey key, const QString &value) { m_texts[std::size_t(key.index)] = value; }

    // Takes a stored text by the row's reading rules (default, limits, colour, font and path
    // checks); nullopt is a missing key.
    void applyStored(StyleKey key, const std::optional<QString> &stored, const ValueRules &rules);
    // The settings file's values for the time before any project is loaded.
    void applyStartValues(const QList<StartStyleValue> &values, const ValueRules &rules);

    // The text a file holds for the value.
    QString storedText(StyleKey key) const;

    friend bool operator==(const StyleSettings &, const StyleSettings &) = default;

private:
    std::vector<int> m_numbers;
    std::vector<QString> m_texts;
};

}
