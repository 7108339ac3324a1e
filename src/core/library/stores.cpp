/*
 * Keeps one process-wide set of product stores, length and model-name lists and silencer
 * availability flags in a function-local static, and hands out raw pointers and references into
 * it. CreateStartupStores runs first: it records the data folder and loads the read-only stores
 * and the fan store. CreateTextLists, ComputeAvailability, FillSilencerNames and ExtendLengthLists
 * then derive lists and flags by scanning the silencer store. EnsureUserStores loads the own and
 * generic stores on demand. SaveAndFreeStores writes the user stores to the file UserStoreFile
 * picks and then resets everything.
 */
#include "library/stores.h"

#include "acoustics/textutil.h"
#include "library/libraryfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace zs {

namespace {

// Resetting this aggregate to a default-constructed value frees every store and empties the lists,
// the flags and the remembered folder in one assignment.
struct ProcessStores
{
    std::unique_ptr<tStringHash> silencer;
    std::unique_ptr<tStringHash> terminal;
    std::unique_ptr<tStringHash> damper;
    std::unique_ptr<tStringHash> hood;
    std::unique_ptr<tStringHash> work;
    std::unique_ptr<tStringHash> fan;
    std::unique_ptr<tStringHash> own;
    std::unique_ptr<tStringHash> generic;

    QStringList circLengths;
    QStringList rectLengths;
    QStringList rectBendLengths;
    QStringList rectNames;
    QStringList rectBendNames;

    SilencerAvailability availability;
    // std::nullopt until CreateStartupStores sets it, so StoresDataFolder can fall back to
    // DefaultDataFolder.
    std::optional<QString> dataFolder;
};

ProcessStores& Stores()
{
    // Constructed on first call, so the accessors work before any store exists and return nullptr
    // until then.
    static ProcessStores stores;
    return stores;
}

// Resolves against StoresDataFolder, so every path follows the folder given to
// CreateStartupStores.
QString DataFile(const char* name)
{
    return QDir(StoresDataFolder()).filePath(QLatin1String(name));
}

// A linear contains check keeps each list free of duplicates and in insertion order.
void AddOnce(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list.append(text);
}

std::unique_ptr<tStringHash> LoadStore(int capacity, const QString& fileName)
{
    return ReadLibraryStore(fileName, capacity);
}

// Loads the user's file when it exists, else the one the data folder holds;
// with neither, writes the empty store to the user's file.
std::unique_ptr<tStringHash> LoadOrCreateUserStore(int capacity, const char* name)
{
    // The user's file is tried first, so their edits win over the shipped copy in the data folder.
    // The shipped copy is only read here and is never written back.
    const QString fileName = UserStoreFile(name);
    if (QFileInfo::exists(fileName))
        return LoadStore(capacity, fileName);
    if (QFileInfo::exists(DataFile(name)))
        return LoadStore(capacity, DataFile(name));
    // Only when neither file exists is an empty store created and written. On a read-only install
    // with no fan file, for example, an empty store goes to UserDataFolder()/fan.dlb.
    auto store = std::make_unique<tStringHash>(capacity);
    WriteLibrary(*store, fileName);
    return store;
}

QString& UserDataFolderOverride()
{
    // An empty text means no override, which is how SetUserDataFolder("") restores the default.
    static QString folder;
    return folder;
}

void AddStandardLengths(QStringList& list, const VHashProduct& product)
{
    for (const int length : product.CalcData.StandardLengths)
        if (length != 0)
            AddOnce(list, QString::number(length));
}

} // namespace

QString DefaultDataFolder()
{
    return ProgramFolder() + QStringLiteral("Data/");
}

tStringHash* SilencerStore()
{
    return Stores().silencer.get();
}
tStringHash* TerminalStore()
{
    return Stores().terminal.get();
}
tStringHash* DamperStore()
{
    return Stores().damper.get();
}
tStringHash* HoodStore()
{
    return Stores().hood.get();
}
tStringHash* WorkStore()
{
    return Stores().work.get();
}
tStringHash* FanStore()
{
    return Stores().fan.get();
}
tStringHash* OwnStore()
{
    return Stores().own.get();
}
tStringHash* GenericStore()
{
    return Stores().generic.get();
}

QStringList& CircSilencerLengths()
{
    return Stores().circLengths;
}
QStringList& RectSilencerLengths()
{
    return Stores().rectLengths;
}
QStringList& RectBendSilencerLengths()
{
    return Stores().rectBendLengths;
}
QStringList& RectSilencerNames()
{
    return Stores().rectNames;
}
QStringList& RectBendSilencerNames()
{
    return Stores().rectBendNames;
}

const SilencerAvailability& Availability()
{
    return Stores().availability;
}

QString UserDataFolder()
{
    const QString& folder = UserDataFolderOverride();
    if (!folder.isEmpty())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Zentrasound");
}

void SetUserDataFolder(const QString& folder)
{
    UserDataFolderOverride() = folder;
}

// A user store lives in the data folder when the program may write there;
// an installed program's data folder is read-only, and then it lives in the
// user's own data folder.
QString UserStoreFile(const char* name)
{
    const QFileInfo data(StoresDataFolder());
    // A data folder that is not an existing directory also takes this branch, so the path stays in
    // the data folder.
    if (!data.isDir() || data.isWritable())
        return DataFile(name);
    const QString folder = UserDataFolder();
    // Creates the user folder so the later write has a place to land.
    QDir().mkpath(folder);
    return QDir(folder).filePath(QLatin1String(name));
}

QString StoresDataFolder()
{
    const auto& folder = Stores().dataFolder;
    return folder ? *folder : DefaultDataFolder();
}

void CreateStartupStores(bool planora, const QString& dataFolder)
{
    ProcessStores& s = Stores();
    // Stored before any load so that DataFile uses it; it stays set even when a later load throws.
    s.dataFolder = dataFolder;

    QString silencerFile = DataFile(SilencerFileName);
    // The Planora file replaces the standard one only when it exists; otherwise Silencer.dlb is
    // used.
    if (planora && QFileInfo::exists(DataFile(PlanoraSilencerFileName)))
        silencerFile = DataFile(PlanoraSilencerFileName);
    s.silencer = LoadStore(SilencerCapacity, silencerFile);
    s.terminal = LoadStore(TerminalCapacity, DataFile(TerminalFileName));
    s.damper = LoadStore(DamperCapacity, DataFile(DamperFileName));
    s.hood = LoadStore(HoodCapacity, DataFile(HoodFileName));
    // The work store never comes from a file here and always starts empty.
    s.work = std::make_unique<tStringHash>(WorkCapacity);
    s.fan = LoadOrCreateUserStore(FanCapacity, FanFileName);
}

void LoadSilencerStore(const QString& fileName)
{
    Stores().silencer = LoadStore(SilencerCapacity, fileName);
}

void CreateTextLists()
{
    ProcessStores& s = Stores();
    // ExtendLengthLists later appends to these seed values without duplicates. A product with
    // lengths 600 and 750, for example, adds only "750".
    s.circLengths = QStringList{QStringLiteral("300"), QStringLiteral("600"), QStringLiteral("900"),
                                QStringLiteral("1200"), QStringLiteral("1500")};
    s.rectLengths.clear();
    s.rectBendLengths.clear();
    s.rectNames.clear();
    s.rectBendNames.clear();
}

void ComputeAvailability()
{
    SilencerAvailability& flags = Stores().availability;
    // Cleared first so that flags from an earlier store never survive; an empty or missing store
    // leaves all sixteen flags false.
    flags = {};
    const tStringHash* store = SilencerStore();
    if (!store)
        return;
    store->ForEach([&](const QString&, const VHashProduct& p) {
        KindAvailability* kind = nullptr;
        const QString& c = p.ClassName;
        if (c == u"VRectSilencer" || c == u"VRectOffsetSilencer" || c == u"VRectLowBuildSilencer")
            kind = &flags.RectStraight;
        else if (c == u"VRectBendSilencer")
            kind = &flags.RectBend;
        else if (c == u"VCircSilencer" || c == u"VRectCircSilencer")
            kind = &flags.CircStraight;
        else if (c == u"VCircBendSilencer")
            kind = &flags.CircBend;
        if (!kind)
            return;
        kind->Present = true;
        // Exact, case-sensitive comparisons checked independently, so one kind can gain both Safe
        // and Transfer from different products.
        if (p.ConnectionVariant == u"Safe")
            kind->Safe = true;
        if (p.ConnectionVariant == u"Transfer")
            kind->Transfer = true;
        if (p.LengthOption == u"yes")
            kind->Extension = true;
    });
}

void FillSilencerNames()
{
    ProcessStores& s = Stores();
    if (!s.silencer)
        return;
    s.silencer->ForEach([&](const QString&, const VHashProduct& p) {
        const QString& c = p.ClassName;
        if (c == u"VRectSilencer" || c == u"VRectOffsetSilencer" || c == u"VRectLowBuildSilencer")
            AddOnce(s.rectNames, p.ModelName);
        else if (c == u"VRectBendSilencer")
            AddOnce(s.rectBendNames, p.ModelName);
    });
}

void ExtendLengthLists()
{
    ProcessStores& s = Stores();
    if (!s.silencer)
        return;
    // VRectLowBuildSilencer and VRectCircSilencer add no lengths here, although they do count
    // toward availability.
    s.silencer->ForEach([&](const QString&, const VHashProduct& p) {
        const QString& c = p.ClassName;
        if (c == u"VCircSilencer")
            AddStandardLengths(s.circLengths, p);
        else if (c == u"VRectSilencer" || c == u"VRectOffsetSilencer")
            AddStandardLengths(s.rectLengths, p);
        else if (c == u"VRectBendSilencer")
            AddStandardLengths(s.rectBendLengths, p);
    });
}

void EnsureUserStores()
{
    ProcessStores& s = Stores();
    // Loads only while the pointer is null, so repeated calls never reload a store and drop its
    // in-memory changes.
    if (!s.own)
        s.own = LoadOrCreateUserStore(OwnCapacity, OwnFileName);
    if (!s.generic)
        s.generic = LoadOrCreateUserStore(GenericCapacity, GenericFileName);
}

void SaveFanStore()
{
    if (const tStringHash* store = FanStore())
        WriteLibrary(*store, UserStoreFile(FanFileName));
}

void SaveAndFreeStores()
{
    ProcessStores& s = Stores();
    std::optional<LibraryError> failure;
    // Skips stores never created and keeps only the first LibraryError, so later writes are still
    // attempted.
    auto save = [&](const tStringHash* store, const char* name) {
        if (!store)
            return;
        try {
            WriteLibrary(*store, UserStoreFile(name));
        } catch (const LibraryError& e) {
            if (!failure)
                failure = e;
        }
    };
    save(s.fan.get(), FanFileName);
    save(s.own.get(), OwnFileName);
    save(s.generic.get(), GenericFileName);
    // Throws before FreeStores runs, so the stores remain in memory after a failed write.
    if (failure)
        throw *failure;
    FreeStores();
}

void FreeStores()
{
    // Destroys the old stores, so every pointer the accessors handed out before this call becomes
    // invalid.
    Stores() = ProcessStores{};
}

} // namespace zs
