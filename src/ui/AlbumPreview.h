#pragma once

#include <QWidget>

class QWebEngineView;

namespace kelmo {

class PathLabel;
class ProgramSession;

// The "Preview Album" tab: the open project's album in an embedded browser, with refresh, back
// and forward; without an album, the program's empty page.
class AlbumPreview : public QWidget {
    Q_OBJECT
public:
    explicit AlbumPreview(ProgramSession &session, QWidget *parent = nullptr);

    QWebEngineView *view() const { return m_view; }
    QWidget *refreshButton() const { return m_refresh; }
    // Shows the album's first index page, or the empty page when the album has none.
    void showAlbum();
    void showEmptyPage();
    void refresh();

signals:
    // The "view album" button: the window fills its code views too.
    void albumRequested();

private:
    ProgramSession &m_session;
    PathLabel *m_pages = nullptr;
    QWebEngineView *m_view = nullptr;
    QWidget *m_refresh = nullptr;
};

}
