#pragma once

#include <QLockFile>
#include <QString>

#include <chrono>
#include <memory>

// An advisory lock on a project file while a command changes it: "PROJECT.dps.lock" beside it.
// QLockFile records the holder's pid, host and program and holds a kernel lock on the file, so a
// lock left by a process that died is recognised and taken over; age alone never breaks a lock,
// because a long run keeps its lock for as long as it lives.
namespace kelmo {

class ProjectLock {
public:
    explicit ProjectLock(const QString &projectFile);
    ProjectLock(const ProjectLock &) = delete;
    ProjectLock &operator=(const ProjectLock &) = delete;

    const QString &projectFile() const { return m_projectFile; }
    // Waits up to wait for another holder to finish. False with reason() naming the holder.
    bool acquire(std::chrono::milliseconds wait);
    QString reason() const { return m_reason; }

private:
    QString m_projectFile;
    std::unique_ptr<QLockFile> m_lock;
    QString m_reason;
};

QString ProjectLockPath(const QString &projectFile);

}
