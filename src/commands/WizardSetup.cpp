#include "commands/WizardSetup.h"

#include "core/IniFile.h"

#include <algorithm>

namespace kelmo {

namespace {

const QString kSection = QStringLiteral("Wiz");

// The keys of "wiz.ini" in the order they are written; each names a text or a flag.
struct WizardKey {
    const char *key;
    QString WizardDefaults::*text = nullptr;
    bool WizardDefaults::*flag = nullptr;
};
const WizardKey kKeys[] = {
    {"Name", &WizardDefaults::name},
    {"URL", &WizardDefaults::url},
    {"EMail", &WizardDefaults::email},
    {"AddShort", nullptr, &WizardDefaults::addShort},
    {"AddLong", nullptr, &WizardDefaults::addLong},
    {"AddEXIF", nullptr, &WizardDefaults::addExif},
    {"CopyRight", nullptr, &WizardDefaults::copyright},
    {"AddExtra", nullptr, &WizardDefaults::addExtra},
    {"PMap", &WizardDefaults::pictureFolder},
    {"AMap", &WizardDefaults::albumFolder},
};

}

WizardDefaults WizardDefaults::read(const QString &path)
{
    const Utf16IniFile ini(path);
    WizardDefaults defaults;
    for (const WizardKey &key : kKeys) {
        if (key.text)
            defaults.*key.text = ini.readString(kSection, QLatin1String(key.key), defaults.*key.text);
        else
            defaults.*key.flag = ini.readBool(kSection, QLatin1String(key.key), defaults.*key.flag);
    }
    return defaults;
}

FileResult WizardDefaults::write(const QString &path) const
{
    Utf16IniFile ini(path);
    ini.setBatchMode(true);
    for (const WizardKey &key : kKeys) {
        if (key.text)
            ini.writeString(kSection, QLatin1String(key.key), this->*key.text);
        else
            ini.writeBool(kSection, QLatin1String(key.key), this->*key.flag);
    }
    return ini.store();
}

QString ComposeCopyright(const QString &name, const QString &email)
{
    if (name.isEmpty() || email.isEmpty())
        return {};
    return QStringLiteral("Copyright ") + name + QStringLiteral("<br><a href=\"mailto:") + email +
        QStringLiteral("\">mail to: ") + name + QStringLiteral("</a>");
}

void WizardPictureList::addSorted(const QStringList &files)
{
    append(files);
    std::stable_sort(m_paths.begin(), m_paths.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void WizardPictureList::append(const QStringList &files)
{
    for (const QString &file : files) {
        if (!contains(file))
            m_paths.append(file);
    }
}

void WizardPictureList::remove(const QStringList &files)
{
    m_paths.removeIf([&](const QString &path) { return files.contains(path); });
}

}
