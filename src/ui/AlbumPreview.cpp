/*
 * Shows the open project's album in an embedded web view, with view-album, refresh, back and
 * forward buttons and a label naming the previewed pages. showAlbum loads the first index page
 * when a project is open and that file exists. Otherwise it falls back to showEmptyPage, as
 * refresh also does when no project is open; showEmptyPage loads or renders the program's empty
 * page.
 */
#include "ui/AlbumPreview.h"

#include "core/ProgramSession.h"
#include "publish/PreviewPages.h"
#include "ui/PathLabel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <functional>
#include <tuple>

namespace kelmo {

AlbumPreview::AlbumPreview(ProgramSession &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("AlbumPreview"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("WebBrowser1"));
    // Each row gives a button's object name, tooltip, standard icon and click handler. The
    // view-album button only emits albumRequested and leaves the loading to whoever receives it.
    const std::tuple<const char *, const char *, QStyle::StandardPixmap, std::function<void()>> buttons[] = {
        {"BtnViewAlbumInternal", "view album", QStyle::SP_MediaPlay, [this] { emit albumRequested(); }},
        {"BtnRefresh", "refresh", QStyle::SP_BrowserReload, [this] { refresh(); }},
        {"BtnBack", "back", QStyle::SP_ArrowBack, [this] { m_view->back(); }},
        {"BtnForward", "forward", QStyle::SP_ArrowForward, [this] { m_view->forward(); }},
    };
    for (const auto &[name, hint, icon, handler] : buttons) {
        auto *button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        button->setToolTip(QLatin1String(hint));
        button->setIcon(style()->standardIcon(icon));
        connect(button, &QToolButton::clicked, this, handler);
        bar->addWidget(button);
        // The refresh button is kept so that refreshButton can hand it out; the name is compared
        // as text, not as a pointer.
        if (name == std::string_view("BtnRefresh"))
            m_refresh = button;
    }
    m_pages = new PathLabel;
    m_pages->setObjectName(QStringLiteral("LLPreviewPages"));
    bar->addWidget(m_pages, 1);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
}

void AlbumPreview::showAlbum()
{
    const PreviewPages pages = PreviewPages::of(m_session.project().style);
    if (!m_session.projectState().isOpen() || !QFileInfo(pages.index).isFile()) {
        showEmptyPage();
        return;
    }
    // The label shows the index path and the first photo page, separated by a space.
    m_pages->setPath(pages.index + u' ' + pages.firstPhoto);
    m_view->load(QUrl::fromLocalFile(pages.index));
}

void AlbumPreview::refresh()
{
    // reload repeats whatever page the view shows, which after back or forward need not be the
    // index.
    if (m_session.projectState().isOpen())
        m_view->reload();
    else
        showEmptyPage();
}

void AlbumPreview::showEmptyPage()
{
    m_pages->setPath({});
    const QString page = EnsureEmptyPage(m_session.folders().dataFolder);
    // Someone else's file of that name is kept: the page is shown without it.
    if (page.isEmpty())
        m_view->setHtml(EmptyPageLines().join(u'\n'));
    else
        m_view->load(QUrl::fromLocalFile(page));
}

}
