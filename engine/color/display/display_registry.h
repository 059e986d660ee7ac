#pragma once
// The registry of live view caches, told whenever the look of the screen changes (a display
// setting, the colour-matching grids), and the size of the display tile pool. The registry does
// not own its views; a view is in it from its construction until its destruction.

#include <cstdint>

namespace JQ {

class DisplayView {
  public:
    // The look of the screen changed: drop stored tiles and redraw everything.
    virtual void displayChanged() = 0;

  protected:
    ~DisplayView() = default;
};

// Appends a view (registration order is the order of notification).
void addDisplayView(DisplayView* view);
// Removes the first entry of the view; nothing when it is absent.
void removeDisplayView(DisplayView* view);
// Tells every registered view, in registration order. A view may add or remove views (itself
// included) from its displayChanged(): a view removed before its turn is not told, a view added
// during the walk is first told by the next notification.
void notifyDisplayViews();
// Number of registered views.
int32_t displayViewCount();

// Entries of the display tile pool: 20 until the preferences set it.
int32_t displayCacheSize();
// applyDisplayCacheSize when count differs from the current size.
void setDisplayCacheSize(int32_t count);
// Resizes the pool to count entries (every store loses its tiles) and keeps count.
void applyDisplayCacheSize(int32_t count);

}  // namespace JQ
