#pragma once

// The process-wide product stores, the standard length and model name lists
// and the silencer availability flags. Built once at start, shared by every
// window and calculation, written back and freed when the main window closes.

#include "library/hashtable.h"

#include <QString>
#include <QStringList>

namespace zs {

// Library file names in the data folder, and the bucket counts of their stores.
inline constexpr const char* SilencerFileName = "Silencer.dlb";
inline constexpr const char* PlanoraSilencerFileName = "silencer_planora.dlb";
inline constexpr const char* TerminalFileName = "KLIMOR.dlb";
inline constexpr const char* DamperFileName = "Damper.dlb";
inline constexpr const char* HoodFileName = "Hood.dlb";
inline constexpr const char* FanFileName = "fan.dlb";
inline constexpr const char* OwnFileName = "own.dlb";
inline constexpr const char* GenericFileName = "generic.dlb";

inline constexpr int SilencerCapacity = 2000;
inline constexpr int TerminalCapacity = 2000;
inline constexpr int DamperCapacity = 1500;
inline constexpr int HoodCapacity = 1500;
inline constexpr int WorkCapacity = 1500;
inline constexpr int FanCapacity = 2000;
inline constexpr int OwnCapacity = 2000;
inline constexpr int GenericCapacity = 1500;

// The program's data folder: ProgramFolder() + "Data/".
QString DefaultDataFolder();

// The stores; nullptr until created. The process-wide object owns them.
tStringHash* SilencerStore();
tStringHash* TerminalStore();
tStringHash* DamperStore();
tStringHash* HoodStore();
tStringHash* WorkStore();
tStringHash* FanStore();
tStringHash* OwnStore();
tStringHash* GenericStore();

// The text lists; texts are only ever added, once each, in insertion order.
QStringList& CircSilencerLengths();
QStringList& RectSilencerLengths();
QStringList& RectBendSilencerLengths();
QStringList& RectSilencerNames();
QStringList& RectBendSilencerNames();

// Which silencers a kind offers.
struct KindAvailability
{
    bool Present = false;   // some product of the kind
    bool Safe = false;      // one whose ConnectionVariant is "Safe"
    bool Transfer = false;  // one whose ConnectionVariant is "Transfer"
    bool Extension = false; // one whose LengthOption is "yes"

    bool operator==(const KindAvailability&) const = default;
};

// The availability flags of the four silencer kinds.
struct SilencerAvailability
{
    KindAvailability RectStraight; // VRectSilencer, VRectOffsetSilencer, VRectLowBuildSilencer
    KindAvailability RectBend;     // VRectBendSilencer
    KindAvailability CircStraight; // VCircSilencer, VRectCircSilencer
    KindAvailability CircBend;     // VCircBendSilencer

    bool operator==(const SilencerAvailability&) const = default;
};
const SilencerAvailability& Availability();

// Loads the silencer store (in the Planora mode from "silencer_planora.dlb"
// when that file exists), the terminal, damper and hood stores, creates the
// work store empty and loads the fan store, writing an empty "fan.dlb" when
// there is none. Remembers `dataFolder` for EnsureUserStores and
// SaveAndFreeStores. A missing or bad start-up file throws LibraryError; the
// stores loaded before it stay.
void CreateStartupStores(bool planora, const QString& dataFolder = DefaultDataFolder());
// Loads the silencer store alone from a library file, replacing the one there
// was (for the command-line tool, which needs no other store). A missing or bad
// file throws LibraryError and keeps the previous store.
void LoadSilencerStore(const QString& fileName);
// The folder CreateStartupStores was given; DefaultDataFolder() before that.
QString StoresDataFolder();
// Where the user's own stores (fans, own devices, generic sources) live when
// the data folder cannot be written: the user's data folder, "Zentrasound"
// below the platform's per-user data location. SetUserDataFolder replaces it
// (tests); an empty text restores the default.
QString UserDataFolder();
void SetUserDataFolder(const QString& folder);
// The file a user store ("fan.dlb", "own.dlb", "generic.dlb") is read from and
// written to: in the data folder when the program may write there, otherwise in
// UserDataFolder().
QString UserStoreFile(const char* name);

// CircSilencerLengths seeded with 300 ... 1500, the four other lists empty.
void CreateTextLists();
// Clears the sixteen flags and sets them from the silencer store.
void ComputeAvailability();
// Adds the model names of the rectangular straight and bend silencers.
void FillSilencerNames();
// Adds the non-zero standard lengths of the silencer store's products to the
// three length lists (once per new project).
void ExtendLengthLists();
// Creates and loads the own and generic stores on first use; a missing file
// gets an empty store written to it. Nothing happens when they exist.
void EnsureUserStores();
// Writes the fan store to its file now, so a fan the user saved or deleted
// survives a crash. Nothing happens when there is no fan store; a failed
// write throws LibraryError and leaves the previous file.
void SaveFanStore();
// At close: writes the fan store and, when created, the own and generic
// stores, then frees every store, list and flag. When a write fails every
// other write is still tried, nothing is freed and the first LibraryError is thrown.
void SaveAndFreeStores();
// Frees everything without writing: stores, lists, flags, the remembered folder.
void FreeStores();

// Frees the process-wide stores when made and again when gone; for tests.
class ScopedStores
{
public:
    ScopedStores() { FreeStores(); }
    ~ScopedStores() { FreeStores(); }
    ScopedStores(const ScopedStores&) = delete;
    ScopedStores& operator=(const ScopedStores&) = delete;
};

} // namespace zs
