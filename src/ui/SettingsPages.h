#pragma once

#include "core/StylePageRows.h"
#include "site/ScrollbarColors.h"
#include "ui/MainActions.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;

// The seventeen settings pages (`PageControlex`), built from the page rows of the style registry:
// one control per shown row, bound to the open project's value both ways, each edit going through
// the row's modified rule. Besides the rows: the theme chooser with its commands, the scrollbar
// colour-scheme editor, the colour generator and the extra code of the first index page.
namespace kelmo {

class ColourButton;
class ProgramSession;
class ProjectLifecycle;
class ScrollbarEditorPanel;

class SettingsPages : public QWidget {
    Q_OBJECT
public:
    // commands: the window's actions of the theme and colour commands, which the pages then serve
    // instead of making their own.
    SettingsPages(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent = nullptr,
                  const ServedActions &commands = {});

    // Shows a page; neither the modified mark nor the theme-changed flag changes.
    void showPage(int page);
    int currentPage() const;
    QWidget *page(int index) const;
    // The stack of pages, for views that follow the page shown.
    QStackedWidget *pageStack() const { return m_stack; }
    // Every control from the project's values, as after loading a project or a theme; marks nothing.
    void refreshFromProject();
    // The control of a registry row; null for rows the pages do not show.
    QWidget *control(StyleKey key) const;

    ScrollbarEditor &scrollbarEditor() { return m_scrollbars; }
    QComboBox *themeChooser() const { return m_themeChooser; }
    // Runs a theme choice, which rewrites the album's pages. By default at once, followed by
    // refreshing the pages; the window hands it to its command runner and refreshes when it ends.
    void setPageWork(std::function<void(std::function<void()>)> run) { m_pageWork = std::move(run); }

signals:
    // The user changed the value of a registry row.
    void valueChanged(int registryRow);
    // The own first page's view has to follow an edit.
    void ownPageViewChanged();
    // Themes, generated colours or the framed switch rewrote the album's pages.
    void pagesCreated();
    // An edit beside the registry rows (the scrollbar editor, generated colours, the extra code,
    // "With EXIF Background") may have marked the project.
    void projectMarked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A shown row and its control.
    struct Bound {
        const PageRowInfo *row;
        QWidget *widget;
    };

    // Null for a row of kind None, which has no control.
    QWidget *buildControl(const PageRowInfo &row, QWidget *parent);
    void fill(const Bound &bound);
    void edited(const PageRowInfo &row);
    void setNumber(const PageRowInfo &row, int value);
    void setText(const PageRowInfo &row, const QString &text);
    void choosePath(const PageRowInfo &row);
    void clearPath(const PageRowInfo &row);
    void updateDependentViews();
    void updateNavigationPreview();

    QWidget *buildScrollbarEditor(QGroupBox *thumbnailSet, QGroupBox *photoSet);
    QWidget *buildThemeGroup();
    QWidget *buildColourGenerator();
    QWidget *buildExtraCode();
    QCheckBox *buildExifBackgroundSwitch(QWidget *parent);
    void addActions(const ServedActions &commands);
    void showColourMenu(ColourButton *button, QPoint at);
    void refreshThemeList();
    void scrollbarsChanged();
    void afterThemeCommand(bool changed);
    QString selectedTheme() const;
    QAction *command(MainAction action) const { return m_commands[std::size_t(action)]; }

    ProgramSession &m_session;
    ProjectLifecycle &m_lifecycle;
    ScrollbarEditor m_scrollbars;
    QStackedWidget *m_stack = nullptr;
    QList<QObject *> m_pageNumbers; // a click goes on to the next page
    std::vector<Bound> m_bound;
    std::vector<QWidget *> m_controlOfRow;
    QWidget *m_navigationPreview = nullptr;
    QList<QLabel *> m_navigationImages;
    ScrollbarEditorPanel *m_scrollbarPanel = nullptr;
    QComboBox *m_themeChooser = nullptr;
    QPlainTextEdit *m_extraCode = nullptr;
    QCheckBox *m_exifBackground = nullptr;
    ColourButton *m_colourMenuTarget = nullptr;
    ServedActions m_commands{};
    std::function<void(std::function<void()>)> m_pageWork;
    bool m_filling = false;
};

}
