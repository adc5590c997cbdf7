/*
 * Builds the lock file's path beside a project file and takes a QLockFile on it, turning a failed
 * attempt into a message for the user. The message is stored only when acquire fails, so reason()
 * is meant to be read after a false result.
 */
#include "core/ProjectLock.h"

namespace kelmo {

QString ProjectLockPath(const QString &projectFile)
{
    return projectFile + QStringLiteral(".lock");
}

ProjectLock::ProjectLock(const QString &projectFile)
    : m_projectFile(projectFile)
    , m_lock(std::make_unique<QLockFile>(ProjectLockPath(projectFile)))
{
    // A stale time of 0 turns off QLockFile's age test, so a lock is taken over only when its
    // holder is found gone, never for being old.
    m_lock->setStaleLockTime(0);
}

bool ProjectLock::acquire(std::chrono::milliseconds wait)
{
    if (m_lock->tryLock(wait))
        return true;
    const QString lockFile = ProjectLockPath(m_projectFile);
    switch (m_lock->error()) {
    // Another live holder keeps the lock, so the message names it from the lock file's recorded
    // pid, host and program.
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host, program;
        m_lock->getLockInfo(&pid, &host, &program);
        // pid stays 0 when getLockInfo cannot read the file. An empty host or program is shown as
        // "this computer" or "unknown program".
        m_reason = QStringLiteral("The project is in use by another run (process %1 on %2, %3):\n%4")
                       .arg(pid)
                       .arg(host.isEmpty() ? QStringLiteral("this computer") : host,
                            program.isEmpty() ? QStringLiteral("unknown program") : program, m_projectFile);
        break;
    }
    case QLockFile::PermissionError:
        m_reason = QStringLiteral("Cannot lock the project: no permission to create\n") + lockFile;
        break;
    default: m_reason = QStringLiteral("Cannot lock the project:\n") + lockFile; break;
    }
    return false;
}

}
