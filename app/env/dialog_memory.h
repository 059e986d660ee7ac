#pragma once
// What a dialog base gives every dialog derived from it: its template id keys the dialog's
// entry in the dialog-data store, which keeps the dialog's last screen position and, when the
// dialog was confirmed while its remember flag was set, its last parameter block. The block
// operations move the dialog's values in and out of one flat record of paramSize bytes; both
// refuse any other size and then change nothing.

#include <cstdint>

#include "app/env/dialog_data.h"

class DialogMemory {
  public:
    int32_t templateId = 0;
    // Keep the confirmed block when the dialog closes.
    uint8_t remember = 1;
    // The dialog was confirmed with OK; cleared by Cancel and by setting up.
    uint8_t ok = 0;

    explicit DialogMemory(int32_t id) : templateId(id) {}
    virtual ~DialogMemory() = default;

    virtual bool loadParams(const uint8_t* /*block*/, int32_t /*size*/) { return false; }
    // 0: the dialog has no block.
    virtual int32_t paramSize() { return 0; }
    virtual bool saveParams(uint8_t* /*block*/, int32_t /*size*/) { return false; }

    // Hands the store's block for the template id to loadParams; false when none is kept.
    bool loadDialogData(const DialogDataList& store);
    // Replaces the store's block for the template id by this dialog's current one.
    void storeDialogData(DialogDataList& store);
    // Clears the OK flag and takes the remember flag, as every set-up ends.
    void resetFlags(bool rememberOnClose);
    // The dialog closes with its window's top-left corner at (x, y): the position is kept
    // whatever the outcome, the block only when remembered and confirmed.
    void storeOnClose(DialogDataList& store, int32_t x, int32_t y);
};

// The store's view of a dialog's parameter block.
class DialogBlockAdapter : public DialogParams {
  public:
    explicit DialogBlockAdapter(DialogMemory& dialog) : dialog_(dialog) {}
    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return dialog_.paramSize(); }
    bool saveParams(std::span<uint8_t> block) const override;

  private:
    DialogMemory& dialog_;
};
