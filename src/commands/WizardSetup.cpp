#include "commands/WizardSetup.h"

#include "core/IniFile.h"
#include "core/StyleRegistry.h"
#include "core/TextUtils.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace kelmo {

namespace {

const QString kSection = QStringLiteral("Wiz");

// The keys of "wiz.ini" in the order they are written; each names a text or a flag.
struct WizardKey {
    // Each entry sets exactly one of text and flag; the other stays null, and read and write
    // choose by which one is set.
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

WizardDefaults WizardDefaults::fresh()
{
    WizardDefaults defaults;
    defaults.addShort = defaults.addLong = defaults.addExif = true;
    defaults.addExtra = false;
    return defaults;
}

WizardDefaults WizardDefaults::read(const QString &path)
{
    // Only a missing file gives fresh(); an existing file without, say, "AddShort" reads false
    // from the member default instead.
    if (!QFileInfo::exists(path))
        return fresh();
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
    // Every key is written to the batch and reaches the file in the single store() below, whose
    // result is returned.
    ini.setBatchMode(true);
    for (const WizardKey &key : kKeys) {
        if (key.text)
            ini.writeString(kSection, QLatin1String(key.key), this->*key.text);
        else
            ini.writeBool(kSection, QLatin1String(key.key), this->*key.flag);
    }
    return ini.store();
}

QString HomepageRefusal(const QString &homepage)
{
    const QString address = TrimText(homepage);
    // A blank address means no link is wanted, so it is not refused.
    if (address.isEmpty() || IsAbsoluteWebAddress(address))
        return {};
    return QStringLiteral("Cannot link to the home page:\n") + address +
        QStringLiteral("\nit is not an absolute http:// or https:// address");
}

QString ComposeCopyright(const QString &name, const QString &email, const QString &homepage)
{
    const QString owner = TrimText(name);
    const QString address = TrimText(email);
    QStringList parts;
    if (!owner.isEmpty())
        parts << QStringLiteral("Copyright ") + owner.toHtmlEscaped();
    if (!address.isEmpty())
        parts << QStringLiteral("<a href=\"mailto:") + address.toHtmlEscaped() + QStringLiteral("\">mail to: ") +
                (owner.isEmpty() ? address : owner).toHtmlEscaped() + QStringLiteral("</a>");
    const QString site = TrimText(homepage);
    if (!site.isEmpty() && HomepageRefusal(site).isEmpty())
        parts << QStringLiteral("<a href=\"") + QUrl(site, QUrl::StrictMode).toString(QUrl::FullyEncoded).toHtmlEscaped() +
                QStringLiteral("\">back to homepage</a>");
    // With a name and a home page only, the text is those two parts with one "<br>" between; with
    // nothing given it is empty.
    return parts.join(QStringLiteral("<br>"));
}

bool IsExampleCopyright(const QString &copyright)
{
    // The reader's default, and the text earlier versions started new projects with.
    static const QString examples[] = {
        QString::fromUtf8(kCopyrightDefault),
        QStringLiteral("Your Name 2005<br><a href=\"mailto:your e-mail address\">mail me</a><br>"
                       "<a href=\"https://kelmo.tarvel.example/\">back to homepage</a>"),
    };
    // Only surrounding whitespace is ignored; letter case and inner text must match an example
    // exactly.
    return std::find(std::begin(examples), std::end(examples), TrimText(copyright)) != std::end(examples);
}

void WizardPictureList::addSorted(const QStringList &files)
{
    append(files);
    // The sort runs over the whole list, so entries added earlier with append are sorted too.
    std::stable_sort(m_paths.begin(), m_paths.end(),
                     [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

void WizardPictureList::append(const QStringList &files)
{
    for (const QString &file : files) {
        // The check is case-insensitive and runs against the growing list, so "A.jpg" is skipped
        // when "a.jpg" is present or came earlier in the same call.
        if (!contains(file))
            m_paths.append(file);
    }
}

void WizardPictureList::remove(const QStringList &files)
{
    // An entry is removed only when files holds it with the same letter case.
    m_paths.removeIf([&](const QString &path) { return files.contains(path); });
}

}
