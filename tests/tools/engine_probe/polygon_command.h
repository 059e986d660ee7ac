#pragma once
// engine_probe polygon: polygon coverage as an image, or the converter's callbacks as text.
// argv holds the arguments after the subcommand's name. Returns the exit code: 0 done, 1 a
// usage or I/O error, 2 the engine raised JQ::Err (its code on stderr).

int runPolygonCommand(int argc, char** argv);
