/*
 * Exercises ProjectDocument, which owns the current project and replaces it through NewProject,
 * Load and Recover. It runs ProjectCommand objects on an undo stack and keeps a changed flag
 * measured against the last saved or loaded state. The fixture connects every signal to a lambda
 * that appends a short label to events, so tests can compare the order and the number of
 * notifications. AddDuct changes a chain and RenameProject changes a text field whose edits merge.
 * Settings go to a temporary folder for each test.
 */
#include "acoustics/messagesink.h"
#include "components/ductparts.h"
#include "project/project.h"
#include "project/projectdocument.h"
#include "project/projectfile.h"
#include "project/settings.h"

#include "testutil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace zs;

namespace {

// Appends a straight duct to a chain; undo takes it out again.
class AddDuct : public ProjectCommand
{
public:
    explicit AddDuct(int length) : length_(length) {}
    QString Text() const override { return QStringLiteral("Add duct"); }
    // A new duct is built on every call, so a redo after an undo appends a fresh object of the
    // same length.
    void Redo(VProject& project) override
    {
        auto duct = std::make_unique<VCircStraight>();
        duct->length1 = length_;
        project.SupplyChain.Append(std::move(duct));
    }
    // Removes the last chain element. That is this command's duct only while commands are undone
    // in the reverse order of execution.
    void Undo(VProject& project) override { project.SupplyChain.Delete(project.SupplyChain.Count() - 1); }
    // Tells the document which part changed; the fixture records this chain as "chain 2/1".
    ProjectPart Part() const override
    {
        return ProjectPart::OfChain(CalculationMode::Room, SystemSide::Supply);
    }

private:
    int length_;
};

// Typing in the project name: successive edits merge into one undo step.
class RenameProject : public ProjectCommand
{
public:
    RenameProject(QString before, QString after) : before_(std::move(before)), after_(std::move(after)) {}
    QString Text() const override { return QStringLiteral("Project name"); }
    void Redo(VProject& project) override { project.ProjectName = after_; }
    void Undo(VProject& project) override { project.ProjectName = before_; }
    // Gives the command a merge id. The cast in MergeWith relies on every command it receives
    // under this id being a RenameProject.
    int Id() const override { return 1; }
    bool MergeWith(const ProjectCommand& next) override
    {
        // Only the newer text is taken over. before_ keeps the value from the first edit, so
        // undoing the merged step restores the name from before typing began.
        after_ = static_cast<const RenameProject&>(next).after_;
        return true;
    }

private:
    QString before_;
    QString after_;
};

struct ProjectDocumentTest : ::testing::Test
{
    test::TempFolder folder;
    // This member is declared after folder because it uses folder's root. Members are built in
    // declaration order, so moving it above folder would read an object not yet built.
    ScopedSettingsFolder settings{folder.root()};
    ProjectDocument document;
    std::vector<QString> events;

    // Chain and room labels turn the enums into codes with CodeNumber, and a list label uses the
    // enum's int. AddDuct's Room supply chain therefore shows as "chain 2/1", Surroundings as
    // "room 5" and the Accepted list as "list 1".
    void SetUp() override
    {
        QObject::connect(&document, &ProjectDocument::projectReplaced,
                         [this] { events.push_back("replaced"); });
        QObject::connect(&document, &ProjectDocument::dataChanged, [this] { events.push_back("data"); });
        QObject::connect(
            &document, &ProjectDocument::chainChanged, [this](CalculationMode mode, SystemSide side) {
                events.push_back(QStringLiteral("chain %1/%2").arg(CodeNumber(mode)).arg(CodeNumber(side)));
            });
        QObject::connect(&document, &ProjectDocument::listChanged, [this](ProjectList list) {
            events.push_back(QStringLiteral("list %1").arg(int(list)));
        });
        QObject::connect(&document, &ProjectDocument::roomChanged, [this](CalculationMode mode) {
            events.push_back(QStringLiteral("room %1").arg(CodeNumber(mode)));
        });
        QObject::connect(&document, &ProjectDocument::changedFlagChanged,
                         [this](bool changed) { events.push_back(changed ? "changed" : "unchanged"); });
    }

    // Writes a Room project that holds only its name to name.zs4 in the temporary folder, and
    // returns the path for Load or Recover.
    QString SavedProject(const QString& name)
    {
        VProject project;
        project.ProjectName = name;
        project.CalcMode = CalculationMode::Room;
        const QString path = folder.path(name + QStringLiteral(".zs4"));
        WriteProjectFile(project, path);
        return path;
    }
};

TEST_F(ProjectDocumentTest, ItsProjectIsTheCurrentOneThroughEveryReplacement)
{
    EXPECT_EQ(CurrentProject(), &document.Project());
    EXPECT_FALSE(document.IsChanged());
    EXPECT_FALSE(document.ProjectFromFile());

    document.NewProject();
    EXPECT_EQ(CurrentProject(), &document.Project());
    document.Load(SavedProject(QStringLiteral("Office")));
    EXPECT_EQ(CurrentProject(), &document.Project());
    EXPECT_EQ(document.Project().ProjectName, QStringLiteral("Office"));
    EXPECT_EQ(document.FileName(), folder.path(QStringLiteral("Office.zs4")));
    // NewProject and Load each emit replaced and then unchanged.
    EXPECT_EQ((std::vector<QString>{"replaced", "unchanged", "replaced", "unchanged"}), events);
}

TEST_F(ProjectDocumentTest, OnlyALoadedProjectCountsAsFromFile)
{
    const VProject* before = &document.Project();
    EXPECT_THROW(document.Load(folder.path(QStringLiteral("none.zs4"))), ProjectFileError);
    const QString bad = folder.path(QStringLiteral("bad.zs4"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<zentrasound><project>");
    file.close();
    EXPECT_THROW(document.Load(bad), ProjectFileError);
    // A failed load keeps the project and tells nobody.
    EXPECT_EQ(&document.Project(), before);
    EXPECT_FALSE(document.ProjectFromFile());
    EXPECT_TRUE(events.empty());

    document.Load(SavedProject(QStringLiteral("Good")));
    EXPECT_TRUE(document.ProjectFromFile());
    document.NewProject(); // a fresh project is not from a file
    EXPECT_FALSE(document.ProjectFromFile());
}

TEST_F(ProjectDocumentTest, AnOldFileThatCannotBeSavedConvertedOpensAsChanged)
{
    // The backup's name would be longer than a file name may be.
    const QString name = QString(251, QLatin1Char('o')) + QStringLiteral(".zs4");
    // Version 1.6, calcmode 2 and attenuation type 6 make this an old outdoor room file, which
    // Load converts. The name has 255 characters, so the backup name.bak would need 259.
    const QByteArray original =
        "<zentrasound><version>1.6</version><project><calcmode>2</calcmode>"
        "<local><attenuationtypeid>6</attenuationtypeid></local></project></zentrasound>";
    folder.write(name, original);
    CapturedMessages messages;
    document.Load(folder.path(name));
    EXPECT_EQ(document.Project().CalcMode, CalculationMode::Surroundings);
    EXPECT_EQ(document.FileName(), folder.path(name));
    // The conversion exists only in memory, so the project differs from its file and counts as
    // changed. One message reports this, and the file keeps its bytes.
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(folder.read(name), original);
}

TEST_F(ProjectDocumentTest, ARecoveredCopyTakesBackItsFileNameAndCountsAsChanged)
{
    // Recover reads the project from the first path and adopts the second path as its file name.
    // It then marks the project changed, which is the last signal sent.
    document.Recover(SavedProject(QStringLiteral("Copy")), QStringLiteral("/home/a/office.zs4"));
    EXPECT_EQ(document.Project().ProjectName, QStringLiteral("Copy"));
    EXPECT_EQ(document.FileName(), QStringLiteral("/home/a/office.zs4"));
    EXPECT_TRUE(document.IsChanged());
    EXPECT_TRUE(document.ProjectFromFile());
    EXPECT_EQ(events.back(), QStringLiteral("changed"));
}

TEST_F(ProjectDocumentTest, UndoAndRedoFollowTheChangedFlagBackToTheSavedState)
{
    document.Execute(std::make_unique<AddDuct>(1000));
    document.Execute(std::make_unique<AddDuct>(2000));
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ(document.Project().SupplyChain.Count(), 2);
    EXPECT_EQ(document.UndoText(), QStringLiteral("Add duct"));

    const QString path = folder.path(QStringLiteral("saved.zs4"));
    // After SaveAs, the current undo position becomes the clean state, which is why the later redo
    // reads as unchanged.
    document.SaveAs(path);
    EXPECT_FALSE(document.IsChanged());
    EXPECT_EQ(events.back(), QStringLiteral("unchanged"));
    EXPECT_TRUE(QFile::exists(path));

    document.Undo();
    EXPECT_EQ(document.Project().SupplyChain.Count(), 1);
    EXPECT_TRUE(document.IsChanged());
    EXPECT_TRUE(document.CanRedo());
    document.Redo();
    EXPECT_EQ(document.Project().SupplyChain.At(1)->length1, 2000);
    EXPECT_FALSE(document.IsChanged()); // back where it was saved

    // A new change after an undo drops the redo step; the saved state is then out of reach.
    document.Undo();
    // Executing after the undo discards the redo entry that holds the 2000 duct. The stack is now
    // 1000 then 3000, and undoing the 3000 duct leaves one duct, a state that was never saved.
    document.Execute(std::make_unique<AddDuct>(3000));
    EXPECT_FALSE(document.CanRedo());
    document.Undo();
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ(events.front(), QStringLiteral("chain 2/1"));
    // Seven chain operations ran: two executes, then undo, redo, undo, execute and undo. Each
    // emitted one chain signal.
    EXPECT_EQ(std::count(events.begin(), events.end(), QStringLiteral("chain 2/1")), 7);

    // NewProject clears both the undo and the redo stack.
    document.NewProject();
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.CanRedo());
}

TEST_F(ProjectDocumentTest, EditsOfOneFieldMergeIntoOneUndoStep)
{
    document.Execute(std::make_unique<RenameProject>(QString(), QStringLiteral("O")));
    document.Execute(std::make_unique<RenameProject>(QStringLiteral("O"), QStringLiteral("Of")));
    document.Execute(std::make_unique<RenameProject>(QStringLiteral("Of"), QStringLiteral("Office")));
    EXPECT_EQ(document.Project().ProjectName, QStringLiteral("Office"));
    document.Undo();
    EXPECT_EQ(document.Project().ProjectName, QString());
    EXPECT_FALSE(document.CanUndo());
    EXPECT_FALSE(document.IsChanged());
}

TEST_F(ProjectDocumentTest, ChangesWithoutACommandTellTheirPartAndMarkTheProject)
{
    // The second argument, false, announces the list change without marking the project. The call
    // on the next line uses the default and marks it, which gives the list, room and changed
    // events in that order.
    document.NotifyChanged(ProjectPart::OfList(ProjectList::Accepted), false);
    EXPECT_FALSE(document.IsChanged());
    document.NotifyChanged(ProjectPart::OfRoom(CalculationMode::Surroundings));
    EXPECT_TRUE(document.IsChanged());
    EXPECT_EQ((std::vector<QString>{"list 1", "room 5", "changed"}), events);

    // Undo cannot lead back to a clean state past such a change.
    document.Execute(std::make_unique<AddDuct>(500));
    document.Undo();
    EXPECT_TRUE(document.IsChanged());
}

TEST_F(ProjectDocumentTest, AFailedSaveKeepsTheFileNameAndTheChangedFlag)
{
    document.Execute(std::make_unique<AddDuct>(1000));
    // The target folder does not exist, so SaveAs throws; the file name stays empty and the flag
    // stays set.
    EXPECT_THROW(document.SaveAs(folder.path(QStringLiteral("missing/folder/x.zs4"))), ProjectFileError);
    EXPECT_TRUE(document.IsChanged());
    EXPECT_TRUE(document.FileName().isEmpty());
}

TEST_F(ProjectDocumentTest, OpeningAnOldOutdoorRoomFileConvertsItOnDisk)
{
    const QString path = folder.path(QStringLiteral("outdoor.zs4"));
    // This is the same old outdoor room form as above, but with a short name, so path.bak can be
    // written and holds the original bytes.
    const QByteArray original =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zentrasound><version>1.6</version>"
        "<project><calcmode>2</calcmode><local><roomname>Yard</roomname>"
        "<attenuationtypeid>6</attenuationtypeid></local></project></zentrasound>";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(original);
    file.close();

    document.Load(path);
    EXPECT_EQ(document.Project().CalcMode, CalculationMode::Surroundings);
    QFile backup(path + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), original);
}

} // namespace
