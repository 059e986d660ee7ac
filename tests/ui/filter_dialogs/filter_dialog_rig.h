#pragma once
// A filter dialog on a recording command: each apply is logged ("preview F1 F2 ..." with the
// record's fields after the tag, or "takeback"), and the controls are driven as a user would.

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "filters/run/cfilter_dialog.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/filter_dialogs/base/filter_param_dialog.h"

namespace filterdialogtest {

class RecordingCommand : public CFilterDialog {
  public:
    RecordingCommand(int32_t templateId, size_t fields)
        : CFilterDialog(templateId), fields_(fields) {}
    std::vector<std::string> log;
    void apply(const void* record) override {
        if (!record) {
            log.push_back("takeback");
            return;
        }
        const auto* values = static_cast<const int32_t*>(record);
        std::string line = "preview";
        for (size_t i = 1; i < fields_; ++i) line += " " + std::to_string(values[i]);
        log.push_back(line);
    }
    std::vector<std::string> take() { return std::exchange(log, {}); }

  private:
    size_t fields_;
};

inline QLineEdit& editOf(QWidget& dialog, int id) {
    return *qobject_cast<QLineEdit*>(dialogItem(dialog, id));
}
inline FCustomSimpleSlider& sliderOf(QWidget& dialog, int id) {
    return *dynamic_cast<FCustomSimpleSlider*>(dialogItem(dialog, id));
}
inline QAbstractButton& buttonOf(QWidget& dialog, int id) {
    return *qobject_cast<QAbstractButton*>(dialogItem(dialog, id));
}

// Types the text over the edit's whole text, key by key.
inline void typeOver(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

inline void click(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(4, button.height() / 2));
}

inline void sliderMouse(QWidget& w, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

// Where the slider shows the value (the thumb's centre line).
inline QPoint sliderPoint(FCustomSimpleSlider& slider, int32_t value) {
    SliderRect track, band, thumbs[3];
    slider.getRects(track, band, thumbs, SliderRect{0, 0, slider.width(), slider.height()});
    return {slider.positionOf(value, band), (thumbs[0].top + thumbs[0].bottom) / 2};
}

// Grabs the thumb and drags it over the values, releasing at the last.
inline void dragThumb(FCustomSimpleSlider& slider, std::initializer_list<int32_t> values) {
    sliderMouse(slider, QEvent::MouseButtonPress, sliderPoint(slider, slider.value[0]));
    QPoint last;
    for (int32_t v : values) sliderMouse(slider, QEvent::MouseMove, last = sliderPoint(slider, v));
    sliderMouse(slider, QEvent::MouseButtonRelease, last);
}

inline void sliderKey(FCustomSimpleSlider& slider, int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&slider, &event);
    }
}

}  // namespace filterdialogtest
