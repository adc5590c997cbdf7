/*
 * Keeps the current picture's typed descriptions in two Pending slots, one for short and one for
 * long. Each slot carries the picture it was typed for. store() writes a slot through the core's
 * store commands when its box loses the focus, and before any bulk command or picture change.
 * reload() refills the boxes from the project and empties both slots. m_filling keeps text set by
 * the code from being taken as a user edit. Bulk commands end in afterBulkChange, which saves or
 * marks the project, refreshes Undo and reloads.
 */
#include "ui/DescriptionPanel.h"

#include "commands/ProjectLifecycle.h"
#include "core/AlbumProject.h"
#include "core/ProgramSession.h"
#include "core/TextUtils.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelmo {

namespace {

// Each button gets its object name and hint; the grid places it, and it is reparented to the panel
// once the grid joins the panel's layout.
QPushButton *AddButton(QGridLayout *grid, int row, int column, const char *name, const QString &text, const QString &hint = {})
{
    auto *button = new QPushButton(text);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    grid->addWidget(button, row, column);
    return button;
}

}

DescriptionPanel::DescriptionPanel(ProgramSession &session, ProjectLifecycle &lifecycle, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_lifecycle(lifecycle)
    , m_sources(InsertSources::system())
    , m_short(new QLineEdit(this))
    , m_long(new QPlainTextEdit(this))
    , m_exif(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("DescriptionPanel"));
    m_short->setObjectName(QStringLiteral("EditShortDesc"));
    m_long->setObjectName(QStringLiteral("EditLongDesc"));
    m_exif->setObjectName(QStringLiteral("Memo"));
    m_exif->setReadOnly(true);
    m_long->setTabChangesFocus(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(new QLabel(QStringLiteral("Short Description")));
    layout->addWidget(m_short);
    layout->addWidget(new QLabel(QStringLiteral("Long Description")));
    layout->addWidget(m_long, 1);

    auto *buttons = new QGridLayout;
    buttons->setSpacing(2);
    // Short captions: the side panel may be narrow; the hints say it in full.
    QPushButton *copy =
        AddButton(buttons, 0, 0, "BtnCopyS2L", QStringLiteral("Short to Long"), QStringLiteral("Copy Short to Long Description"));
    QPushButton *proper = AddButton(buttons, 0, 1, "BtnProperSD", QStringLiteral("Proper Words"),
                                    QStringLiteral("Proper Words of Short Description"));
    QPushButton *lower =
        AddButton(buttons, 1, 0, "BtnLowerCaseSD", QStringLiteral("lowercase"), QStringLiteral("Lowercase Short Description"));
    m_undo = AddButton(buttons, 1, 1, "BtnUndoShortDes", QStringLiteral("Undo"), QStringLiteral("Undo the last Replace or Add"));
    QPushButton *replace = AddButton(buttons, 2, 0, "BtnReplaceEXIF", QStringLiteral("Replace"),
                                     QStringLiteral("Replace the descriptions with the data to insert"));
    QPushButton *add = AddButton(buttons, 2, 1, "BtnAddEXIF", QStringLiteral("Add"),
                                 QStringLiteral("Add the data to insert to the descriptions"));
    m_undo->setEnabled(false);
    layout->addLayout(buttons);

    layout->addWidget(new QLabel(QStringLiteral("EXIF")));
    layout->addWidget(m_exif, 1);
    m_exifButton = new QPushButton(QStringLiteral("    Update EXIF Data"), this);
    m_exifButton->setObjectName(QStringLiteral("BtnGetEXIFData"));
    layout->addWidget(m_exifButton);

    // Both editors report to eventFilter, so a typed text is stored when its box loses the focus.
    for (int box = 0; box < 2; ++box) {
        QWidget *editor = box == 0 ? static_cast<QWidget *>(m_short) : m_long;
        editor->installEventFilter(this);
    }
    // textEdited fires only for typing, not for setText, so the short box needs no m_filling
    // check. The picture is recorded now, so a later switch still stores into the picture the text
    // was typed for.
    connect(m_short, &QLineEdit::textEdited, this, [this](const QString &text) { m_pending[0] = {true, text, m_picture}; });
    // textChanged also fires for setPlainText, so m_filling tells a refill apart from typing.
    connect(m_long, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling)
            m_pending[1] = {true, m_long->toPlainText(), m_picture};
    });
    connect(copy, &QPushButton::clicked, this, [this] {
        // The long box is filled under m_filling. Its slot is then emptied, which also drops an
        // earlier long edit, because CopyShortToLong stores the text itself.
        m_filling = true;
        m_long->setPlainText(m_short->text());
        m_filling = false;
        m_pending[1] = {};
        // With no picture shown (-1) the boxes change but nothing is stored; the project is marked
        // modified only when the command reports Stored.
        if (m_picture >= 0 &&
            CopyShortToLong(m_session.project(), m_picture, m_short->text(), m_session.prompts()) == StoreOutcome::Stored)
            m_lifecycle.markModified();
    });
    // The returned slot first stores pending edits, because afterBulkChange reloads and would
    // discard them. A command returning true leads to autoSave; false only marks the project.
    const auto caseCommand = [this](bool (*command)(AlbumProject &)) {
        return [this, command] {
            storePending();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool changed = command(m_session.project());
            QApplication::restoreOverrideCursor();
            afterBulkChange(changed);
        };
    };
    connect(proper, &QPushButton::clicked, this, caseCommand(ProperWordsShortDescriptions));
    connect(lower, &QPushButton::clicked, this, caseCommand(LowerCaseShortDescriptions));
    // Replace and Add go through m_inserter, which keeps the one level of undo; afterBulkChange
    // then enables Undo from canUndo().
    connect(replace, &QPushButton::clicked, this, [this] {
        storePending();
        m_inserter.replace(m_session.project(), m_sources);
        afterBulkChange(false);
    });
    connect(add, &QPushButton::clicked, this, [this] {
        storePending();
        m_inserter.add(m_session.project(), m_sources);
        afterBulkChange(false);
    });
    connect(m_undo, &QPushButton::clicked, this, [this] {
        m_inserter.undo(m_session.project());
        afterBulkChange(false);
    });
    connect(m_exifButton, &QPushButton::clicked, this, [this] {
        // Without pictures there is nothing to reread, and the project stays unmarked.
        if (m_session.project().images.empty())
            return;
        m_lifecycle.imageCommands().rereadExifTexts();
        m_lifecycle.markModified();
        reload();
    });
}

void DescriptionPanel::afterBulkChange(bool saved)
{
    // With no pictures a false result marks nothing. reload() runs after the Undo state is set and
    // empties both pending slots.
    if (saved)
        m_lifecycle.autoSave();
    else if (!m_session.project().images.empty())
        m_lifecycle.markModified();
    m_undo->setEnabled(m_inserter.canUndo());
    reload();
    emit descriptionsChanged();
}

bool DescriptionPanel::store(bool longBox)
{
    // Index 0 holds the short box and index 1 the long box, matching the slots the change handlers
    // fill.
    Pending &pending = m_pending[longBox ? 1 : 0];
    if (!pending.changed)
        return true;
    AlbumProject &project = m_session.project();
    // A slot whose picture is gone is dropped and counts as stored. For example, picture 5 after
    // the project shrank to 3 images.
    if (pending.picture < 0 || pending.picture >= int(project.images.size())) {
        pending = {};
        return true;
    }
    const StoreOutcome outcome = longBox ? StoreLongDescription(project, pending.picture, pending.text, m_session.prompts())
                                         : StoreShortDescription(project, pending.picture, pending.text, m_session.prompts());
    // A DoubleQuote refusal keeps the slot and puts the focus back in its box, so the user can
    // correct the text; the caller gets false.
    if (outcome == StoreOutcome::DoubleQuote) {
        QWidget *box = longBox ? static_cast<QWidget *>(m_long) : m_short;
        box->setFocus();
        return false;
    }
    pending = {};
    if (outcome == StoreOutcome::Stored)
        m_lifecycle.markModified();
    return true;
}

bool DescriptionPanel::storePending()
{
    // Both slots are tried even when the short one is refused, so a long edit is not held back by
    // the short box.
    const bool shortStored = store(false);
    const bool longStored = store(true);
    return shortStored && longStored;
}

void DescriptionPanel::focusShortDescription()
{
    m_short->setFocus();
}

void DescriptionPanel::showPicture(int index)
{
    // Pending slots carry their own picture, so they are written to the previous picture before
    // m_picture changes; reload() then empties them.
    storePending();
    m_picture = index;
    reload();
}

void DescriptionPanel::reload()
{
    const AlbumProject &project = m_session.project();
    // An index outside the project, for example after pictures were removed, becomes -1 and shows
    // empty boxes.
    const bool valid = m_picture >= 0 && m_picture < int(project.images.size());
    if (!valid)
        m_picture = -1;
    m_filling = true;
    m_short->setText(valid ? project.shortDescription(m_picture) : QString());
    // CRLF line ends become LF for the editor, and the EXIF text's "<br>" breaks become newlines.
    m_long->setPlainText(valid ? QString(project.longDescription(m_picture)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                               : QString());
    m_exif->setPlainText(
        valid ? ReplaceAll(project.images[std::size_t(m_picture)].exifText, QStringLiteral("<br>"), QStringLiteral("\n"))
              : QString());
    m_filling = false;
    m_pending[0] = m_pending[1] = {};
}

bool DescriptionPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on after storing, so the box still handles its own focus-out.
    if (event->type() == QEvent::FocusOut && (watched == m_short || watched == m_long))
        store(watched == m_long);
    return QWidget::eventFilter(watched, event);
}

}
