#pragma once
// The colour-matching tables the probe's colour subcommands work with.

namespace JQ {
class ColorMatchTables;
}

namespace engine_probe {

// The default tables: Env/defaultCMM.ycm when it reads, else the built-in ones.
void readDefaultTables(JQ::ColorMatchTables& tables);
// Installs the tables of cmmPath, or without one what start-up installs (Env/userCMM.ycm,
// Env/defaultCMM.ycm), else the built-in default. exitOk, or exitUsage when cmmPath does not read.
int installProbeTables(const char* cmmPath);

}  // namespace engine_probe
