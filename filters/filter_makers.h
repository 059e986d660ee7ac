#pragma once
// Registers the makers of every filter command with the filter factory; the program calls it
// once at start-up, before the first Filter-menu command.

void registerFilterCommandMakers();
