#pragma once

#include "ui/MainActions.h"

#include <QWidget>

class QAction;
class QLabel;

// The main window's bottom panel (`Panel2`): the settings pages with their "Previous Page" and
// "Next Page" buttons, the colour magnifier and the number of the page shown, which goes on to the
// next page when clicked; the transform page stands on its settings page. Page steps go out as
// signals, so that the window shows the page and its caption together.
namespace kelmo {

class ColourMagnifier;
class ProgramSession;
class ProjectLifecycle;
class SettingsPages;
class TransformPage;

class BottomPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTransformPage = 14;

    // commands: the window's actions that the settings pages serve.
    BottomPanel(ProgramSession &session, ProjectLifecycle &lifecycle, const ServedActions &commands, QWidget *parent = nullptr);

    SettingsPages *settingsPages() const { return m_settingsPages; }
    TransformPage *transformPage() const { return m_transformPage; }
    ColourMagnifier *magnifier() const { return m_magnifier; }

signals:
    void nextPageRequested();
    void previousPageRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_pageLabel = nullptr;
    ColourMagnifier *m_magnifier = nullptr;
    SettingsPages *m_settingsPages = nullptr;
    TransformPage *m_transformPage = nullptr;
};

}
