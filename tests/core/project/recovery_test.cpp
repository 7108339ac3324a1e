/*
 * Checks the crash-recovery copy kept beside a data folder. Begin reads the folder's session.lock
 * and answers Clean, Interrupted or OtherRunning. Write stores a copy of the project without
 * clearing its Changed flag. End closes a session so that the next Begin finds no copy. A lock
 * naming a process that is gone makes the next Begin offer the copy, with the project's file name
 * and a time, until Discard removes it.
 */
#include "project/recovery.h"

#include "project/project.h"
#include "project/projectfile.h"
#include "project/settings.h"

#include "testutil.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zs;

namespace {

struct RecoveryTest : ::testing::Test
{
    test::TempFolder folder;
    // Settings and data sit in separate subfolders of one temporary folder, so each test starts
    // with no lock or copy from another run.
    ScopedSettingsFolder settings{folder.path(QStringLiteral("settings"))};
    QString data = folder.path(QStringLiteral("data"));
};

TEST_F(RecoveryTest, ACleanEndLeavesNothingToOffer)
{
    {
        RecoveryFile session(data);
        EXPECT_EQ(session.Begin(), RecoveryFile::Start::Clean);
        VProject project;
        ASSERT_TRUE(session.Write(project));
        EXPECT_TRUE(session.HasCopy());
        // Ending the session is what lets the next Begin on the same folder report Clean with no
        // copy to offer.
        session.End();
    }
    RecoveryFile next(data);
    EXPECT_EQ(next.Begin(), RecoveryFile::Start::Clean);
    EXPECT_FALSE(next.HasCopy());
}

TEST_F(RecoveryTest, TheCopyOfAnInterruptedSessionReadsBackWithItsFileName)
{
    VProject project;
    project.ProjectName = QStringLiteral("Office block east");
    project.FileName = QStringLiteral("/home/a/office east.zs4");
    project.Changed = true;
    QByteArray lockText;
    {
        RecoveryFile session(data);
        ASSERT_EQ(session.Begin(), RecoveryFile::Start::Clean);
        ASSERT_TRUE(session.Write(project));
        EXPECT_TRUE(project.Changed); // a copy is not a save
        lockText = folder.read(QStringLiteral("data/session.lock"));
    }
    // A crashed session leaves its lock behind, naming a process that is gone
    // (no process ever gets the number pid_max).
    QFile pidMax(QStringLiteral("/proc/sys/kernel/pid_max"));
    // If the kernel's file cannot be opened, the literal number is used instead.
    const QByteArray gone = pidMax.open(QIODevice::ReadOnly) ? pidMax.readAll().trimmed() : "4194304";
    // Only the part before the first newline is replaced; the rest of the lock, from that newline
    // on, is written back as it was.
    lockText = gone + lockText.mid(lockText.indexOf('\n'));
    folder.write(QStringLiteral("data/session.lock"), lockText);

    RecoveryFile next(data);
    EXPECT_EQ(next.Begin(), RecoveryFile::Start::Interrupted);
    ASSERT_TRUE(next.HasCopy());
    EXPECT_EQ(next.CopyOriginalName(), project.FileName);
    EXPECT_TRUE(next.CopyTime().isValid());
    std::unique_ptr<VProject> back = LoadProjectFile(next.CopyPath());
    EXPECT_EQ(back->ProjectName, project.ProjectName);
    next.Discard();
    EXPECT_FALSE(next.HasCopy());
}

TEST_F(RecoveryTest, ASecondRunningProgramKeepsNoCopy)
{
    RecoveryFile first(data);
    ASSERT_EQ(first.Begin(), RecoveryFile::Start::Clean);
    VProject project;
    ASSERT_TRUE(first.Write(project));

    RecoveryFile second(data);
    // The first object still holds the folder, so the second reports OtherRunning, stays inactive
    // and refuses to write.
    EXPECT_EQ(second.Begin(), RecoveryFile::Start::OtherRunning);
    EXPECT_FALSE(second.Active());
    EXPECT_FALSE(second.Write(project));
    second.Discard();
    EXPECT_TRUE(first.HasCopy()); // the other program's copy is left alone
}

} // namespace
