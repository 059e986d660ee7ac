#pragma once
// The recorder file (Env/Recorder.dat, Recorder.ini, exported *.VQM): the Env file header with
// the tag "vqm", the number of recorders and their records.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "recorder/macro.h"

// Appends the recorders read to the list, each as soon as it is read, so a failure keeps the
// complete ones (and the steps read before it). False for a missing file, a refused header, a
// negative count or a short or malformed file.
bool loadRecorderFile(const std::filesystem::path& path, MacroList& list);
bool readRecorderBytes(std::span<const uint8_t> bytes, MacroList& list);

// Writes every recorder through a temporary that replaces the file once complete.
bool saveRecorderFile(const std::filesystem::path& path, const MacroList& list);
std::vector<uint8_t> recorderFileBytes(const MacroList& list);
