#pragma once

#include "core/AppInfo.h"

#include <QString>

// Which project file is open and whether it has unsaved changes; the source of the caption.
namespace kelmo {

class ProjectState {
public:
    void set(const QString &path, bool modified)
    {
        m_path = path;
        m_modified = modified;
    }
    void setModified(bool modified) { m_modified = modified; }

    const QString &path() const { return m_path; }
    bool isModified() const { return m_modified; }
    bool isOpen() const { return m_path != QLatin1String(kNone); }

    // "Kelmo 3.4 " followed by the file name, or "[none]".
    QString caption() const;

private:
    QString m_path = QLatin1String(kNone);
    bool m_modified = false;
};

}
