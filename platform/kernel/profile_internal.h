// Profile file storage: cached reads and the atomic writer, with the test
// switch that simulates a crash part-way through a write.
#pragma once

#include <string>

#include "kernel/profile_model.h"

namespace w16 {

// The document at path, or an empty one when the file is missing or
// unreadable; *readable (if given) is false only when a file is there but
// could not be read. Valid until the next profileLoad or profileStore.
const ProfileDoc& profileLoad(const std::string& path, bool* readable = nullptr);

// Replaces the file with bytes so that a crash at any moment leaves either
// the old file or the new one: temporary file in the same folder, fsync,
// rename, fsync of the folder. Keeps the old file's permission bits.
bool profileStore(const std::string& path, const std::string& bytes);

// Forget the cached document.
void profileFlushCache();

// The steps of profileStore, in order.
enum ProfileWriteStep : int {
    kProfileTempCreated = 1,  // empty temporary file exists
    kProfileHalfWritten,      // first half of the bytes written
    kProfileAllWritten,       // all bytes written, not yet synced
    kProfileSynced,           // temporary file synced
    kProfileClosed,           // temporary file closed
    kProfileRenamed,          // renamed over the target, folder not synced
    kProfileWriteSteps = kProfileRenamed
};

// Test switch: every following profileStore stops dead after the given
// step, as if the program had been killed there (the temporary file is left
// behind, nothing is cleaned up), and reports failure. 0 turns it off.
void profileSetCrashAfterStep(int step);

// Test switch for work that does not need durability (fuzzing): skips the
// fsync calls of profileStore, keeping every other step. On by default.
void profileSetDurableWrites(bool durable);

// Where the system settings file is now.
std::string profileWinIniPath();

}  // namespace w16
