#include "ui/filter_dialogs/pads/timed_preview.h"

#include <utility>

TimedPreview::TimedPreview(std::function<void()> fire)
    : fire_(std::move(fire)), timer_([this] { onTick(); }) {}

void TimedPreview::schedule(bool quiet) {
    if (quiet || pending()) return;
    timer_.start(kDelayMs);
}

void TimedPreview::flush() {
    if (!pending()) return;
    onTick();
}

void TimedPreview::onTick() {
    // One-shot: the control timer repeats, so it stops before the preview runs.
    timer_.stop();
    if (fire_) fire_();
}
