#pragma once

#include <QObject>

#include <functional>

class QThread;

// Runs one long command at a time on a thread of its own, so that the window keeps repainting and
// answering while thumbnails, web images and pages are made. The command talks to the user only
// through the thread-safe QtPrompts; the window must not touch the project until finished().
namespace kelmo {

class Prompts;

class CommandRunner : public QObject {
    Q_OBJECT
public:
    explicit CommandRunner(Prompts &prompts, QObject *parent = nullptr);
    ~CommandRunner() override;

    bool isRunning() const { return m_thread != nullptr; }
    // False, and nothing started, while another command runs.
    bool start(std::function<void()> command);
    // Blocks until the running command has ended (used on shut-down only).
    void wait();

signals:
    // Before the command's thread starts: handlers may still read the project.
    void started();
    void finished();

private:
    Prompts &m_prompts;
    QThread *m_thread = nullptr;
};

}
