#pragma once
// An owner-drawn button that shows one 32 x 32 icon centred in it, or nothing without one.

#include <QAbstractButton>
#include <QIcon>

class CMyIcon : public QAbstractButton {
  public:
    explicit CMyIcon(QWidget* parent = nullptr);
    void setFileIcon(const QIcon& icon);
    const QIcon& fileIcon() const { return icon_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QIcon icon_;
};
