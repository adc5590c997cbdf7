#pragma once

#include <span>

class QObject;

// The rules by which the main window enables and shows its controls while it is idle. The window
// lists each control by its pointer with the rule it follows; the command table gives its actions'.
namespace kelmo {

// What the rules look at, gathered once per pass.
struct WindowFacts {
    bool busy = false; // a long command is running
    bool projectOpen = false;
    int pictures = 0;
    bool previewEffects = false; // "lpreveff"
    bool toolbarVisible = false;
    bool recentProjects = false; // the recent list holds entries
    bool indexBackground = false; // an index-page background image is chosen
    bool cellBackground = false; // a thumbnail-cell background image is chosen
    bool photoBackground = false; // a photo-page background image is chosen
    bool longDescriptions = false; // "addLD"
};

using WindowRule = bool (*)(const WindowFacts &);

namespace rules {

// The busy state: nothing may start a second run or change the project meanwhile.
constexpr bool idle(const WindowFacts &f)
{
    return !f.busy;
}
constexpr bool idleWithProject(const WindowFacts &f)
{
    return !f.busy && f.projectOpen;
}
constexpr bool hasPictures(const WindowFacts &f)
{
    return f.pictures > 0;
}
constexpr bool idleWithPreviewEffects(const WindowFacts &f)
{
    return !f.busy && f.previewEffects;
}
constexpr bool toolbarVisible(const WindowFacts &f)
{
    return f.toolbarVisible;
}
constexpr bool idleWithRecentProjects(const WindowFacts &f)
{
    return !f.busy && f.recentProjects;
}
constexpr bool indexBackground(const WindowFacts &f)
{
    return f.indexBackground;
}
constexpr bool cellBackground(const WindowFacts &f)
{
    return f.cellBackground;
}
constexpr bool photoBackground(const WindowFacts &f)
{
    return f.photoBackground;
}
constexpr bool longDescriptions(const WindowFacts &f)
{
    return f.longDescriptions;
}

}

enum class RuleTarget { Enabled, Visible };

struct ControlRule {
    QObject *control;
    RuleTarget target;
    WindowRule holds;
};

// Each rule in order; a menu's rule applies to its entry in the menu bar.
void ApplyEnablingRules(std::span<const ControlRule> controls, const WindowFacts &facts);

}
