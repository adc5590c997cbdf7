#include "ui/EnablingRules.h"

#include <QAction>
#include <QMenu>

namespace kelmo {

namespace {

bool idle(const WindowFacts &f)
{
    return !f.busy;
}
bool idleWithProject(const WindowFacts &f)
{
    return !f.busy && f.projectOpen;
}

constexpr EnablingRule kRules[] = {
    {"UpdateCurrentProject1", RuleTarget::Enabled, idleWithProject},
    {"BtnGetEXIFData", RuleTarget::Enabled, idleWithProject},
    {"ScrollBox1", RuleTarget::Visible, [](const WindowFacts &f) { return f.pictures > 0; }},
    {"PreviewEffect1", RuleTarget::Enabled, [](const WindowFacts &f) { return !f.busy && f.previewEffects; }},
    {"ToolbarOnTop1", RuleTarget::Visible, [](const WindowFacts &f) { return f.toolbarVisible; }},
    {"ShowToolbarCaptions1", RuleTarget::Visible, [](const WindowFacts &f) { return f.toolbarVisible; }},
    {"UsebgimTP", RuleTarget::Enabled, [](const WindowFacts &f) { return f.indexBackground; }},
    {"UsebgimTC", RuleTarget::Enabled, [](const WindowFacts &f) { return f.cellBackground; }},
    {"UsebgimPP", RuleTarget::Enabled, [](const WindowFacts &f) { return f.photoBackground; }},
    {"EXIFipvLongDesc", RuleTarget::Enabled, [](const WindowFacts &f) { return f.longDescriptions; }},
    {"RecentFiles1", RuleTarget::Enabled, [](const WindowFacts &f) { return !f.busy && f.recentProjects; }},
    // The busy state: nothing may start a second run or change the project meanwhile.
    {"ToolBar1", RuleTarget::Enabled, idle},
    {"ToolBar2", RuleTarget::Enabled, idle},
    {"LeftPanel", RuleTarget::Enabled, idle},
    {"ScrollBox1", RuleTarget::Enabled, idle},
    {"WorkspaceViewBar", RuleTarget::Enabled, idle},
    {"Tpreview_form", RuleTarget::Enabled, idle},
    {"BtnRefresh", RuleTarget::Enabled, idle},
    {"File1", RuleTarget::Enabled, idle},
    {"Edit1", RuleTarget::Enabled, idle},
    {"Action1", RuleTarget::Enabled, idle},
    {"View1", RuleTarget::Enabled, idle},
    {"Tools1", RuleTarget::Enabled, idle},
    {"Help1", RuleTarget::Enabled, idle},
    {"About1", RuleTarget::Enabled, idle},
    {"cbframedalbum", RuleTarget::Enabled, idle},
    {"ThemeBox", RuleTarget::Enabled, idle},
    {"OpenInDefaultEditor1", RuleTarget::Enabled, idle},
    {"DeleteFromList1", RuleTarget::Enabled, idle},
    {"OpenInExternalEditor1", RuleTarget::Enabled, idle},
    {"Panel2", RuleTarget::Enabled, idle},
};

void apply(QObject *object, RuleTarget target, bool value)
{
    if (auto *menu = qobject_cast<QMenu *>(object))
        object = menu->menuAction();
    object->setProperty(target == RuleTarget::Enabled ? "enabled" : "visible", value);
}

}

std::span<const EnablingRule> EnablingRules()
{
    return kRules;
}

void ApplyEnablingRules(QObject *root, const WindowFacts &facts)
{
    for (QAction *action : root->findChildren<QAction *>()) {
        if (action->objectName().startsWith(QLatin1String("Action")))
            action->setEnabled(!facts.busy);
    }
    for (const EnablingRule &rule : kRules) {
        if (QObject *object = root->findChild<QObject *>(QLatin1String(rule.objectName)))
            apply(object, rule.target, rule.holds(facts));
    }
}

}
