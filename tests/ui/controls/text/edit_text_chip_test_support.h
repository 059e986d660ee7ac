#pragma once
// A text box under test: an environment whose glyphs advance by half the font height for a
// single byte and the whole height for a double-byte code, so every x is known in advance, and
// which records the information messages.

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <string>
#include <vector>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "ui/controls/text/edit_text_chip.h"

namespace chip_test {

class HalfWidthEnv : public JQ::JQGlobal::Env {
  public:
    HalfWidthEnv() : saved_(JQ::JQGlobal::environment()) {
        JQ::JQGlobal::setEnvironment(this);
        CEditTextChip::setLimitMessagePending(true);
        CEditTextChip::forgetMeasures();
    }
    ~HalfWidthEnv() override {
        JQ::JQGlobal::setEnvironment(saved_);
        CEditTextChip::forgetMeasures();
    }
    HalfWidthEnv(const HalfWidthEnv&) = delete;
    HalfWidthEnv& operator=(const HalfWidthEnv&) = delete;

    void showInfo(const char* text) override { shown.emplace_back(text); }
    void createFont(const char*, int32_t height, bool, int32_t) override { height_ = height; }
    void glyphOutline(uint32_t code, TmpPolyPolygon&, float* advance) override {
        *advance = code < 256 ? static_cast<float>(height_ / 2) : static_cast<float>(height_);
    }

    std::vector<std::string> shown;

  private:
    JQ::JQGlobal::Env* saved_;
    int32_t height_ = 0;
};

inline JQ::FStroke::CharStyle styled(uint16_t code) {
    JQ::FStroke::CharStyle c;
    c.code = code;
    return c;
}

// Loads single-byte characters straight into the box, default style, caret at pos.
inline void load(CEditTextChip& box, const std::string& ascii, int pos = 0) {
    box.setText(nullptr);
    for (size_t i = 0; i < ascii.size(); ++i) {
        box.setSelection(static_cast<int>(i), static_cast<int>(i), false);
        box.handleChar(static_cast<uint8_t>(ascii[i]));
    }
    box.setSelection(pos, pos, false);
    box.resetUndo();
}

inline std::string codes(const CEditTextChip& box) {
    std::string s;
    for (const auto& c : box.text()) {
        if (c.code >= 256) s += static_cast<char>(c.code >> 8);
        s += static_cast<char>(c.code & 0xFF);
    }
    return s;
}

// A key press carrying text, as a keyboard layout or the input method delivers it.
inline void type(QWidget& w, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&w, &press);
}

inline QImage grabbed(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace chip_test
