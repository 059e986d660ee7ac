#pragma once
// The part the hue, colour-replacement and colour-blur commands share: the dialog's saved
// record (one per command class, exact-size blocks), the run interface, and apply, which builds
// the command's engine from a record (Derived::buildEngine) or takes the preview back (null).
// Until their windows come the commands apply their saved record at once.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "filters/filter_base.h"
#include "filters/run/cfilter_dialog.h"
#include "filters/run/filter_window.h"

template <class Derived, class Params>
class HueCommand : public CFilterBase, public CFilterDialog {
  public:
    HueCommand() : CFilterDialog(Derived::kTemplate) {}

    static Params& staticRecord() {
        static Params record{};
        return record;
    }

    // The dialog's preview, OK and Cancel: a record runs its engine, null restores the picture.
    void apply(const void* record) override {
        startPreview(record ? Derived::buildEngine(*static_cast<const Params*>(record)) : nullptr);
    }
    void applyLast() override {
        auto engine = Derived::buildEngine(staticRecord());
        // The run reports its progress: the view redraws the preview and Esc can stop it.
        if (engine) engine->progressShown = 1;
        startPreview(std::move(engine));
    }
    int32_t macroId() const override { return Derived::kMacroId; }
    int32_t paramSize() override { return Params::kSize; }
    bool loadParams(const uint8_t* blob, int32_t size) override {
        return blob && size >= 0 &&
               staticRecord().load(std::span<const uint8_t>(blob, static_cast<size_t>(size)));
    }
    bool saveParams(uint8_t* blob, int32_t size) override {
        if (!blob || size != Params::kSize) return false;
        staticRecord().save(std::span<uint8_t>(blob, static_cast<size_t>(size)));
        return true;
    }
    bool runsFromMenu() const override { return true; }
    // Through the window registered for the template, else the current record at once.
    int runModal() override { return runFilterWindow(templateId, *this); }
};
