#pragma once
// A strip of coloured columns side by side: column k of n covers the pixels from k w / n to
// (k + 1) w / n and is filled with the colour the function gives for k (0x00BBGGRR).

#include <QImage>
#include <QWidget>
#include <functional>

class ColourStrip : public QWidget {
  public:
    using ColumnColour = std::function<uint32_t(int column, int columns)>;

    // columns 0: as many columns as the strip has pixels, at most maxColumns. A fixed strip
    // is drawn once into its own picture (its colours never change).
    ColourStrip(QWidget* parent, int columns, int maxColumns, bool fixed, ColumnColour colour);

    int columnCount() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QImage render() const;

    int columns_;
    int maxColumns_;
    bool fixed_;
    ColumnColour colour_;
    QImage cached_;
};
