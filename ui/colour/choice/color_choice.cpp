/*
 * A modal dialog that edits one colour through two pages sharing the same record, current_.
 * setColor() fills it before DoModal(), OnInitDialog() opens the picker page with it, a chosen
 * sample or a picker notification writes back into it, and getColor() reads it at the end. busy_
 * marks changes the dialog makes to its own controls, so that their signals neither write the
 * colour nor switch the page again.
 */
#include "ui/colour/choice/color_choice.h"

#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <functional>

#include "tools/params/color_value.h"
#include "tools/params/data_color_para_base.h"
#include "ui/dialogs/dialog_item.h"
#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/picker/color_picker_box.h"
#include "ui/panel/program/program_panel.h"

namespace {

// The sample page of the dialog: a chosen sample goes to the dialog, not to the panel.
class ChoiceSampleBox : public CpColorSampleBox {
  public:
    ChoiceSampleBox(JQ::CCommandPanel& model, QWidget* parent, std::function<void()> chosen)
        : CpColorSampleBox(model, parent), chosen_(std::move(chosen)) {}

  protected:
    void sampleChosen() override {
        if (chosen_) chosen_();
    }

  private:
    std::function<void()> chosen_;
};

// The tab pictures (21 x 13), drawn here: a grid of sample squares, a colour wheel's wedges.
QIcon choiceTabIcon(bool picker) {
    QPixmap pixmap(21, 13);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (picker) {
        const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
        for (int i = 0; i < 6; ++i) painter.fillRect(QRect(1 + i * 3, 1, 3, 11), colours[i]);
    } else {
        // The hue steps by 60 from square to square: x = 1, y = 1 gives (1 + 3) * 60 = 240.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                painter.fillRect(QRect(1 + x * 7, 1 + y * 6, 5, 5),
                                 QColor::fromHsv((x + y * 3) * 60, 200, 220));
    }
    return QIcon(pixmap);
}

}  // namespace

CColorChoice::CColorChoice(QWidget* parent, JQ::CCommandPanel* panel)
    : CZudDialog(kTemplate, parent), current_(std::make_unique<JQ::DataColorParaBase>()) {
    setWindowTitle(QStringLiteral("ｶﾗｰ選択"));
    setFont(parent ? parent->font() : font());
    JQ::CCommandPanel& model = panel ? *panel : getCommandPanel();
    tabs_ = new QTabBar(this);
    setDialogItemId(*tabs_, kTabs);
    tabs_->setGeometry(2, 0, 90, 22);
    tabs_->setIconSize(QSize(21, 13));
    tabs_->addTab(choiceTabIcon(false), QString());
    tabs_->addTab(choiceTabIcon(true), QString());
    tabs_->setTabToolTip(0, QStringLiteral("ｶﾗｰｻﾝﾌﾟﾙ"));
    tabs_->setTabToolTip(1, QStringLiteral("ｶﾗｰﾋﾟｯｶｰ"));

    // The callback goes through the member samples_, which is set by the time a sample can be
    // chosen.
    samples_ = new ChoiceSampleBox(model, this, [this] {
        if (busy_) return;
        samples_->applySelected(*current_);
    });
    samples_->setHideTabs(true);
    samples_->move(2, 22);
    picker_ = new CpColorPickerBox(this, true);
    picker_->move(2, 22);

    // The pages place their controls by hand: a page is as large as what it holds.
    const auto extent = [](QWidget* page) {
        // right() and bottom() name the last pixel inside the rectangle, hence the + 1.
        const QRect held = page->childrenRect();
        return QSize(std::max(page->sizeHint().width(), held.right() + 1),
                     std::max(page->sizeHint().height(), held.bottom() + 1));
    };
    const int pageWidth = std::max(extent(samples_).width(), extent(picker_).width());
    const int pageHeight = std::max(extent(samples_).height(), extent(picker_).height());
    samples_->resize(pageWidth, pageHeight);
    picker_->resize(pageWidth, pageHeight);
    // At least 240 wide, so both buttons fit. A page of 300 gives w = 304, OK at 148, Cancel from
    // 224 to 296 and a window 308 wide.
    const int w = std::max(pageWidth + 4, 240);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(w - 156, pageHeight + 28, 72, 22);
    ok->setDefault(true);
    setDialogItemId(*ok, kIdOk);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(w - 80, pageHeight + 28, 72, 22);
    setDialogItemId(*cancel, kIdCancel);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    setFixedSize(w + 4, pageHeight + 56);
    // Connected after the tabs were added, since adding the first tab already changes the current
    // index and showTab() needs both pages.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (!busy_) showTab(index);
    });
}

CColorChoice::~CColorChoice() = default;

void CColorChoice::setColor(uint32_t rg, uint32_t b) {
    JQ::ColorSpec colour;
    // For example, rg = 0x4000FFFF gives red 65535 and green 16384.
    colour.setRGB(int32_t(rg & 0xFFFF), int32_t(rg >> 16), int32_t(b & 0xFFFF));
    current_->setColor1(colour);
}

RGB64_t CColorChoice::getColor() const {
    JQ::ColorSpec colour;
    current_->color1(colour);
    // Clamped before the cast, which would otherwise wrap: -1 would become 65535.
    const auto word = [](int32_t v) { return uint16_t(std::clamp(v, 0, 65535)); };
    RGB64_t out;
    out.r = word(colour.red());
    out.g = word(colour.green());
    out.b = word(colour.blue());
    out.a = 0xFFFF;
    return out;
}

bool CColorChoice::OnInitDialog() {
    CZudDialog::OnInitDialog();
    JQ::ColorSpec colour;
    current_->color1(colour);
    // Keeps the tab change below from calling showTab() early; it is called once at the end with
    // the colour settled.
    busy_ = true;
    picker_->setColor(colour, true);
    // Read back at once, so current_ holds the colour as the picker gives it even if the user
    // changes nothing.
    picker_->applyTo(current_.get());
    tabs_->setCurrentIndex(1);
    busy_ = false;
    showTab(1);
    return true;
}

void CColorChoice::showTab(int index) {
    busy_ = true;
    // The picker is reloaded from current_ on each visit, as a sample may have replaced the colour
    // meanwhile. The sample page gets no such update.
    if (index == 1) {
        JQ::ColorSpec colour;
        current_->color1(colour);
        picker_->setColor(colour, true);
    }
    samples_->setVisible(index == 0);
    picker_->setVisible(index == 1);
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    busy_ = false;
}

void CColorChoice::onNotify(uint32_t id, const platform::NotifyHeader&) {
    if (busy_) return;
    if (id == uint32_t(CpColorPickerBox::kDialogId)) picker_->applyTo(current_.get());
}

std::optional<ColorSpec> chooseColourWithDialog(QWidget* owner, const ColorSpec& current) {
    CColorChoice dialog(owner);
    // Packed as setColor() expects, 16 bits for each part. The answer is built as RGB again, from
    // the words getColor() returns.
    dialog.setColor(uint32_t(current.red & 0xFFFF) | uint32_t(current.green & 0xFFFF) << 16,
                    uint32_t(current.blue & 0xFFFF));
    if (dialog.DoModal() != CZudDialog::kIdOk) return std::nullopt;
    const RGB64_t c = dialog.getColor();
    return ColorSpec::rgb(c.r, c.g, c.b);
}
