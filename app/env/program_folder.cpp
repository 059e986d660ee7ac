#include "app/env/program_folder.h"

#include <cstdlib>

std::filesystem::path getProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::filesystem::path envFolder() {
    if (const char* env = std::getenv("LUMICRAFT_ENV"); env && *env) return env;
    return getProgramFolder() / "Env";
}
