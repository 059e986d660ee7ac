#pragma once
// The statistics page ("詳細情報"): dates, revision, editing time and the image's facts.

#include <QString>
#include <QWidget>

class QLabel;

class Dlg_PropPage_Statistics : public QWidget {
  public:
    static constexpr int kTemplateId = 213;
    explicit Dlg_PropPage_Statistics(QWidget* parent = nullptr);

    void updateData(bool save);

    QString createTime, saveTime, accessDate, printTime, lastAuthor, revision, editTime, imageSize,
        layerCount, colorModel, colors;

  private:
    QLabel* values_[11];
};
