#pragma once
// The two strips the display gamma is matched by, 17 columns each: the grey each level 16 n of
// 256 shows through the gamma (2778), and the 4 x 4 ordered dither of the same share of white
// (2777). On a display of the right gamma the two look alike.

#include <QWidget>
#include <cstdint>

class GammaStrip : public QWidget {
  public:
    static constexpr int kColumns = 17;

    // dither: the pattern strip; otherwise the grey strip of the gamma.
    GammaStrip(QWidget* parent, bool dither);
    void setGamma(float gamma);

    // The grey of column n at the gamma: 255 (v / 255)^(1 / gamma), v = 255 n / 16 rounded.
    static int32_t greyOf(int column, float gamma);
    // Black where the dither threshold at (x mod 4, y mod 4) is at least n.
    static bool ditherBlack(int column, int x, int y);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool dither_;
    float gamma_ = 2.2f;
};
