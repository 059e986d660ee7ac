#pragma once
// Sample files: no header, the list records of a box's lists one after another in tab order.
// Reading stops at the first list that fails, keeping what was read; writing goes through a
// temporary file that replaces the old one only when complete, so a failed write loses nothing.

#include <filesystem>
#include <span>

#include "ui/panel/colour/pages/sample_list_model.h"

enum class SampleRead { replace, append };

// False when the file does not open or a list fails.
bool readSampleFile(std::span<SampleListModel* const> lists, const std::filesystem::path& path,
                    SampleRead how);
// The user's load: the file's lists whole or not at all. With `replace` they take the lists'
// place; a file that fails part way leaves the lists as they were. False when it failed.
bool takeSampleFile(std::span<SampleListModel* const> lists, const std::filesystem::path& path,
                    SampleRead how);
// False (the old file untouched) when any list or the file fails.
bool writeSampleFile(std::span<SampleListModel* const> lists, const std::filesystem::path& path);
