#pragma once
// A parameter dialog whose preview waits: every place the plain dialogs preview at once starts
// the 250 ms wait instead (nothing while a dial is dragged, while a wait is pending, with the
// preview off or when the record is the one last previewed). OK previews a pending wait's
// newest values at once; switching the preview off or closing drops it.

#include <algorithm>

#include "ui/filter_dialogs/base/filter_table_dialog.h"
#include "ui/filter_dialogs/pads/timed_preview.h"

// OK flushes the wait before the dialog's own OK; the preview box switched off drops it.
void wireWaitingPreview(FilterParamDialog& dialog, TimedPreview& waiting);

template <int32_t Template>
class WaitingPreviewDialog : public FilterTableDialog<Template> {
  public:
    WaitingPreviewDialog(CFilterDialog& command, std::span<int32_t> record, QWidget* parent)
        : FilterTableDialog<Template>(command, record, parent),
          waiting_([this] { FilterTableDialog<Template>::previewIfChanged(); }) {
        wireWaitingPreview(*this, waiting_);
    }

    bool previewPending() const { return waiting_.pending(); }
    void done(int result) override {
        waiting_.stop();
        FilterTableDialog<Template>::done(result);
    }

  protected:
    void previewIfChanged() override {
        const auto now = this->record();
        const auto last = FilterTableDialog<Template>::lastPreviewed();
        const bool same = std::equal(now.begin(), now.end(), last.begin(), last.end());
        waiting_.schedule(same || !this->previewOn() || dragging_);
    }

    bool dragging_ = false;

  private:
    TimedPreview waiting_;
};
