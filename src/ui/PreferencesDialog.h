#pragma once

#include "core/ProgramSettings.h"
#include "ui/PreferenceLists.h"

#include <QDialog>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelmo {

class ColourButton;
class ProgramSession;
class Prompts;

// What the main window redoes after "OK" besides re-reading the settings it shows (magnifier,
// keep-on-top of the effect preview, the external editor's command caption).
struct PreferenceChanges {
    bool colours = false; // re-apply the user-interface colours
    bool dateFormat = false; // re-label the thumbnails
    bool thumbnailInfo = false; // refresh every thumbnail's pop-up information
    bool editor = false; // the external editor's command caption

    friend bool operator==(const PreferenceChanges &, const PreferenceChanges &) = default;
};

// The preferences: the controls edit a copy of the program's settings; "OK" takes them over and
// writes the program and charset lists, "Cancel" leaves all but the length unit as it was.
class PreferencesDialog : public QDialog {
    Q_OBJECT
public:
    PreferencesDialog(ProgramSession &session, Prompts &prompts, QWidget *parent = nullptr);
    ~PreferencesDialog() override;

    void showPage(int page);
    int page() const;
    // The row texts of a list: "Browsers", "Viewers" or "Charset".
    QStringList rows(const QString &list) const;
    // The charset text in "New Charset:" is added (or refused with the syntax hint).
    void addCharset(const QString &text);
    // A program chosen by the "Choose ..." buttons.
    void addProgram(const QString &list, const QString &path);
    void removeObsolete(const QString &list);
    // Set by "OK".
    const PreferenceChanges &changes() const { return m_changes; }

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void accept() override;

private:
    struct ProgramPanel;
    QWidget *buildGeneral();
    QWidget *programPage(ProgramPanel &panel, const char *title, const char *groupTitle, QWidget *top);
    QWidget *buildBrowsers();
    QWidget *buildViewers();
    QWidget *buildSystem();
    QWidget *buildSpecial();
    QWidget *buildColors();
    QWidget *buildCharset();
    QWidget *buildSorting();
    void buildTree();
    void fillProgramList(ProgramPanel &panel);
    void fillCharsets();
    ProgramPanel &panel(const QString &list);
    void choose(ProgramPanel &panel);
    void storePlace();
    void showColours();
    void showColourMenu(ColourButton *picker, QPoint at);

    ProgramSession &m_session;
    Prompts &m_prompts;
    ProgramSettings m_edit; // the controls' copy
    PreferenceChanges m_changes;

    QTreeWidget *m_tree = nullptr;
    QLabel *m_header = nullptr;
    QStackedWidget *m_pages = nullptr;
    std::unique_ptr<ProgramPanel> m_browsers;
    std::unique_ptr<ProgramPanel> m_viewers;
    std::vector<Charset> m_charsets;
    class QTreeWidget *m_charsetList = nullptr;
    QLineEdit *m_newCharset = nullptr;
    QLabel *m_selectedCharset = nullptr;
    QComboBox *m_lengthUnit = nullptr;
    QSpinBox *m_zoom = nullptr;
    QSpinBox *m_size = nullptr;
    QLineEdit *m_shortcutText = nullptr;
    QButtonGroup *m_doubleClick = nullptr;
    QButtonGroup *m_dateFormat = nullptr;
    QButtonGroup *m_borderStyle = nullptr;
    QButtonGroup *m_viewWith = nullptr;
    std::vector<std::pair<QCheckBox *, bool ProgramSettings::*>> m_switches;
    std::vector<std::pair<ColourButton *, UiColor ProgramSettings::*>> m_colours;
};

}
