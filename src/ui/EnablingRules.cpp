/*
 * Sets each control's "enabled" or "visible" property to its rule's result; a QMenu is replaced by
 * its menuAction, so its menu-bar entry follows the rule.
 */
#include "ui/EnablingRules.h"

#include <QMenu>

namespace kelmo {

void ApplyEnablingRules(std::span<const ControlRule> controls, const WindowFacts &facts)
{
    for (const ControlRule &rule : controls) {
        QObject *object = rule.control;
        if (auto *menu = qobject_cast<QMenu *>(object))
            object = menu->menuAction();
        object->setProperty(rule.target == RuleTarget::Enabled ? "enabled" : "visible", rule.holds(facts));
    }
}

}
