#pragma once

// A copy of the unsaved project, written a few seconds after each change, so a
// crash loses at most those seconds of work. A lock held while the program
// runs tells the next start whether this session ended normally.

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

namespace zs {

class VProject;

class RecoveryFile
{
public:
    // Keeps its files in `folder` (the user's data folder in the program).
    explicit RecoveryFile(const QString& folder);
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile&) = delete;
    RecoveryFile& operator=(const RecoveryFile&) = delete;

    enum class Start
    {
        Clean,       // the last session closed normally (or there was none)
        Interrupted, // the last session ended without closing: its copy may be offered
        OtherRunning // another running program keeps the copy; this one keeps none
    };
    // Claims the folder for this session.
    Start Begin();
    bool Active() const;

    // A copy left by an interrupted session, when there is one.
    bool HasCopy() const;
    QString CopyPath() const;
    // The file name the copied project had (empty when it was never saved).
    QString CopyOriginalName() const;
    QDateTime CopyTime() const;

    // Writes the project as the copy (whole or not at all). False when it cannot be written.
    bool Write(VProject& project);
    // Removes the copy (the project was saved, closed or discarded).
    void Discard();
    // Normal end of the session: removes the copy and releases the lock.
    void End();

private:
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    bool active_ = false;
};

} // namespace zs
