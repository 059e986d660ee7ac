#include "ui/panel/files/end_file_notices.h"

#include <algorithm>
#include <vector>

#include "ui/panel/files/list_file_notice.h"

namespace {

struct EndFileNotices {
    bool armed = false;
    std::vector<std::filesystem::path> files;
};

EndFileNotices& notices() {
    static EndFileNotices held;
    return held;
}

}  // namespace

void armEndFileNotices() {
    notices().armed = true;
    notices().files.clear();
}

bool endFileNoticesArmed() {
    return notices().armed;
}

void noteEndFileNotWritten(const std::filesystem::path& file) {
    // A file several windows write (the colour-choice dialog's samples and the panel's) is told
    // once.
    if (!notices().armed || std::ranges::find(notices().files, file) != notices().files.end())
        return;
    notices().files.push_back(file);
}

void tellEndFileFailures() {
    // Taken out first: a box's own event loop must not see the list change under it.
    const std::vector<std::filesystem::path> files = std::move(notices().files);
    notices() = {};
    for (const std::filesystem::path& file : files)
        tellListFileFailure(listFileNotWrittenText(file));
}
