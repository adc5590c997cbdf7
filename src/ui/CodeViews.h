#pragma once

#include "publish/PreviewPages.h"

#include <QSyntaxHighlighter>
#include <QWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kelmo {

class Prompts;

// Colours HTML and the stylesheets in it, or a bare stylesheet.
class CodeHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Language { Html, Css };
    CodeHighlighter(Language language, QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    Language m_language;
};

// The "Code" tab: the album's stylesheet, its pages joined, the last collector page and the user's
// own first page with its save button.
class CodeViews : public QWidget {
    Q_OBJECT
public:
    explicit CodeViews(Prompts &prompts, QWidget *parent = nullptr);

    void showStylesheet(const QString &text);
    void showPages(const QStringList &lines);
    void showCollectorPage(const QString &path);
    // Fills the "First HTML Page" view from the file when the view is empty: only a file that
    // exists, used and with a project open is loaded, otherwise the view and its path are emptied.
    void showOwnFirstPage(const QString &path, bool use);
    void setSaveShown(bool shown);
    // A project was closed: everything but the collector page goes.
    void clearProject();

    enum Tab { Stylesheet, Pages, CollectorPage, FirstPage };
    QPlainTextEdit *view(Tab tab) const;

private:
    void saveOwnFirstPage();

    Prompts &m_prompts;
    QTabWidget *m_tabs = nullptr;
    QPlainTextEdit *m_css = nullptr;
    QPlainTextEdit *m_html = nullptr;
    QPlainTextEdit *m_collector = nullptr;
    QPlainTextEdit *m_firstPage = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_firstPagePath = nullptr;
    // How the own first page was read, so that saving keeps its encoding and line breaks.
    bool m_firstPageUtf8 = true;
    bool m_firstPageCrLf = false;
};

}
