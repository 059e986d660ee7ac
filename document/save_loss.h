#pragma once
// What a file keeps of a document. Only the native format (.zjx) stores the whole tree at its
// depth; the library's other writers take one flattened layer at 8 bits per channel.

#include <filesystem>
#include <string>

class ZudDocImageState;

// The native format's name, whatever its case.
bool isNativeName(const std::filesystem::path& path);

// What writing the document to a file would not keep.
struct SaveLoss {
    bool fewerBits = false;  // a 16-bit document written with 8 bits per channel
    bool layers = false;     // its layers, folders, adjustment layers or masks flattened
    bool any() const { return fewerBits || layers; }
};
SaveLoss saveLossOf(const ZudDocImageState& state, const std::filesystem::path& path);

// The question before 上書き保存 writes such a file, naming it and what goes.
std::string saveLossQuestion(const std::string& fileName, const SaveLoss& loss);
