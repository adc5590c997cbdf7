/*
 * Reads and writes the two dialogs' places through one pair of templates driven by tables. Each
 * PlaceRow ties a stored key to an int member of the place struct and gives that member's default.
 * readPlace fills the struct row by row from one settings section, and writePlace stores each
 * member back under the same key. The four public functions only choose the section and the table.
 */
#include "core/DialogPlaces.h"

#include "core/IniFile.h"

#include <span>

namespace kelmo {

namespace {

// member points to an int member of Place, so one loop serves both structs; a new field needs only
// a row here and a member in the header.
template <typename Place> struct PlaceRow {
    const char *key;
    int Place::*member;
    int defaultValue;
};

constexpr char kPreferencesSection[] = "WindowPU";
constexpr PlaceRow<PreferencesPlace> kPreferencesRows[] = {
    {"puLeft", &PreferencesPlace::left, 5},
    {"puTop", &PreferencesPlace::top, 5},
    {"puTAB", &PreferencesPlace::page, 0},
};

constexpr char kProjectInfoSection[] = "WindowIU";
constexpr PlaceRow<ProjectInfoPlace> kProjectInfoRows[] = {
    {"Left", &ProjectInfoPlace::left, 50},
    {"Right", &ProjectInfoPlace::top, 50},
    {"Width", &ProjectInfoPlace::width, 500},
};

template <typename Place> Place readPlace(const QString &settingsFile, const char *section, std::span<const PlaceRow<Place>> rows)
{
    const AnsiIniFile ini(settingsFile);
    Place place;
    // Rows are applied in table order, each member set from its own key, so a member with no row
    // keeps whatever value Place starts with.
    for (const PlaceRow<Place> &row : rows)
        place.*row.member = ini.readInteger(QLatin1String(section), QLatin1String(row.key), row.defaultValue);
    return place;
}

template <typename Place>
void writePlace(const QString &settingsFile, const char *section, std::span<const PlaceRow<Place>> rows, const Place &place)
{
    AnsiIniFile ini(settingsFile);
    // Batch mode keeps each write from storing the file at once (LineIniFile::changed), so the
    // rows reach disk in the single store below.
    ini.setBatchMode(true);
    for (const PlaceRow<Place> &row : rows)
        ini.writeInteger(QLatin1String(section), QLatin1String(row.key), place.*row.member);
    (void)ini.store();
}

}

PreferencesPlace ReadPreferencesPlace(const QString &settingsFile)
{
    return readPlace<PreferencesPlace>(settingsFile, kPreferencesSection, kPreferencesRows);
}

ProjectInfoPlace ReadProjectInfoPlace(const QString &settingsFile)
{
    return readPlace<ProjectInfoPlace>(settingsFile, kProjectInfoSection, kProjectInfoRows);
}

void WritePreferencesPlace(const QString &settingsFile, const PreferencesPlace &place)
{
    writePlace<PreferencesPlace>(settingsFile, kPreferencesSection, kPreferencesRows, place);
}

void WriteProjectInfoPlace(const QString &settingsFile, const ProjectInfoPlace &place)
{
    writePlace<ProjectInfoPlace>(settingsFile, kProjectInfoSection, kProjectInfoRows, place);
}

}
