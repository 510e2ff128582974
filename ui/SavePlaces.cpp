// The order of the places a save tries (SavePlaces.h), and the one report of a save that
// found none. The program's folder comes first wherever it can be written, as on the
// handheld; the state folder is the desktop's answer for an install the user may not
// write, such as the system-wide package.
#include "ui/SavePlaces.h"

#include "platform/core/CoreServices.h"
#include "ui/FileReplacement.h"
#include "ui/FileRewrite.h"

namespace {

// The program's own folder inside the user's state folder.
const char16_t* const stateFolderName = u"\\tolvan";

// The errors of a folder that refuses a new file, as against one that is missing or full.
bool refusesNewFile(DWORD error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

template <class Sink>
std::unique_ptr<FileSink> openIfPossible(const WString& path, std::vector<SaveFailure>* failures,
                                         DWORD* error) {
    auto sink = std::make_unique<Sink>(path);
    *error = sink->failure();
    if (sink->isOpen()) {
        return sink;
    }
    if (failures != nullptr) {
        failures->push_back({path, *error});
    }
    return nullptr;
}

// The paths and causes already reported, so that each is said once.
std::vector<SaveFailure>& reported() {
    static auto* failures = new std::vector<SaveFailure>();
    return *failures;
}

} // namespace

bool stateFile(const WString& name, WString* path, DWORD* error) {
    char16_t home[MAX_PATH];
    // Asked once without making anything, so that a folder that cannot be made is
    // still named by its path.
    if (!SHGetSpecialFolderPath(nullptr, home, CSIDL_LOCAL_APPDATA, FALSE)) {
        *error = GetLastError();
        path->assign(concat(concat(WString(u"$XDG_STATE_HOME"), WString(stateFolderName)),
                            concat(WString(u"\\"), name)));
        return false;
    }
    WString folder = concat(WString(home), WString(stateFolderName));
    path->assign(concat(concat(folder, WString(u"\\")), name));
    // A folder that is there already is taken as it is; anything else under the name
    // makes the new file's creation fail, and that failure is the one reported.
    if (!SHGetSpecialFolderPath(nullptr, home, CSIDL_LOCAL_APPDATA, TRUE) ||
        (!CreateDirectoryW(folder.chars(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)) {
        *error = GetLastError();
        return false;
    }
    return true;
}

std::unique_ptr<FileSink> openSavePlace(const WString& folder, const WString& name,
                                        std::vector<SaveFailure>* failures) {
    WString besideProgram = concat(folder, name);
    DWORD error = 0;
    if (auto sink = openIfPossible<FileReplacement>(besideProgram, failures, &error)) {
        return sink;
    }
    if (!refusesNewFile(error)) {
        return nullptr;
    }
    // The old file's own refusal says nothing new: the folder's is the one reported.
    if (auto sink = openIfPossible<FileRewrite>(besideProgram, nullptr, &error)) {
        return sink;
    }
    WString inState;
    if (!stateFile(name, &inState, &error)) {
        failures->push_back({inState, error});
        return nullptr;
    }
    return openIfPossible<FileReplacement>(inState, failures, &error);
}

void reportSaveFailures(const std::vector<SaveFailure>& failures) {
    for (const SaveFailure& failure : failures) {
        bool known = false;
        for (const SaveFailure& said : reported()) {
            known = known || (said.path == failure.path && said.error == failure.error);
        }
        if (!known) {
            reported().push_back(failure);
            reportPathFailure("the log could not be saved to", failure.path.chars(), failure.error);
        }
    }
}
