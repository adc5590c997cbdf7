/*
 * Runs one command at a time on a QThread made for each start. m_thread being set marks a run and
 * refuses further starts. started() is emitted before the thread begins; finished() comes through
 * the thread's finished signal, handled in this object's thread.
 */
#include "ui/CommandRunner.h"

#include "core/Prompts.h"

#include <QThread>

#include <exception>

namespace kelmo {

CommandRunner::CommandRunner(Prompts &prompts, QObject *parent)
    : QObject(parent)
    , m_prompts(prompts)
{
}

CommandRunner::~CommandRunner()
{
    // Without this wait, the destructor could end while the thread still runs the lambda that uses
    // m_prompts.
    wait();
}

bool CommandRunner::start(std::function<void()> command)
{
    if (m_thread)
        return false;
    m_thread = QThread::create([this, command = std::move(command)] {
        // An unexpected error ends the command; the user learns it, the window goes on.
        try {
            command();
        } catch (const std::exception &error) {
            m_prompts.progressEnd();
            m_prompts.error(QString::fromLocal8Bit(error.what()));
        }
    });
    // The pointer is cleared before finished() is emitted, so handlers already see isRunning()
    // false and may start the next command.
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        emit finished();
    });
    emit started();
    m_thread->start();
    return true;
}

void CommandRunner::wait()
{
    if (m_thread)
        m_thread->wait();
}

}
