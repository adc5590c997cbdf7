#pragma once

#include <QWidget>

// The workspace's view controls in one strip above the grid: spacing, " View " (3d or flat),
// "with Name Label", the three colours of the cells and the grid, and stepping to the previous
// or next picture.
namespace kelmo {

class ProgramSession;
class ProjectLifecycle;
class ThumbnailGrid;

class WorkspaceViewBar : public QWidget {
    Q_OBJECT
public:
    WorkspaceViewBar(ProgramSession &session, ProjectLifecycle &lifecycle, ThumbnailGrid *grid, QWidget *parent = nullptr);

signals:
    // "previous" or "next" moved to another picture; the short description box takes the focus.
    void stepped();

private:
    // A view change: saved at once or marked, when there are pictures.
    void changed(bool structural);

    ProgramSession &m_session;
    ProjectLifecycle &m_lifecycle;
    ThumbnailGrid *m_grid;
};

}
