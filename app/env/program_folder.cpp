#include "app/env/program_folder.h"

#include "engine/color/matching/cmm_install.h"

std::filesystem::path getProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

// The colour tables already look there; one rule for every Env file.
std::filesystem::path envFolder() {
    return JQ::cmmEnvFolder();
}
