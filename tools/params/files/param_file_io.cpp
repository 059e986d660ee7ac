/*
 * Finds, lists, reads, writes and deletes preset files of one folder and turns each outcome into a
 * result code. Names pass through resolve before loading, overwriting from the dialog or deleting,
 * so a name shown in capitals still reaches a file stored in another case. The buttons follow the
 * list cached by start, not the folder itself, so start has to run first. In the dialog flows
 * kStay means nothing was changed on disk and the dialog remains open.
 */
#include "tools/params/files/param_file_io.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// An error from exists counts as no file.
bool paramIoIsFile(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error) && !fs::is_directory(path, error);
}

bool paramIoEndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() &&
           profileNamesEqual(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

// An exact match wins; otherwise the folder is scanned and the lowest name in byte order is taken,
// so the choice doesn't depend on the order of the scan. For "ABC.YGR" with "abc.ygr" and
// "Abc.ygr" present, "Abc.ygr" is used. With no match the exact path comes back, which lets save
// create a new file there.
std::string CParamFileIODlg::resolve(const std::string& fileName) const {
    const std::string exact = folder + fileName;
    if (paramIoIsFile(exact)) return exact;
    std::error_code error;
    std::vector<std::string> matches;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (profileNamesEqual(entry, fileName)) matches.push_back(entry);
    }
    if (matches.empty()) return exact;
    std::sort(matches.begin(), matches.end());
    return folder + matches.front();
}

int32_t CParamFileIODlg::loadFile() {
    const std::string path = resolve(name + extension);
    if (!paramIoIsFile(path)) return kFailed;
    return data.read(path) ? kLoaded : kFailed;
}

int32_t CParamFileIODlg::saveFile() {
    return data.write(folder + name + extension) ? kSaved : kFailed;
}

std::vector<std::string> CParamFileIODlg::listNames() const {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kind;
        if (it->is_directory(kind)) continue;
        const std::string entry = it->path().filename().string();
        // A file named by the extension alone is skipped, as its title would be empty.
        if (entry.size() <= extension.size() || !paramIoEndsWith(entry, extension)) continue;
        ProfileFile file;
        if (!file.load(it->path().string())) continue;
        // The key hides the file by being present, whatever its value.
        if (file.has("Header", "NoDisp")) continue;
        if (check) {
            // Read into a scratch object, so listing leaves the dialog's own data untouched.
            ParamFileData scratch;
            if (!scratch.read(file) || !scratch.matches(*check)) continue;
        }
        names.push_back(asciiCapitals(entry.substr(0, entry.size() - extension.size())));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void CParamFileIODlg::start() {
    listed_ = listNames();
    name = asciiCapitals(name).substr(0, kMaxNameLength);
}

CParamFileIODlg::Buttons CParamFileIODlg::buttonStates() const {
    Buttons b;
    if (name.empty()) return b;
    b.save = true;
    const bool isListed = std::any_of(listed_.begin(), listed_.end(), [&](const std::string& n) {
        return profileNamesEqual(n, name);
    });
    b.load = b.remove = isListed;
    b.append = isListed && mode != 0;
    return b;
}

int32_t CParamFileIODlg::save(ParamFileAsker& asker) {
    if (name.empty()) {
        asker.message(kNoName);
        return kStay;
    }
    std::string fileName = name;
    // A typed extension isn't doubled: "FIRE.YGR" stays, while "FIRE.V2" becomes "FIRE.V2.YGR".
    if (!profileNamesEqual(fs::path(fileName).extension().string(), extension))
        fileName += extension;
    const std::string path = resolve(fileName);
    if (paramIoIsFile(path)) {
        ProfileFile old;
        old.load(path);
        // Tested before the question, so the user isn't asked to confirm something that is then
        // refused.
        if (old.has("Header", "System")) {
            asker.message(kSystemNoOverwrite);
            return kStay;
        }
        if (!asker.ask(kAskOverwrite)) return kStay;
    }
    // The name takes the spelling found on disk, without extension, even if the write then fails.
    name = fs::path(path).stem().string();
    if (!data.write(path)) {
        asker.message(kSaveFailed);
        return kFailed;
    }
    return kSaved;
}

int32_t CParamFileIODlg::load(ParamFileAsker& asker, bool append) {
    if (name.empty()) {
        asker.message(kNoName);
        return kStay;
    }
    const std::string path = resolve(name + extension);
    if (!paramIoIsFile(path)) {
        asker.message(kNotFound);
        return kStay;
    }
    if (!data.read(path)) {
        asker.message(kReadFailed);
        return kFailed;
    }
    // The flag changes only the code returned; combining the sets is left to the caller.
    return append ? kAppended : kLoaded;
}

int32_t CParamFileIODlg::remove(ParamFileAsker& asker) {
    if (name.empty()) {
        asker.message(kNoName);
        return kStay;
    }
    const std::string path = resolve(name + extension);
    if (!paramIoIsFile(path)) {
        asker.message(kNotFound);
        return kStay;
    }
    ProfileFile old;
    old.load(path);
    if (old.has("Header", "System")) {
        asker.message(kSystemNoDelete);
        return kStay;
    }
    if (!asker.ask(kAskDelete)) return kStay;
    std::error_code error;
    // remove also returns false when the file has already gone, so that case reports a failed
    // deletion.
    if (!fs::remove(path, error)) {
        asker.message(kDeleteFailed);
        return kFailed;
    }
    return kDeleted;
}
