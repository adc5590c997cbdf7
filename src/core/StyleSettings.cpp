/*
 * Holds one number slot and one text slot per style key, and the constructor fills them from each
 * key's start value or default. applyStored parses a stored string according to the key's value
 * type. Numbers are checked and then limited to a range or list. Texts are trimmed and handled as
 * plain or lower-case text, colours, fonts, folders or file paths. applyStartValues sends
 * section/key pairs through the same path and skips unknown keys, and storedText turns a slot back
 * into a string.
 */
#include "core/StyleSettings.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProgramSettings.h"
#include "core/TextUtils.h"

#include <algorithm>

namespace kelmo {

namespace {

bool isUpperHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

// Ranged keys are clamped. List keys map indexes outside the list to -1, except option buttons,
// which cap large values at the last entry: 7 with 3 entries gives 2. Navigation sets take their
// count from rules rather than from the entry list.
int limited(const StyleKeyInfo &info, int value, const ValueRules &rules)
{
    if (info.hasRange())
        return std::clamp(value, info.minimum, info.maximum);
    const int entries = info.listKind == ListKind::NavigationSets ? rules.navigationSetCount : int(info.entries.size());
    switch (info.listKind) {
    case ListKind::None: return value;
    case ListKind::DropDown:
    case ListKind::NavigationSets: return value >= 0 && value < entries ? value : -1;
    case ListKind::OptionButtons: return value < 0 ? -1 : std::min(value, entries - 1);
    }
    return value;
}

}

// Empty text yields black. Otherwise the first character is skipped unread and the next six must
// be hex digits, so "#a1b2c3ff" gives "#A1B2C3" and "#12" gives nullopt.
std::optional<QString> ReadColourText(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("#000000");
    const QString digits = text.toUpper().mid(1, 6);
    if (digits.size() < 6 || !std::all_of(digits.begin(), digits.end(), isUpperHexDigit))
        return std::nullopt;
    return u'#' + digits;
}

StyleSettings::StyleSettings()
    : m_numbers(std::size_t(kStyleKeyCount))
    , m_texts(std::size_t(kStyleKeyCount))
{
    for (int i = 0; i < kStyleKeyCount; ++i) {
        const StyleKeyInfo &info = kStyleKeys[i];
        // Keys with a start value begin there, and others begin at their default.
        m_numbers[std::size_t(i)] = info.hasStart ? info.startNumber : info.number;
        m_texts[std::size_t(i)] = QString::fromUtf8(info.hasStart ? info.startText : info.text);
    }
}

void StyleSettings::applyStored(StyleKey key, const std::optional<QString> &stored, const ValueRules &rules)
{
    const StyleKeyInfo &info = key.info();
    if (info.isNumber()) {
        // A missing or unparsable number falls back to the default, which is then limited as well.
        // Booleans accept only exactly "1" or "0".
        int value = info.number;
        if (stored) {
            const QString digits = TrimText(*stored);
            bool ok = false;
            const int number = digits.toInt(&ok, 10);
            if (info.type == ValueType::Integer && ok)
                value = number;
            else if (info.type == ValueType::Boolean && (digits == u"1" || digits == u"0"))
                value = number;
        }
        setInteger(key, limited(info, value, rules));
        return;
    }

    QString value;
    if (stored) {
        value = TrimText(*stored);
    } else {
        switch (info.defaultKind) {
        case DefaultKind::Value: value = QString::fromUtf8(info.text); break;
        // Unchanged keys keep their current text when nothing is stored.
        case DefaultKind::Unchanged: return;
        case DefaultKind::DataFolder: value = rules.dataFolder; break;
        // This uses whatever albumFolder holds at this moment.
        case DefaultKind::AlbumFolder: value = text(keys::albumFolder); break;
        }
    }

    switch (info.type) {
    case ValueType::Text: setText(key, value); break;
    case ValueType::LowerText: setText(key, value.toLower()); break;
    case ValueType::Colour:
        // An invalid colour leaves the current text as it is.
        if (const auto colour = ReadColourText(value))
            setText(key, *colour);
        break;
    case ValueType::Font:
        // The family in effect needs no look-up, which may cost a listing of the installed fonts.
        if (value != text(key) && (!rules.isFontInstalled || rules.isFontInstalled(value)))
            setText(key, value);
        break;
    case ValueType::Folder: setText(key, NormalizeFolder(value)); break;
    case ValueType::FilePath:
        // The none marker is kept, and any other path whose file size reads as negative is
        // replaced by it.
        setText(key, value == QLatin1String(kNone) || FileSizeOf(value) < 0 ? QString::fromLatin1(kNone) : value);
        break;
    case ValueType::ProjectPath:
    // Project paths are never written here.
    case ValueType::Integer:
    case ValueType::Boolean: break;
    }
}

void StyleSettings::applyStartValues(const QList<StartStyleValue> &values, const ValueRules &rules)
{
    for (const StartStyleValue &start : values) {
        if (const auto key = FindStyleKey(start.section, start.key))
            applyStored(*key, start.value, rules);
    }
}

QString StyleSettings::storedText(StyleKey key) const
{
    return key.info().isNumber() ? QString::number(integer(key)) : text(key);
}

}
