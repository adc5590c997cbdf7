/*
 * Puts the program's prompts on screen with Qt dialogs, a progress bar and a status label, and
 * lets worker threads call them. Calls that need an answer (messages, file and folder choosers,
 * text input, the busy cursor) run on the user-interface thread through onUi, which blocks the
 * caller until the dialog returns. Progress and status updates go through postToUi, which queues
 * them without waiting, so they run in the order they were called. attach supplies the parent
 * widget, bar and label, and progress and status calls do nothing while the bar or label is null.
 */
#include "ui/QtPrompts.h"

#include "core/AppInfo.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>

#include <type_traits>

namespace kelmo {

namespace {

// An enum value not listed in the switch falls back to a single Ok button.
QMessageBox::StandardButtons standardButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok: return QMessageBox::Ok;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Error maps to Qt's Critical icon and Confirmation to Question. An unknown kind shows no icon.
QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Qt's own dialog starts in its detailed view; the plain list is the view unless details are asked for.
QFileDialog::ViewMode viewModeOf(const FileRequest &request)
{
    return request.detailView ? QFileDialog::Detail : QFileDialog::List;
}

bool onUiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs work on the user-interface thread and hands back its result; the calling thread waits.
template <class Work> auto onUi(Work work)
{
    using Result = std::invoke_result_t<Work>;
    // On the user-interface thread the work runs directly, because a blocking queued call to one's
    // own thread would deadlock.
    if (onUiThread())
        return work();
    if constexpr (std::is_void_v<Result>) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection);
    } else {
        // The result type must be default-constructible. invokeMethod fills it with the functor's
        // return value after the user-interface thread has run it.
        Result result{};
        QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::BlockingQueuedConnection, &result);
        return result;
    }
}

// Progress does not need an answer: the worker goes on while the window catches up, in order.
template <class Work> void postToUi(Work work)
{
    if (onUiThread())
        work();
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), work, Qt::QueuedConnection);
}

// Any value other than Yes, No or Ok gives Cancel.
Answer answerOf(int button)
{
    switch (button) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

}

void QtPrompts::attach(QWidget *parent, QProgressBar *bar, QLabel *statusLabel)
{
    m_parent = parent;
    m_bar = bar;
    m_status = statusLabel;
}

Answer QtPrompts::message(MessageKind kind, const QString &text, Buttons buttons, const QString &title)
{
    // Off the user-interface thread the method calls itself again through onUi, so the dialog code
    // below only ever runs on that thread. Capturing by reference holds because the caller waits.
    if (!onUiThread())
        return onUi([&] { return message(kind, text, buttons, title); });
    // An empty title falls back to the program name.
    QMessageBox box(iconOf(kind), title.isEmpty() ? QLatin1String(kProgramName) : title, text, standardButtons(buttons),
                    m_parent);
    // Forces an arrow cursor while the box is open, so a wait cursor set by setBusy does not cover
    // it. The restore removes only this override.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int button = box.exec();
    QApplication::restoreOverrideCursor();
    return answerOf(button);
}

FileChoice QtPrompts::chooseOpenFiles(const FileRequest &request)
{
    if (!onUiThread())
        return onUi([&] { return chooseOpenFiles(request); });
    QFileDialog dialog(m_parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    dialog.setViewMode(viewModeOf(request));
    // An out-of-range filterIndex such as -1 leaves Qt's default filter selected.
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Gives the chosen filter's index in request.filters, or -1 if it is not among them. A
    // cancelled dialog returns an empty choice.
    return {dialog.selectedFiles(), int(request.filters.indexOf(dialog.selectedNameFilter()))};
}

FileChoice QtPrompts::chooseSaveFile(const FileRequest &request)
{
    if (!onUiThread())
        return onUi([&] { return chooseSaveFile(request); });
    QFileDialog dialog(m_parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setViewMode(viewModeOf(request));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return {dialog.selectedFiles(), int(request.filters.indexOf(dialog.selectedNameFilter()))};
}

QString QtPrompts::chooseFolder(const QString &title, const QString &startFolder)
{
    // Returns an empty string when the user cancels, as Qt's folder dialog does.
    return onUi([&] { return QFileDialog::getExistingDirectory(m_parent, title, startFolder); });
}

std::optional<QString> QtPrompts::askText(const QString &title, const QString &label, const QString &initial)
{
    return onUi([&] {
        bool ok = false;
        const QString text = QInputDialog::getText(m_parent, title, label, QLineEdit::Normal, initial, &ok);
        // Cancel gives nullopt, which keeps it apart from an accepted empty text.
        return ok ? std::optional<QString>(text) : std::nullopt;
    });
}

void QtPrompts::progressBegin(int total, const QString &text)
{
    postToUi([this, total, text] {
        if (!m_bar)
            return;
        m_batchText = text;
        // A total of 0 gives the range 0 to 1, so the bar still has a valid range. Qt replaces %p%
        // in the format with the percentage done.
        m_bar->setRange(0, std::max(total, 1));
        m_bar->setValue(0);
        m_bar->setFormat(text + QStringLiteral("%p%"));
        m_bar->show();
    });
}

void QtPrompts::progressStep(int position, const QString &text)
{
    postToUi([this, position, text] {
        if (!m_bar)
            return;
        m_bar->setValue(position);
        // An empty text keeps the previous caption.
        if (!text.isEmpty()) {
            m_batchText = text;
            m_bar->setFormat(text + QStringLiteral("%p%"));
        }
    });
}

void QtPrompts::progressCount(int done, int total)
{
    postToUi([this, done, total] {
        if (m_bar)
            m_bar->setFormat(m_batchText.trimmed() + QStringLiteral("  %1 / %2").arg(done).arg(total));
    });
}

void QtPrompts::progressEnd()
{
    postToUi([this] {
        if (!m_bar)
            return;
        // m_batchText is kept until the next begin or step with a text.
        m_bar->setValue(0);
        m_bar->hide();
    });
}

void QtPrompts::status(const QString &text)
{
    postToUi([this, text] {
        if (m_status)
            m_status->setText(text);
    });
}

// Handles pending events other than user input, so posted progress shows during a long loop
// without clicks getting through.
void QtPrompts::pumpEvents()
{
    // Off the user-interface thread the window's own loop keeps turning.
    if (onUiThread())
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtPrompts::setBusy(bool busy)
{
    // Runs on the user-interface thread and waits there, because the override cursor belongs to
    // the application. Overrides stack, so each true needs a matching false.
    onUi([busy] {
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
}

}
