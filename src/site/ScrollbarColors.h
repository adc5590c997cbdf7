#pragma once

#include "core/FileResult.h"
#include "core/ProgramFolders.h"
#include "core/ProgramSettings.h"
#include "core/StyleSettings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Colours made rather than picked: the scrollbar colour sets (Scrollbar1 for the thumbnail pages,
// Scrollbar2 for the photo pages) with their scheme files (".scc"), and the page colours generated
// from one base colour.
namespace kelmo {

class Prompts;

// The parts of a scrollbar colour set, in the order scheme files list them.
enum class BarPart : unsigned char { Arrow, Face, Track, Shadow, DarkShadow, Highlight, Light };

// One part of a scrollbar colour set: its key in scheme files and in the registry, the colour a
// scheme file without it gives, and its rows in the sets of the index and photo pages.
struct ScrollbarPart {
    const char *key;
    const char *readDefault;
    StyleKey index, photo;
};
inline constexpr std::array<ScrollbarPart, 7> kScrollbarParts = {{
    {"arrow", "#000000", keys::indexScrollbarArrow, keys::photoScrollbarArrow},
    {"face", "#C0C0C0", keys::indexScrollbarFace, keys::photoScrollbarFace},
    {"track", "#D4D0C8", keys::indexScrollbarTrack, keys::photoScrollbarTrack},
    {"shadow", "#808080", keys::indexScrollbarShadow, keys::photoScrollbarShadow},
    {"dshadow", "#000000", keys::indexScrollbarDarkShadow, keys::photoScrollbarDarkShadow},
    {"highlight", "#FFFFFF", keys::indexScrollbarHighlight, keys::photoScrollbarHighlight},
    {"3dcolor", "#C0C0C0", keys::indexScrollbarLight, keys::photoScrollbarLight},
}};

constexpr const ScrollbarPart &PartOf(BarPart part)
{
    return kScrollbarParts[std::size_t(part)];
}

// The part's row in Section::Scrollbar1 or Section::Scrollbar2.
constexpr StyleKey ScrollbarKey(Section set, const ScrollbarPart &part)
{
    return set == Section::Scrollbar2 ? part.photo : part.index;
}
constexpr StyleKey ScrollbarKey(Section set, BarPart part)
{
    return ScrollbarKey(set, PartOf(part));
}

// Colour texts and the 0x00BBGGRR integers of the settings file.
QString ColourTextOfBgr(std::uint32_t bgr);
std::uint32_t BgrOfColourText(const QString &colourText);
// Each channel moved by amount and held within 0..255.
QString ShiftColour(const QString &colourText, int amount);

// Reads a scheme file into the set; missing keys take the read defaults, unreadable ones leave the
// colour as it is.
void ReadScrollbarScheme(StyleSettings &style, Section set, const QString &path);
FileResult WriteScrollbarScheme(const StyleSettings &style, Section set, const QString &path);

// The editor's commands on one set.
void CreateScrollbarColours(StyleSettings &style, Section set, const QString &base);
void SetDefaultGreyScrollbar(StyleSettings &style, Section set);
void SetFlatScrollbar(StyleSettings &style, Section set);
void SetExtremeFlatScrollbar(StyleSettings &style, Section set);
void CopyScrollbarSet(StyleSettings &style, Section from, Section to);

// The scrollbar editor: two pages, T Pages (Scrollbar1) and P Pages (Scrollbar2); every command
// works on the set of the visible page and reports a change through styleChanged.
class ScrollbarEditor {
public:
    static constexpr const char *kStartBaseColour = "#3090CF";

    ScrollbarEditor(const ProgramFolders &folders, Prompts &prompts);

    std::function<void()> styleChanged;
    // The base colour of Create New SC Colors.
    QString baseColour = QLatin1String(kStartBaseColour);
    // The scheme name field.
    QString schemeName;

    int page() const { return m_page; }
    // Switching pages changes no colour and marks nothing.
    void showPage(int page) { m_page = page == 0 ? 0 : 1; }
    Section activeSet() const { return m_page == 0 ? Section::Scrollbar1 : Section::Scrollbar2; }
    QString openHint() const;
    QString saveHint() const;

    bool openScheme(StyleSettings &style);
    bool saveScheme(const StyleSettings &style);
    void createNewColours(StyleSettings &style);
    void defaultGrey(StyleSettings &style);
    void flat(StyleSettings &style);
    void extremeFlat(StyleSettings &style);
    void copy1To2(StyleSettings &style);
    void copy2To1(StyleSettings &style);

private:
    void changed();

    const ProgramFolders &m_folders;
    Prompts &m_prompts;
    int m_page = 0;
};

// The pages whose colours "Create Theme" makes.
enum class ColourPages { ThumbnailPages, PhotoPages };

// Sets the pages' colours from base colour and offset: light bases (every channel 128 or more) get
// darker texts and borders, others lighter ones.
void CreateThemeColours(StyleSettings &style, ColourPages pages, const QString &base, int offset);

// "Create Theme" with the colour generator's settings: the pages' colours, then, when the scrollbar
// colours are included, the editor shows the pages' set and derives it from the new background.
void CreateTheme(StyleSettings &style, ColourPages pages, const ProgramSettings &settings, ScrollbarEditor &editor);

}
