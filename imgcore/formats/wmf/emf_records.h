// The records of an enhanced metafile parsed into the player's list.
#pragma once

#include <cstdint>
#include <span>

#include "imgcore/formats/wmf/meta_record.h"

// Size of an enhanced metafile's header record that the reader needs.
inline constexpr size_t kEmfHeaderBytes = 88;

// Parses a whole enhanced metafile: its frame, reference device and records into pic. False
// when the header is not an enhanced metafile's or a record overruns the file; records that
// are not understood or too short for their fields are skipped.
bool parseEmfRecords(std::span<const uint8_t> emf, MetaPicture& pic);
