#pragma once
// Registers, for each filter that has its parameter dialog, the maker of the command with the
// dialog under the command's Filter-menu id; the program calls it once at start-up, after the
// filters' own makers (which it replaces), and both records then hold the dialogs' defaults.

void registerFilterDialogMakers();
