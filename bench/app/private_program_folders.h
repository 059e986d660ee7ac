#pragma once
// The program's folders for a benchmark that starts it: Env, settings and runtime folders of its
// own in a private temporary folder, so the user's are not touched and no running instance is
// found; and closing every document it opened.

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace benchapp {

// Makes the folders below a temporary folder named after the benchmark and points the program
// at them; returns that folder (the caller removes it).
inline std::filesystem::path makePrivateProgramFolders(const std::string& benchName) {
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / (benchName + "_" + std::to_string(::getpid()));
    for (const char* sub : {"env", "config", "runtime"}) fs::create_directories(folder / sub);
    fs::permissions(folder / "runtime", fs::perms::owner_all);
    ::setenv("LUMICRAFT_ENV", (folder / "env").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
    ::setenv("IMGCORE_TWAIN_DIR", (folder / "no-scanner").c_str(), 1);
    return folder;
}

inline void closeAllDocuments(CZudApp& app) {
    std::vector<CDocument*> open;
    for (const auto& doc : app.docTemplate()->documents()) open.push_back(doc.get());
    for (CDocument* doc : open) doc->OnCloseDocument();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace benchapp
