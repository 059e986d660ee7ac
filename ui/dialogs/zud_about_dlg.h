#pragma once
// The about box: the program's picture with the version text on it, closed by a click.

#include <QDialog>
#include <QImage>

class CZudAboutDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 100;
    static constexpr int kBitmapId = 102;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 380;

    explicit CZudAboutDlg(QWidget* parent = nullptr);

    // Bitmap 102: our own picture, 500 x 380, 24 bits per pixel.
    static QImage picture();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // A left press anywhere, the version text included, ends the box with 0.
    void mousePressEvent(QMouseEvent* event) override;
    // The box has no buttons: Return and Enter end it as a click does (Esc as any dialog's).
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QImage picture_;
};
