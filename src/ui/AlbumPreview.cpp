#include "ui/AlbumPreview.h"

#include "core/AppInfo.h"
#include "core/FileUtils.h"
#include "core/ProgramSession.h"
#include "core/StyleRegistry.h"
#include "site/PagePieces.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <functional>
#include <tuple>

namespace kelmo {

QString WriteEmptyPage(const QString &dataFolder)
{
    const QString path = dataFolder + QStringLiteral("__temp.html");
    const QStringList lines = {
        QStringLiteral("<html><head><title>Empty</title>"), QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral(".par{text-align:center}"), QStringLiteral("h1{color:silver}"), QStringLiteral("h2{color:black}"),
        QStringLiteral("</style>"), QStringLiteral("</head>"), QStringLiteral("<body bgcolor=\"white\">"),
        QStringLiteral("<div class=\"par\">"),
        QStringLiteral("<h1>You are using %1 %2</h1>").arg(QLatin1String(kProgramName), QLatin1String(kVersion)),
        QStringLiteral("<h2>Create or open an Album file</h2>"), QStringLiteral("</div>"), QStringLiteral("</body></html>"),
    };
    return WritePage(path, lines).ok() ? path : QString();
}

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
    const std::tuple<const char *, const char *, QStyle::StandardPixmap, std::function<void()>> buttons[] = {
        {"BtnViewAlbumInternal", "view album", QStyle::SP_MediaPlay, [this] { showAlbum(); }},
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
    }
    m_pages = new QLabel;
    m_pages->setObjectName(QStringLiteral("LLPreviewPages"));
    bar->addWidget(m_pages, 1);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
}

void AlbumPreview::showAlbum()
{
    const StyleSettings &style = m_session.project().style;
    const QString index = style.text(styleKey("Options", "aMap")) + style.text(styleKey("Options", "iname"));
    if (!m_session.projectState().isOpen() || !QFileInfo(index).isFile()) {
        showEmptyPage();
        return;
    }
    m_pages->setText(index + u' ' + style.text(styleKey("Options", "iMap")) + QStringLiteral("foto0.html"));
    m_view->load(QUrl::fromLocalFile(index));
}

void AlbumPreview::refresh()
{
    if (m_session.projectState().isOpen())
        m_view->reload();
    else
        showEmptyPage();
}

void AlbumPreview::showEmptyPage()
{
    m_pages->clear();
    const QString page = WriteEmptyPage(m_session.folders().dataFolder);
    if (!page.isEmpty())
        m_view->load(QUrl::fromLocalFile(page));
}

}
