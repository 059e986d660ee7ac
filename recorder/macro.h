#pragma once
// A recorder: a named, ordered list of steps with its function key and menu settings.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recorder/macro_cmd.h"

// "新規レコーダ" in CP932.
inline constexpr char kNewRecorderName[] = "\x90\x56\x8b\x4b\x83\x8c\x83\x52\x81\x5b\x83\x5f";
inline constexpr int32_t kMacroFormatWord = 0x1000;

class CMacro {
  public:
    virtual ~CMacro() = default;

    int32_t formatWord = kMacroFormatWord;
    std::string name = kNewRecorderName;  // CP932 bytes
    uint8_t flagA = 1;
    uint8_t flagB = 1;
    uint8_t expanded = 1;
    int32_t key = 0;  // 0, or the virtual key of F2 to F12 (113 to 123)
    uint8_t shift = 0;
    uint8_t ctrl = 0;
    uint8_t inMenu = 0;
    std::vector<std::unique_ptr<CMacroCmd>> steps;

    std::unique_ptr<CMacro> clone() const;
    void write(MacroByteWriter& out) const;
    // Replaces the name and appends each step read. A step that cannot be read is dropped and
    // JQ::Err 100005 thrown; the steps before it stay.
    void read(MacroByteReader& in);
};

using MacroList = std::vector<std::unique_ptr<CMacro>>;
