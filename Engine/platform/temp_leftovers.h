// What a process makes in the user's temporary folder goes with it, however it ends. A process enters each name that
// it makes there in a record of its own before it makes it, and holds the record locked for as long as it runs; the
// system gives the lock back when the process dies. Once it has made a file or folder, it enters what the name stands
// for too. Whoever loads the library next takes away what processes that no longer run made, where the name still
// stands for it and no record of one that runs names it, since names are used again: a name also stands, at times, for
// what another process made, which may keep no record. The
// folder itself goes when the last process that had a record there has left, or at the next start after it died.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace tav {

/// Makes this process's record in the folder when it is the user's usual temporary folder, or the one that TEMP or TMP
/// names, and has none of it yet, so that the usual folder stays while the process runs: it goes with the last process
/// that leaves it, once it is empty. False with errno where the record cannot be made; ENOENT where the folder went
/// before it could be.
bool KeepWhileRunning(const std::string& folder);

/// Runs `make`, which makes the file or folder `path` and answers whether it did; a path of the user's usual temporary
/// folder is entered in this process's record first, and what it stands for once made after. Only what a process made
/// goes with it: under a name that it entered, another may have made a file since. errno is left as `make` left it.
bool MakeRecorded(const std::string& path, const std::function<bool()>& make);

/// Enters the path in this process's record as MakeRecorded does, for a file that this process or another may make
/// later under the same name, such as a lock file that others share.
void Record(const std::string& path);

/// Enters the file that `file` opened under `path`, and locked, as this process's, so that once the process has ended
/// the next start takes it away unless somebody holds a lock on it then.
void RecordHeld(const std::string& path, const Descriptor& file);

/// Makes a file or folder under a name that nobody can foresee, `stem` and six letters and `suffix`, recorded as
/// MakeRecorded does. `make` makes it and answers whether it did, with errno EEXIST where the name was taken. The path
/// made, or an empty one with errno as `make` left it.
std::string MakeUnforeseen(std::string_view stem, std::string_view suffix,
                           const std::function<bool(const std::string& path)>& make);

/// Called, where set, with the name of a leftover between the checks that it is what an ended process made and its
/// removal; tests change the folder there.
inline void (*beforeLeftoverRemoval)(const std::string& name) = nullptr;

/// Takes away what processes of this user that no longer run left in the usual temporary folder and in the one that
/// TEMP or TMP names, and the folders that they made beside the usual one when someone else held it.
void TakeAwayLeftovers();

/// Whether the folder is the one that TEMP or TMP names, and not the usual one: the user's choice, which may hold what
/// the library did not make, so that only what a record names as made by it is taken away there.
bool IsChosenTempFolder(const std::string& folder);

}  // namespace tav
