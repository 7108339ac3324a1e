/*
 * Keeps a crash-recovery copy of the project in one folder and guards it with a lock file. Begin
 * has to come first: it takes the lock, and only an active session writes or discards. A lock file
 * that already exists before locking means an interrupted session. Write stores the project's file
 * name and then its bytes, each through QSaveFile, so each file is replaced whole or not at all;
 * End discards the copy and releases the lock.
 */
#include "project/recovery.h"

#include "project/project.h"
#include "project/projectfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>

namespace zs {

namespace {

const QString CopyName = QStringLiteral("recovery.zs4");
const QString OriginalName = QStringLiteral("recovery.txt");
const QString LockName = QStringLiteral("session.lock");

bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

RecoveryFile::RecoveryFile(const QString& folder) : folder_(folder) {}

RecoveryFile::~RecoveryFile() = default;

RecoveryFile::Start RecoveryFile::Begin()
{
    QDir().mkpath(folder_);
    const QString lockPath = QDir(folder_).filePath(LockName);
    // This is checked before locking, because creating the QLockFile and locking it make the file
    // exist anyway.
    const bool leftOver = QFile::exists(lockPath);
    lock_ = std::make_unique<QLockFile>(lockPath);
    // A session that is still running never goes stale; one that crashed does at once.
    lock_->setStaleLockTime(0);
    // A timeout of zero does not wait: if another live session holds the lock, this one stays
    // inactive and keeps no copy.
    if (!lock_->tryLock(0)) {
        lock_.reset();
        active_ = false;
        return Start::OtherRunning;
    }
    active_ = true;
    return leftOver ? Start::Interrupted : Start::Clean;
}

bool RecoveryFile::Active() const
{
    return active_;
}

bool RecoveryFile::HasCopy() const
{
    return QFileInfo(CopyPath()).isFile();
}

QString RecoveryFile::CopyPath() const
{
    return QDir(folder_).filePath(CopyName);
}

QString RecoveryFile::CopyOriginalName() const
{
    QFile file(QDir(folder_).filePath(OriginalName));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll()).trimmed();
}

QDateTime RecoveryFile::CopyTime() const
{
    return QFileInfo(CopyPath()).lastModified();
}

bool RecoveryFile::Write(VProject& project)
{
    if (!active_)
        return false;
    QByteArray bytes;
    try {
        bytes = ProjectFileBytes(project);
    } catch (const ProjectFileError&) {
        return false;
    }
    // The name is written first, and the copy is written only when that succeeds.
    return WriteWhole(QDir(folder_).filePath(OriginalName), project.FileName.toUtf8()) &&
           WriteWhole(CopyPath(), bytes);
}

void RecoveryFile::Discard()
{
    if (!active_)
        return;
    QFile::remove(CopyPath());
    QFile::remove(QDir(folder_).filePath(OriginalName));
}

void RecoveryFile::End()
{
    Discard();
    if (lock_)
        lock_->unlock();
    lock_.reset();
    active_ = false;
}

} // namespace zs
