// What a process makes in the user's temporary folder goes with it, however it ends. A process enters each name that
// it makes there in a record of its own before it makes it, and holds the record locked for as long as it runs; the
// system gives the lock back when the process dies. Whoever loads the library next takes away what the records of
// processes that no longer run name, unless a record of one that runs names it too, since names are used again.
#pragma once

#include <functional>
#include <string>

namespace tav {

/// Runs `make`, which makes the file or folder `path` and answers whether it did; a path of the user's usual temporary
/// folder is entered in this process's record first. errno is left as `make` left it.
bool MakeRecorded(const std::string& path, const std::function<bool()>& make);

/// Takes away what processes of this user that no longer run left in the usual temporary folder, and the folders that
/// they made beside it when someone else held it.
void TakeAwayLeftovers();

}  // namespace tav
