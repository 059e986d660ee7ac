#pragma once
// The slider of the docked books (layer opacity): the plain slider, except that releasing the
// mouse on it hands the keyboard focus back to the main window, so that keyboard shortcuts keep
// reaching the document view after a drag, wherever the click put the focus in the panel; a text
// field of the panel that still holds it keeps it. A click does not take the focus (the docked
// panel never holds it for long); Tab still reaches the slider.

#include "ui/controls/slider_custom_simple.h"

#include <functional>

class UZudCustomSimpleSlider : public FCustomSimpleSlider {
  public:
    explicit UZudCustomSimpleSlider(QWidget* parent = nullptr, uint32_t controlId = 0,
                                    bool vertical = false);

    // What gives the focus back: restoreMainFocus unless replaced (tests count the calls).
    static void setMainFocusRestorer(std::function<void()> restorer);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    static bool isTextField(const QWidget& widget);
};
