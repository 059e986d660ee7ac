#pragma once
// Start-up installation of the colour-matching tables: the user's table file in the Env folder
// when it reads, else the default one written at build time.

#include <filesystem>

namespace JQ {

// The Env folder: $LUMICRAFT_ENV when set, else Env/ beside the running program.
std::filesystem::path cmmEnvFolder();

// Reads a table file and installs it; false (nothing installed) when it does not read.
bool installColorMatchFile(const std::filesystem::path& file);

// Env/userCMM.ycm, else Env/<defaultName>; false when neither reads.
bool installStartupColorMatchTables(const char* defaultName);

// Lets the tables builder read ICC profiles and has every table installation tell the display
// registry's views.
void installColorMatchServices();

// installColorMatchServices, then makes JQGlobal::init install the tables through
// installStartupColorMatchTables.
void registerColorMatchInstaller();

}  // namespace JQ
