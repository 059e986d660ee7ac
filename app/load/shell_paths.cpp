/*
 * Resolves paths to absolute form and collects a folder's entries by suffix, taking file system
 * failures as error codes so that they lead to a fallback or a shorter list.
 */
#include "app/load/shell_paths.h"

#include <strings.h>

#include <algorithm>
#include <system_error>

std::filesystem::path normalizeShellPath(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // With no absolute form to build on, the result is only tidied as text and may still be
    // relative.
    if (error) return path.lexically_normal();
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

int32_t listFilesByExtension(const std::filesystem::path& folder, const std::string& extension,
                             std::vector<std::string>& names) {
    std::error_code error;
    const std::string suffix = "." + extension;
    std::vector<std::string> found;
    // Stepped with an error code: an entry that cannot be read ends the listing, not the program.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A name that is nothing but the suffix is skipped, and the subtraction below cannot wrap.
        if (name.size() <= suffix.size()) continue;
        if (strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) == 0)
            found.push_back(name);
    }
    // Only the new names are sorted; those already in the caller's list stay ahead of them.
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return static_cast<int32_t>(found.size());
}
