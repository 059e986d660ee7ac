#include "ui/controls/slider_custom_simple_docked.h"

#include "ui/frame/restore_main_focus.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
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
    // The click may have put the focus on any widget of the panel that takes it by click (Qt
    // gives it to the slider's nearest such parent): the keys go back to the document view,
    // unless a text field of the panel that the user types in still holds them.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isTextField(*focus) && window()->isAncestorOf(focus)) return;
    restoreDockedSliderFocus();
}

bool UZudCustomSimpleSlider::isTextField(const QWidget& widget) {
    return qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QAbstractSpinBox*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget);
}
