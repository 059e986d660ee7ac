/*
 * Shows eleven document facts as selectable text, one row each, and copies them between the public
 * fields and the labels. Row i of the table, values_[i] and texts[i] in updateData belong
 * together, so a new fact needs an entry at the same place in all three.
 */
#include "ui/dialogs/doc_prop/dlg_prop_page_statistics.h"

#include <QGridLayout>
#include <QLabel>

#include "ui/dialogs/doc_prop/prop_page_rows.h"

namespace {

struct StatisticsRow {
    int id;
    const char* label;
};
constexpr StatisticsRow kStatisticsRows[] = {
    {1265, "作成日時 :"}, {1266, "更新日時 :"}, {1267, "ｱｸｾｽ日 :"},   {1269, "印刷日時 :"},
    {1270, "更新者 :"},   {1271, "改訂番号 :"}, {1272, "編集時間 :"}, {1273, "画像ｻｲｽﾞ :"},
    {1274, "ﾚｲﾔ数 :"},    {1275, "ｶﾗｰﾓﾃﾞﾙ :"},  {1276, "色数 :"},
};

}  // namespace

Dlg_PropPage_Statistics::Dlg_PropPage_Statistics(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("詳細情報"));
    auto* grid = new QGridLayout(this);
    for (size_t i = 0; i < std::size(kStatisticsRows); ++i) {
        values_[i] = makePropStatic(*this, kStatisticsRows[i].id);
        addPropRow(*grid, QString::fromUtf8(kStatisticsRows[i].label), *values_[i],
                   kStatisticsRows[i].id);
    }
    // The stretch goes to a row past the last one, which takes up the spare height and keeps the
    // facts together at the top.
    grid->setRowStretch(grid->rowCount(), 1);
}

void Dlg_PropPage_Statistics::updateData(bool save) {
    QString* texts[] = {&createTime, &saveTime,  &accessDate, &printTime,  &lastAuthor, &revision,
                        &editTime,   &imageSize, &layerCount, &colorModel, &colors};
    for (size_t i = 0; i < std::size(texts); ++i) {
        if (save)
            *texts[i] = values_[i]->text();
        else
            values_[i]->setText(*texts[i]);
    }
}
