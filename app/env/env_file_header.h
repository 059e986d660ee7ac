#pragma once
// The 32-byte header of the program's own data files in the Env folder: "Corvane" NUL, a
// three-letter tag and NUL, four zero bytes, a big-endian version (0x0100), then zeros.

#include <array>
#include <cstdint>
#include <span>

inline constexpr size_t kEnvFileHeaderSize = 32;
inline constexpr uint16_t kEnvFileVersion = 0x0100;
inline constexpr char kDialogDataTag[] = "vqz";
inline constexpr char kCustomToolTag[] = "vqi";
inline constexpr char kRecorderTag[] = "vqm";

using EnvFileHeader = std::array<uint8_t, kEnvFileHeaderSize>;

EnvFileHeader makeEnvFileHeader(const char (&tag)[4]);
// The first 16 bytes are the writer's for the tag and the version is at most 0x0100; bytes 18
// to 31 are not looked at.
bool acceptsEnvFileHeader(std::span<const uint8_t, kEnvFileHeaderSize> header,
                          const char (&tag)[4]);
