/*
 * Builds the window caption from the program name, version and open file's name.
 */
#include "core/ProjectState.h"

#include "core/TextUtils.h"

namespace kelmo {

QString ProjectState::caption() const
{
    return QLatin1String(kProgramName) + u' ' + QLatin1String(kVersion) + u' ' +
        (isOpen() ? FileNameOf(m_path) : QLatin1String(kNone));
}

}
