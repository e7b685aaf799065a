// File searches. Each takes its whole list at the start, so several can be open and files may be deleted meanwhile.
#include <tav/files.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/paths.h"
#include "platform/text.h"

using namespace tav;

namespace {

constinit std::mutex searchesMutex;

/// For each handle, the names still to come, the next one last.
std::map<int, std::vector<std::string>>& Searches() {
    static auto& searches = *new std::map<int, std::vector<std::string>>;  // also used while the process ends
    return searches;
}

int StartSearch(std::vector<std::string> names) {
    std::ranges::reverse(names);
    const std::lock_guard lock(searchesMutex);
    int handle = 1;
    while (Searches().contains(handle)) ++handle;
    Searches().emplace(handle, std::move(names));
    return handle;
}

}  // namespace

tagTAVERR TavFindFirst(const char* pattern, int* search, char name[TAV_MAX_PATH]) {
    if (!pattern || !search || !name) return TAV_ERR_ARGUMENT;
    std::vector<std::string> names = FindFiles(ResolveHomePath(pattern));
    *search = names.empty() ? 0 : StartSearch(std::move(names));
    return TavFindNext(*search, name);
}

tagTAVERR TavFindNext(int search, char name[TAV_MAX_PATH]) {
    const std::lock_guard lock(searchesMutex);
    const auto entry = Searches().find(search);
    if (entry == Searches().end() || entry->second.empty()) return TAV_ERR_NO_MORE_FILES;
    CopyTerminated(name, TAV_MAX_PATH, entry->second.back());
    entry->second.pop_back();
    return TAV_OK;
}

tagTAVERR TavFindClose(int search) {
    const std::lock_guard lock(searchesMutex);
    return Searches().erase(search) ? TAV_OK : TAV_ERR_NO_MORE_FILES;
}
