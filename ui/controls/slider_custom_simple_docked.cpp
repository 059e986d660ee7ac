#include "ui/controls/slider_custom_simple_docked.h"

#include "ui/frame/restore_main_focus.h"

#include <QApplication>
#include <QMouseEvent>
#include <utility>

namespace {

std::function<void()>& dockedSliderFocusRestorer() {
    static std::function<void()> restorer = &restoreMainFocus;
    return restorer;
}

void restoreDockedSliderFocus() {
    if (dockedSliderFocusRestorer()) dockedSliderFocusRestorer()();
}

}  // namespace

UZudCustomSimpleSlider::UZudCustomSimpleSlider(QWidget* parent, uint32_t controlId, bool vertical)
    : FCustomSimpleSlider(parent, controlId, vertical) {
    setFocusPolicy(Qt::TabFocus);
}

void UZudCustomSimpleSlider::setMainFocusRestorer(std::function<void()> restorer) {
    dockedSliderFocusRestorer() = std::move(restorer);
}

void UZudCustomSimpleSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QWidget::mouseReleaseEvent(event);
        restoreDockedSliderFocus();
        return;
    }
    FCustomSimpleSlider::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // Only when the frame itself (or this slider, reached by Tab) holds the focus: a release
    // while the user types in another field of the panel leaves the focus there.
    QWidget* focus = QApplication::focusWidget();
    if (focus == window() || focus == this) restoreDockedSliderFocus();
}
