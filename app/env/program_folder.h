#pragma once
// Where the program's files are: the folder of the running executable, and the Env folder beside
// it (every "Env\" and "env\" of the program is this one folder), which LUMICRAFT_ENV overrides.

#include <filesystem>

std::filesystem::path getProgramFolder();
std::filesystem::path envFolder();
