#pragma once
// The dialog-data store: per id (as a rule a dialog template id) a remembered screen position
// and a block of settings, kept in Env/DialogPos.dat between runs.

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

inline constexpr int32_t kUnsetDialogPos = 0xFFFF;
inline constexpr char kDialogDataFileName[] = "DialogPos.dat";

struct DialogDataEntry {
    int32_t id = 0;
    int32_t x = kUnsetDialogPos;  // kUnsetDialogPos: no position stored
    int32_t y = kUnsetDialogPos;
    std::vector<uint8_t> data;  // empty: no block
};

// A dialog whose settings the store remembers. Both block operations refuse (false, nothing
// changed or written) a block whose size is not paramSize.
class DialogParams {
  public:
    virtual ~DialogParams() = default;
    virtual bool loadParams(std::span<const uint8_t> block) = 0;
    virtual int32_t paramSize() const = 0;
    virtual bool saveParams(std::span<uint8_t> block) const = 0;
};

// Where a dialog opens: at (x, y), or centred on its owner.
struct DialogPlacement {
    bool centred = true;
    int32_t x = 0, y = 0;
};

class DialogDataList {
  public:
    // The first entry with the id, or null.
    const DialogDataEntry* find(int32_t id) const;
    // The id's block; empty when there is none.
    std::span<const uint8_t> findDialogData(int32_t id) const;
    bool loadDialogData(DialogParams& dialog, int32_t id) const;
    // Replaces the id's block (empty: none) or appends an entry with no position.
    void setDialogData(int32_t id, std::span<const uint8_t> block);
    // Replaces the id's block by the dialog's, written into zeros; no block when the dialog has
    // none (size 0) or refuses to write it.
    void storeDialogData(const DialogParams& dialog, int32_t id);
    void saveDialogPos(int32_t id, int32_t x, int32_t y);
    void clearDialogData() { entries_.clear(); }

    // Appends the file's entries. False for a missing file, a refused header or a truncation
    // (the complete entries before it stay); a length beyond what remains counts as truncation.
    bool readDialogPositions(const std::filesystem::path& path);
    // Start-up: the file as above; one that is there but does not read is kept aside and named
    // to the user (damaged_env_files.h), and no position is kept from it.
    bool readDialogPositionsAtStart(const std::filesystem::path& path);
    bool readDialogPositions(std::span<const uint8_t> bytes);
    // Writes every entry through a temporary that replaces the file once complete.
    bool writeDialogPositions(const std::filesystem::path& path) const;
    std::vector<uint8_t> fileBytes() const;

    const std::vector<DialogDataEntry>& entries() const { return entries_; }

  private:
    DialogDataEntry* findEntry(int32_t id);
    std::vector<DialogDataEntry> entries_;
};

// Moves the dialog of the given size to its stored position when that keeps it wholly on a
// screen of the given size; otherwise it opens centred.
DialogPlacement restoreDialogPos(const DialogDataList& list, int32_t id, int32_t dialogWidth,
                                 int32_t dialogHeight, int32_t screenWidth, int32_t screenHeight);
