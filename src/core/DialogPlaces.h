#pragma once

#include <QString>

// Where two dialogs reappear: each keeps its place in a settings-file section of its own, read
// when it opens and written when it closes. Members carry readable names; the stored keys stay
// as files hold them (DialogPlaces.cpp).
namespace kelmo {

// "WindowPU"
struct PreferencesPlace {
    int left;
    int top;
    int page;
};

// "WindowIU"; its top is stored under "Right".
struct ProjectInfoPlace {
    int left;
    int top;
    int width;
};

// A missing or unreadable value gives its default.
PreferencesPlace ReadPreferencesPlace(const QString &settingsFile);
ProjectInfoPlace ReadProjectInfoPlace(const QString &settingsFile);
// A failure is not reported: a lost place is not worth a message on closing.
void WritePreferencesPlace(const QString &settingsFile, const PreferencesPlace &place);
void WriteProjectInfoPlace(const QString &settingsFile, const ProjectInfoPlace &place);

}
