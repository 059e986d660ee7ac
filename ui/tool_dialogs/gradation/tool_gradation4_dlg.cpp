/*
 * Edits a gradation whose stops stand for the four corners of a square, in the order top-left,
 * top-right, bottom-left, bottom-right. The constructor lays out the controls from one table of
 * arrangements, which arrange() later reads to permute stops_. Choosing a model stores its index
 * in the shared record and runs applyModel(), which carries the record into the gradation and the
 * preview. Both paths sync the stops before they render.
 */
#include "ui/tool_dialogs/gradation/tool_gradation4_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "ui/dialogs/dialog_item.h"

namespace {

// The position in this list is the subType stored in the record, so reordering the names would
// change what saved values mean.
const char* const kFourColourModels[6] = {"RGB", "HSV1", "HSV2", "HLS1", "HLS2", "ﾉｲｽﾞ"};

// from runs from destination to source. With the default colours red, yellow, blue, white,
// kIdTurnLeft {1, 3, 0, 2} gives yellow, white, red, blue: a quarter turn anticlockwise.
struct Arrangement {
    int id;
    int icon;
    // For each corner, the corner whose stop it takes.
    std::array<int, 4> from;
};
// Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
constexpr Arrangement kArrangements[] = {
    {ToolGradation4Dlg::kIdFlipVertical, 286, {2, 3, 0, 1}},
    {ToolGradation4Dlg::kIdFlipHorizontal, 287, {1, 0, 3, 2}},
    {ToolGradation4Dlg::kIdTurnLeft, 293, {1, 3, 0, 2}},
    {ToolGradation4Dlg::kIdTurnRight, 294, {2, 0, 3, 1}},
    {ToolGradation4Dlg::kIdDiagonals, 288, {3, 2, 1, 0}},
    {ToolGradation4Dlg::kIdSwapTop, 289, {1, 0, 2, 3}},
    {ToolGradation4Dlg::kIdSwapLeft, 291, {2, 1, 0, 3}},
    {ToolGradation4Dlg::kIdSwapRight, 292, {0, 3, 2, 1}},
    {ToolGradation4Dlg::kIdSwapBottom, 290, {0, 1, 3, 2}},
};

}  // namespace

ToolGradation4Dlg::ToolGradation4Dlg(QWidget* parent)
    : GradationDialog(kTemplateId, JQ::GradationPalette::Family::fourColour, parent) {
    setWindowTitle(QString::fromUtf8("4色ｸﾞﾗﾃﾞｰｼｮﾝ"));
    const QRect previewPlace(40, 40, 212, 212);
    placeCommon(previewPlace, QRect(296, 12, 128, 162), QPoint(296, 290), 34);
    const QRect square = item(kIdPreview)->geometry();
    struct Corner {
        int id;
        QPoint at;
    };
    // A place 27 pixels wide that starts 32 pixels before the square ends 5 pixels short of it.
    for (const Corner& c : {Corner{kIdTopLeft, {square.left() - 32, square.top() - 32}},
                            Corner{kIdTopRight, {square.right() + 5, square.top() - 32}},
                            Corner{kIdBottomLeft, {square.left() - 32, square.bottom() + 5}},
                            Corner{kIdBottomRight, {square.right() + 5, square.bottom() + 5}}}) {
        auto* place = new QWidget(this);
        setDialogItemId(*place, c.id);
        place->setGeometry(c.at.x(), c.at.y(), 27, 27);
        place->setAttribute(Qt::WA_TransparentForMouseEvents);
        place->hide();
    }
    const QRect view = item(kIdPaletteView)->geometry();
    const int row = view.bottom() + 6;
    const QPoint centre = square.center();
    for (const Arrangement& a : kArrangements) {
        QRect place;
        // The loop variable refers into the array, so subtracting its start gives the index. The
        // first five entries form the row under the palette, 22 pixels wide at steps of 23; moving
        // an entry across that limit would change its placement.
        const int index = static_cast<int>(&a - kArrangements);
        if (index < 5) {
            place = QRect(view.left() + 23 * index, row, 22, 22);
        } else if (a.id == kIdSwapTop) {
            // Each of the four exchange buttons sits at the middle of the side whose corners it
            // swaps. Starting 26 pixels above with a height of 24 leaves a gap of 2.
            place = QRect(centre.x() - 12, square.top() - 26, 24, 24);
        } else if (a.id == kIdSwapLeft) {
            place = QRect(square.left() - 26, centre.y() - 12, 24, 24);
        } else if (a.id == kIdSwapRight) {
            place = QRect(square.right() + 3, centre.y() - 12, 24, 24);
        } else {
            place = QRect(centre.x() - 12, square.bottom() + 3, 24, 24);
        }
        const int id = a.id;
        connect(iconButton(id, a.icon, place), &QPushButton::clicked, this,
                [this, id] { arrange(id); });
    }
    connect(iconButton(kIdRegister, 298, QRect(view.left() + 126, row, 22, 22), "登録する"),
            &QPushButton::clicked, this, [this] { registerParam(); });
    auto* label = new QLabel(QString::fromUtf8("ｶﾗｰﾓﾃﾞﾙ"), this);
    setDialogItemId(*label, kIdModelLabel);
    label->setGeometry(view.left(), row + 34, 70, 20);
    auto* combo = new QComboBox(this);
    setDialogItemId(*combo, kIdModel);
    combo->setGeometry(view.left() + 70, row + 32, 90, 24);
    for (const char* model : kFourColourModels) combo->addItem(QString::fromUtf8(model));
    // activated fires for the user's choice but not for setCurrentIndex(), so applyModel() can set
    // the box without calling itself again.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        family_.palette.current.subType = index;
        applyModel();
    });
    // "初期設定" does nothing in this dialog.
}

// Listed in corner order, with 65535 as the full strength of a channel.
std::vector<JQ::GradationStop> ToolGradation4Dlg::defaultStops() const {
    return {makeStop(65535, 0, 0), makeStop(65535, 65535, 0), makeStop(0, 0, 65535),
            makeStop(65535, 65535, 65535)};
}

bool ToolGradation4Dlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    openCommon();
    applyModel();
    return true;
}

void ToolGradation4Dlg::applyModel() {
    scrollPalette(firstPaletteRow());
    JQ::GradationParam& current = family_.palette.current;
    // The record is shared between openings, so its subType is brought into 0..5 before it selects
    // a list entry and a kind.
    current.subType = std::clamp(current.subType, 0, 5);
    static_cast<QComboBox*>(item(kIdModel))->setCurrentIndex(current.subType);
    syncStops();
    gradation_.kind = JQ::gradationKind(0, current.subType);
    gradation_.param1 = current.param1;
    gradation_.param2 = current.param2;
    syncStops();
    renderPreview();
    showPreview();
}

void ToolGradation4Dlg::arrange(int buttonId) {
    for (const Arrangement& a : kArrangements) {
        if (a.id != buttonId) continue;
        // A palette set may hold fewer than four stops: a button that names a missing one
        // does nothing.
        const auto count = static_cast<int>(stops_.size());
        // All moves are checked before one is made, so an arrangement happens whole or not at all.
        // With three stops kIdSwapTop still works, while kIdSwapBottom needs corner 3 and returns.
        for (int corner = 0; corner < 4; ++corner) {
            const int from = a.from[static_cast<size_t>(corner)];
            if (from != corner && (corner >= count || from >= count)) return;
        }
        // Sources are read from a copy; in place, a flip would overwrite corner 0 with corner 2
        // and then copy that same stop back.
        const std::vector<JQ::GradationStop> before = stops_;
        for (int corner = 0; corner < 4; ++corner)
            if (a.from[static_cast<size_t>(corner)] != corner)
                stops_[static_cast<size_t>(corner)] =
                    before[static_cast<size_t>(a.from[static_cast<size_t>(corner)])];
        syncStops();
        renderPreview();
        showPreview();
        return;
    }
}
