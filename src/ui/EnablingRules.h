#pragma once

#include <span>

class QObject;

// The rules by which the main window enables and shows its controls while it is idle. Each rule
// names its control by object name; controls that a window part has not built yet are skipped.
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

enum class RuleTarget { Enabled, Visible };

struct EnablingRule {
    const char *objectName;
    RuleTarget target;
    bool (*holds)(const WindowFacts &);
};

std::span<const EnablingRule> EnablingRules();

// Every action named "Action..." follows the idle state; then each rule is applied to the control
// of its name under root. A menu's rule applies to its entry in the menu bar.
void ApplyEnablingRules(QObject *root, const WindowFacts &facts);

}
