#pragma once
// The start-up picture with the version text: a frameless window that goes away by itself after
// 750 ms or at once on any key or mouse-button press in the program (which it swallows).

#include <QImage>
#include <QWidget>

class QEvent;

class CZudSplashDlg : public QWidget {
  public:
    static constexpr int kSplashMilliseconds = 750;
    static constexpr int kBitmapId = 102;
    // Where "Version 1.0.0" is drawn: (400, 265)-(500, 280).
    static constexpr QRect kVersionRect{400, 265, 100, 15};

    // Start-up passes the command line's show-splash flag.
    static void enable(bool on);
    // Nothing when not enabled or when a splash is already shown.
    static void showSplash(QWidget* parent = nullptr);
    // Called for every event of the program before it is delivered: while a splash is shown,
    // one of the eight presses hides it and is taken (true).
    static bool filterAppMessage(const QEvent& event);
    // The splash shown, or null.
    static CZudSplashDlg* shown();
    // Takes the splash away and repaints the windows under it.
    static void hide();

    // Bitmap 102: our own start-up picture (520 x 300).
    static QImage picture();
    // The version font in tenths of a point on a screen of the given pixels per inch.
    static int versionFontTenths(int pixelsPerInch);

    ~CZudSplashDlg() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    explicit CZudSplashDlg(QWidget* parent);
    bool create();

    QImage picture_;
};
