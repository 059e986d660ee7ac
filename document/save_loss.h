#pragma once
// What a file keeps of a document. Only the native format (.zjx) stores the whole tree at its
// depth: paths, selection channels, masks and each layer's opacity and blend. The library's
// other writers take one flattened layer at 8 bits per channel, and some of them drop its
// transparency as well.

#include <cstdint>
#include <filesystem>
#include <string>

class CZudDoc;
class ZudDocImageState;

// The native format's name, whatever its case.
bool isNativeName(const std::filesystem::path& path);

// Whether the format of the name writes the flattened image's transparency (PNG, TIFF, and GIF
// as its transparent colour).
bool keepsTransparency(const std::filesystem::path& path);

// What a save command writes: the document, or one part of it as a one-layer image.
enum class SavePart : int32_t { document, layer, selection };

// What writing the document to a file would not keep.
struct SaveLoss {
    bool fewerBits = false;     // a 16-bit document written with 8 bits per channel
    bool layers = false;        // its layers, folders or adjustment layers flattened into one
    bool paths = false;         // a path with something drawn on it
    bool channels = false;      // selections stored in the selection book
    bool masks = false;         // a layer's mask
    bool opacity = false;       // a layer's opacity below full
    bool blend = false;         // a layer's blend other than normal
    bool transparency = false;  // transparent pixels, in a format that writes none
    bool otherLayers = false;   // all but the layer that a layer save writes
    bool outside = false;       // all but the selection's content that a selection save writes
    bool any() const {
        return fewerBits || layers || paths || channels || masks || opacity || blend ||
               transparency || otherLayers || outside;
    }
};
SaveLoss saveLossOf(const ZudDocImageState& state, const std::filesystem::path& path,
                    SavePart part = SavePart::document);

// The question before a save writes such a file over the document's own, naming the file and
// each part that goes.
std::string saveLossQuestion(const std::string& fileName, const SaveLoss& loss);

// Whether the path names the document's own file (another spelling of it included).
bool isOwnFile(const CZudDoc& doc, const std::filesystem::path& path);
