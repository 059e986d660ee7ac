#pragma once
// Start-up installation of the colour-matching tables: the user's table file in the Env folder
// when it reads, else the default one written at build time, else the tables the default file
// is made from (the plain RGB <-> CMYK rules), so that the lookups always have tables.

#include <cstdint>
#include <filesystem>

namespace JQ {

// The Env folder: $LUMICRAFT_ENV when set, else Env/ beside the running program.
std::filesystem::path cmmEnvFolder();

// Reads a table file and installs it. False (nothing installed) when there is no file to read:
// missing, a folder, or not opened. A damaged file is refused whole with JQ::errMalformed.
bool installColorMatchFile(const std::filesystem::path& file);

// Builds the tables of a fresh installation in memory (fillDefaultColorMatchTables, as the
// build's default file) and installs them.
void installPlainRuleTables();

// Where the installed tables came from.
enum class CmmSource : uint8_t { none, userFile, defaultFile, plainRules };

// What one start-up installation did.
struct ColorMatchStartup {
    CmmSource source = CmmSource::none;
    // The library's error with which each table file was refused (JQ::errMalformed), 0 when
    // it was not there, was not tried or read.
    int32_t userFileError = 0;
    int32_t defaultFileError = 0;
};

// Env/userCMM.ycm, else Env/<defaultName> ("defaultCMM.ycm" when null or empty), else
// installPlainRuleTables: tables are installed on every way out but a failed allocation.
ColorMatchStartup installStartupColorMatchTables(const char* defaultName);
// The outcome of the last installStartupColorMatchTables (source none before the first).
const ColorMatchStartup& lastColorMatchStartup();

// Lets the tables builder read ICC profiles and has every table installation tell the display
// registry's views.
void installColorMatchServices();

// installColorMatchServices, then makes JQGlobal::init install the tables through
// installStartupColorMatchTables.
void registerColorMatchInstaller();

}  // namespace JQ
