#pragma once
// The dialogs app_probe dialog can open, one entry per template id. A dialog joins with one
// maker in dialog_runs.cpp.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace app_probe {

class DialogRun {
  public:
    virtual ~DialogRun() = default;
    // The block as the dialog's command loads it; false when refused.
    virtual bool load(std::span<const uint8_t> bytes) = 0;
    // Shows the dialog (its defaults, or what was loaded).
    virtual void open() = 0;
    virtual QWidget& window() = 0;
    // Presses OK; true when the dialog ended confirmed (a refused field keeps it open).
    virtual bool ok() = 0;
    // What a confirmed run prints: "block HEX", "record HEX" or "value N".
    virtual std::string result() = 0;
};

// Null for an id no dialog has.
std::unique_ptr<DialogRun> makeDialogRun(int id);
// The ids that have a dialog, for the usage text.
std::vector<int> dialogRunIds();

}  // namespace app_probe
