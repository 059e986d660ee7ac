#pragma once
// The dialog part every filter command shares: its template id (the key of its remembered
// position and parameters), the remember and OK flags, and the parameter hooks the dialog store
// uses. A command class overrides apply, the last operation, to start its preview.

#include <cstdint>

#include "app/env/dialog_data.h"

class CFilterDialog {
  public:
    // The tone curve dialog keeps no parameter block in the store.
    static constexpr int32_t kToneCurveTemplate = 162;

    int32_t templateId = 0;
    uint8_t remember = 1;
    uint8_t ok = 0;

    explicit CFilterDialog(int32_t id) : templateId(id) {}
    virtual ~CFilterDialog() = default;

    virtual bool loadParams(const uint8_t* /*blob*/, int32_t /*size*/) { return false; }
    virtual int32_t paramSize() { return 0; }
    virtual bool saveParams(uint8_t* /*blob*/, int32_t /*size*/) { return false; }
    virtual void applyLast() {}
    virtual void hook(int32_t /*arg*/) {}
    virtual void apply(const void* /*record*/) {}

    // With restore, loads this template's stored parameters, storing the current ones when none
    // are kept; then clears the OK flag and sets the remember flag.
    void setUp(DialogDataList& store, bool restore, bool rememberOnClose);
    // The dialog closes: keeps its position, and its parameters when remembered and confirmed.
    void close(DialogDataList& store, int32_t x, int32_t y);
};

// The store's view of a dialog's parameter block; shared by every dialog that remembers one.
class DialogBlockAdapter : public DialogParams {
  public:
    explicit DialogBlockAdapter(CFilterDialog& dialog) : dialog_(dialog) {}
    bool loadParams(std::span<const uint8_t> block) override;
    int32_t paramSize() const override { return dialog_.paramSize(); }
    void saveParams(std::span<uint8_t> block) const override;

  private:
    CFilterDialog& dialog_;
};
