#pragma once
// The colour-choice dialog as its callers use it: set a colour, run it, read the colour back.
// This form shows the platform's colour dialog (8-bit channels widened by 257) until the
// program's own picker-and-samples dialog takes its place under the same name.

#include <cstdint>

class QWidget;

struct RGB64_t {
    uint16_t red = 0, green = 0, blue = 0, alpha = 0xFFFF;
};

class CColorChoice {
  public:
    static constexpr int32_t kTemplateId = 618;

    explicit CColorChoice(QWidget* parent = nullptr);
    ~CColorChoice();

    // redGreen: red in the low half, green in the high half.
    void setColor(uint32_t redGreen, uint32_t blue);
    // 1 (OK) when the user confirmed, else 2.
    int DoModal();
    RGB64_t getColor() const { return colour_; }

  private:
    QWidget* parent_;
    RGB64_t colour_;
};
