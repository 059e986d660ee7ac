#pragma once
// The linked size fields the scale, canvas and resolution dialogs share: per axis a value (in
// pixels or millimetres) and a percentage of the old size, kept consistent as the user types,
// with an optional keep-aspect link and a unit list. Handlers that write another field set a
// guard so that the written field's own handler does nothing.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class SizeLinkFields {
  public:
    struct Controls {
        QComboBox* unit = nullptr;  // rows "pixels"/"mm" (or "Pixels"/"mm")
        std::array<QLineEdit*, 2> value{};
        std::array<QLineEdit*, 2> percent{};
        std::array<QLabel*, 2> current{};  // the old size in the current unit
        QCheckBox* keepAspect = nullptr;   // none in the canvas dialog
    };

    // addToPercent: the canvas and resolution dialogs take a typed percentage + 0.0001.
    // changed runs after every change of the new size (the estimates follow it).
    SizeLinkFields(const Controls& controls, double addToPercent, std::function<void()> changed);

    // Every field from the old size, the unit (0 pixels, 1 millimetres), resolution and link.
    void init(int32_t oldWidth, int32_t oldHeight, int32_t unit, int32_t dpi, bool keepAspect);
    // A new resolution: with fixedFileSize the pixels stay and the millimetres follow, else the
    // millimetres stay and the pixels of a millimetre unit follow.
    void setResolution(int32_t dpi, bool fixedFileSize);

    // The size as confirmed: millimetres converted, both axes held within 1..15000 (a linked
    // axis could leave that range).
    std::array<int32_t, 2> confirmedPixels() const;
    int32_t unit() const { return unit_; }
    bool keepAspect() const { return keep_; }
    int32_t newPixels(int axis) const { return px_[axis]; }

  private:
    void onValue(int axis);
    void onPercent(int axis);
    void onKeepAspect(bool on);
    void onUnit(int row);
    void writeValue(int axis);
    void writePercentOf(int axis);
    void writeCurrent();
    void setText(QLineEdit* edit, const QString& text);

    Controls c_;
    double addToPercent_;
    std::function<void()> changed_;
    std::array<int32_t, 2> old_{640, 480};
    std::array<int32_t, 2> px_{640, 480};
    std::array<float, 2> mm_{};
    int32_t unit_ = 0;
    int32_t dpi_ = 72;
    bool keep_ = false;
    bool guard_ = false;
};
