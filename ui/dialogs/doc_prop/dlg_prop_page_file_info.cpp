/*
 * Builds the general page from two tables of ids and labels, and moves its values between public
 * fields and controls. The constructor makes the controls in table order; updateData pairs them by
 * index with its own arrays of field pointers. The tables, the member arrays and the pointer
 * arrays therefore have to change together.
 */
#include "ui/dialogs/doc_prop/dlg_prop_page_file_info.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/controls/control_id.h"
#include "ui/dialogs/doc_prop/my_icon.h"
#include "ui/dialogs/doc_prop/prop_page_rows.h"

namespace {

struct FileInfoRow {
    int id;
    const char* label;
};
// The ids skip 1255, so each row carries its own. Entry i fills values_[i], which updateData ties
// to texts[i]: entry 3, the DOS name, goes with shortName.
constexpr FileInfoRow kFileInfoRows[] = {
    {1252, "種類 :"},     {1253, "場所 :"},     {1254, "ｻｲｽﾞ :"},   {1256, "DOSﾌｧｲﾙ名 :"},
    {1257, "作成日付 :"}, {1258, "更新日付 :"}, {1259, "ｱｸｾｽ日 :"},
};
constexpr FileInfoRow kFileInfoFlags[] = {
    {1260, "読み取り専用(&R)"}, {1261, "隠しﾌｧｲﾙ(&D)"}, {1262, "ｱｰｶｲﾌﾞ(&C)"}, {1263, "ｼｽﾃﾑ(&S)"}};

}  // namespace

Dlg_PropPage_FileInfo::Dlg_PropPage_FileInfo(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("一般"));
    auto* column = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    iconButton_ = new CMyIcon(this);
    iconButton_->setFixedSize(40, 40);
    platform::setControlId(*iconButton_, 1264, QString());
    name_ = makePropStatic(*this, 1251);
    head->addWidget(iconButton_);
    head->addWidget(name_, 1);
    column->addLayout(head);
    auto* grid = new QGridLayout;
    // The grid joins the page's layout before it gets rows, because addPropRow takes the parent of
    // its captions from the grid.
    column->addLayout(grid);
    for (size_t i = 0; i < std::size(kFileInfoRows); ++i) {
        values_[i] = makePropStatic(*this, kFileInfoRows[i].id);
        addPropRow(*grid, QString::fromUtf8(kFileInfoRows[i].label), *values_[i],
                   kFileInfoRows[i].id);
    }
    auto* boxes = new QGridLayout;
    column->addLayout(boxes);
    for (size_t i = 0; i < std::size(kFileInfoFlags); ++i) {
        flags_[i] = new QCheckBox(QString::fromUtf8(kFileInfoFlags[i].label), this);
        platform::setControlId(*flags_[i], kFileInfoFlags[i].id);
        // They show the file's attributes; changing them here would change nothing.
        flags_[i]->setEnabled(false);
        // Two boxes to a row: i = 0 and 1 fill row 0, i = 2 and 3 fill row 1.
        boxes->addWidget(flags_[i], int(i / 2), int(i % 2));
    }
    column->addStretch(1);
}

// The icon goes one way only: saving leaves it as it was.
void Dlg_PropPage_FileInfo::updateData(bool save) {
    QString* texts[] = {&type, &location, &size, &shortName, &created, &modified, &accessed};
    int* flags[] = {&readOnly, &hidden, &archive, &system};
    if (save) {
        fileName = name_->text();
        for (size_t i = 0; i < std::size(texts); ++i) *texts[i] = values_[i]->text();
        // A flag is reduced to 0 or 1 here: 32 loaded into archive ticks the box and comes back as
        // 1.
        for (size_t i = 0; i < std::size(flags); ++i) *flags[i] = flags_[i]->isChecked() ? 1 : 0;
        return;
    }
    name_->setText(fileName);
    for (size_t i = 0; i < std::size(texts); ++i) values_[i]->setText(*texts[i]);
    for (size_t i = 0; i < std::size(flags); ++i) flags_[i]->setChecked(*flags[i] != 0);
    iconButton_->setFileIcon(icon);
}
