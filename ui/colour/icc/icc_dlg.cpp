/*
 * Shows the colour profile settings block in controls and writes it back on OK. The profiles found
 * in the folder are listed once in the constructor, and the combo entries refer to them by index
 * from then on. Opening limits the block, selects the stored profiles by description and sets the
 * gamma; OK takes the way back and limits again. The gamma preview acts on the display settings at
 * once, apart from the block.
 */
#include "ui/colour/icc/icc_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "engine/display/display_settings.h"
#include "platform/host/cp932_text.h"
#include "ui/colour/icc/gamma_strips.h"
#include "ui/dialogs/dialog_item.h"

namespace {

QString iccGammaText(float gamma) {
    return QString::asprintf("%.1f", static_cast<double>(gamma));
}

// The order of the items matters: their indexes are stored in the block as the mode or intent.
QComboBox* iccCombo(QWidget* parent, int id, QRect at, std::initializer_list<const char*> items) {
    auto* combo = new QComboBox(parent);
    for (const char* item : items) combo->addItem(QString::fromUtf8(item));
    combo->setGeometry(at);
    setDialogItemId(*combo, id);
    return combo;
}

}  // namespace

CIccDlg::CIccDlg(IccSettingsBlock& block, const std::string& folder, QWidget* parent)
    : CZudDialog(kTemplate, parent),
      block_(block),
      profiles_(listIccProfiles(folder.empty() ? iccColourFolder() : folder)) {
    // profiles_ is filled by now, as buildControls reads it for the lists.
    setWindowTitle(QStringLiteral("ICCﾌﾟﾛﾌｧｲﾙ設定"));
    buildControls();
}

CIccDlg::~CIccDlg() = default;

void CIccDlg::buildControls() {
    setFixedSize(420, 330);
    auto label = [this](const char* text, QRect at) {
        auto* l = new QLabel(QString::fromUtf8(text), this);
        l->setGeometry(at);
    };
    label("ﾓﾆﾀ", QRect(8, 10, 60, 18));
    monitorMode_ = iccCombo(this, idMonitorMode, QRect(70, 8, 90, 22), {"補正なし", "ｶﾞﾝﾏ", "ICC"});
    auto* gammaGroup = new QGroupBox(QStringLiteral("ｶﾞﾝﾏ調整"), this);
    gammaGroup->setGeometry(4, 62, 412, 86);
    ditherStrip_ = new GammaStrip(this, true);
    ditherStrip_->setGeometry(12, 80, 340, 14);
    setDialogItemId(*ditherStrip_, idDitherStrip);
    greyStrip_ = new GammaStrip(this, false);
    greyStrip_->setGeometry(12, 94, 340, 14);
    setDialogItemId(*greyStrip_, idGreyStrip);
    gammaSlider_ = new QSlider(Qt::Horizontal, this);
    // Tenths of gamma, 0.1 to 9.9.
    gammaSlider_->setRange(1, 99);
    gammaSlider_->setGeometry(12, 116, 200, 22);
    setDialogItemId(*gammaSlider_, idGamma);
    gammaEdit_ = new QLineEdit(this);
    // Read-only, so the slider is the user's one way to change the gamma.
    gammaEdit_->setReadOnly(true);
    gammaEdit_->setGeometry(216, 116, 40, 20);
    setDialogItemId(*gammaEdit_, idGammaEdit);
    preview_ = new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this);
    preview_->setGeometry(266, 116, 90, 20);
    setDialogItemId(*preview_, idGammaPreview);

    label("ｽｷｬﾅ", QRect(8, 160, 60, 18));
    scannerMode_ = iccCombo(this, idScannerMode, QRect(70, 158, 90, 22), {"補正なし", "ICC"});
    label("ﾌﾟﾘﾝﾀ", QRect(8, 188, 60, 18));
    printerMode_ = iccCombo(this, idPrinterMode, QRect(70, 186, 90, 22), {"補正なし", "ICC"});
    label("CMYK", QRect(8, 216, 60, 18));
    auto* intentGroup = new QGroupBox(QStringLiteral("変換方法"), this);
    intentGroup->setGeometry(4, 244, 412, 50);
    intent_ = iccCombo(this, idIntent, QRect(12, 264, 160, 22),
                       {"知覚的", "相対色域保持", "彩度", "絶対色域保持"});

    // The order is that of profiles_.lists and of the block's paths and descriptions, since k
    // indexes them all.
    const std::array<std::pair<int, int>, 4> listPlaces{
        {{idMonitorList, 36}, {idScannerList, 158}, {idPrinterList, 186}, {idCmykList, 214}}};
    for (size_t k = 0; k < 4; ++k) {
        auto* list = new QComboBox(this);
        list->setGeometry(k == 0 ? 70 : 166, listPlaces[k].second, k == 0 ? 340 : 244, 22);
        setDialogItemId(*list, listPlaces[k].first);
        // The default entry takes index 0 with data -1, so profile i sits at index i + 1 and
        // carries i as its data.
        list->addItem(QStringLiteral("ﾃﾞﾌｫﾙﾄ"), -1);
        const std::vector<IccListedProfile>& found = profiles_.lists[k];
        for (size_t i = 0; i < found.size(); ++i)
            list->addItem(QString::fromStdString(JQ::utf8FromCp932(found[i].description)),
                          static_cast<int>(i));
        lists_[k] = list;
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(264, 302, 72, 22);
    ok->setDefault(true);
    setDialogItemId(*ok, kIdOk);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setGeometry(340, 302, 72, 22);
    setDialogItemId(*cancel, kIdCancel);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    // Connected after the lists are filled: the first addItem already changes the current index,
    // and updateEnabling needs all four lists to exist.
    for (QComboBox* c : {monitorMode_, scannerMode_, printerMode_, lists_[IccSettingsBlock::cmyk]})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { updateEnabling(); });
    connect(gammaSlider_, &QSlider::valueChanged, this, [this](int v) { onGammaSlider(v); });
    connect(preview_, &QCheckBox::toggled, this, [this](bool on) { onPreview(on); });
}

bool CIccDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    // Limited before the values are used as combo indexes.
    block_.limit();
    monitorMode_->setCurrentIndex(block_.monitorMode);
    scannerMode_->setCurrentIndex(block_.scannerMode);
    printerMode_->setCurrentIndex(block_.printerMode);
    intent_->setCurrentIndex(block_.intent);
    for (size_t k = 0; k < 4; ++k) {
        // The default stays selected if no description matches. An empty stored description
        // matches nothing, and of profiles with equal descriptions the first wins.
        lists_[k]->setCurrentIndex(0);
        const std::vector<IccListedProfile>& found = profiles_.lists[k];
        for (size_t i = 0; i < found.size(); ++i)
            if (!block_.descriptions[k].empty() && found[i].description == block_.descriptions[k]) {
                lists_[k]->setCurrentIndex(static_cast<int>(i) + 1);
                break;
            }
    }
    gamma_ = block_.gamma;
    gammaEdit_->setText(iccGammaText(gamma_));
    {
        // Without the blocker the slider would write its rounded value back: a stored 2.25 gives
        // position 22, and onGammaSlider would make it 2.2.
        const QSignalBlocker quiet(gammaSlider_);
        gammaSlider_->setValue(static_cast<int>(gamma_ * 10.0f));
    }
    greyStrip_->setGamma(gamma_);
    updateEnabling();
    return true;
}

void CIccDlg::updateEnabling() {
    const int monitor = monitorMode_->currentIndex();
    // Monitor mode 1 uses the gamma controls and mode 2 the profile list, so at most one of the
    // two sets is enabled.
    lists_[IccSettingsBlock::monitor]->setEnabled(monitor == 2);
    for (QWidget* w : {static_cast<QWidget*>(gammaSlider_), static_cast<QWidget*>(gammaEdit_),
                       static_cast<QWidget*>(preview_), static_cast<QWidget*>(greyStrip_),
                       static_cast<QWidget*>(ditherStrip_)})
        w->setEnabled(monitor == 1);
    lists_[IccSettingsBlock::scanner]->setEnabled(scannerMode_->currentIndex() == 1);
    lists_[IccSettingsBlock::printer]->setEnabled(printerMode_->currentIndex() == 1);
    // The intent can be chosen only while a CMYK profile other than the default is selected.
    intent_->setEnabled(lists_[IccSettingsBlock::cmyk]->currentIndex() > 0);
}

void CIccDlg::onGammaSlider(int position) {
    gamma_ = static_cast<float>(position) * 0.1f;
    gammaEdit_->setText(iccGammaText(gamma_));
    greyStrip_->setGamma(gamma_);
    // Without the preview a move changes only this window; the display keeps its gamma.
    if (preview_->isChecked()) {
        JQ::setDisplayGamma(gamma_);
        if (refresh_) refresh_();
    }
}

void CIccDlg::onPreview(bool on) {
    if (on) {
        JQ::setDisplayColorMode(1);
        JQ::setDisplayGamma(gamma_);
    } else {
        JQ::setDisplayColorMode(0);
    }
    // Called after mode and gamma are both set, so the redraw sees the new pair; the callback is
    // optional.
    if (refresh_) refresh_();
}

// A list that is disabled by its mode is still stored, so its choice is there when the mode is
// switched back.
void CIccDlg::OnOK() {
    block_.monitorMode = monitorMode_->currentIndex();
    block_.scannerMode = scannerMode_->currentIndex();
    block_.printerMode = printerMode_->currentIndex();
    block_.gamma = gamma_;
    // Qt reports -1 for a combo without a selection.
    block_.intent = std::max(0, intent_->currentIndex());
    for (size_t k = 0; k < 4; ++k) {
        const int index = lists_[k]->currentData().toInt();
        const std::vector<IccListedProfile>& found = profiles_.lists[k];
        // The combo index is tested as well, because missing item data would read as 0 and pass
        // for the first profile.
        if (lists_[k]->currentIndex() > 0 && index >= 0 && size_t(index) < found.size()) {
            // Folder and file are joined as they are, so the folder has to end with its separator.
            block_.paths[k] = profiles_.folder + found[size_t(index)].file;
            block_.descriptions[k] = found[size_t(index)].description;
        } else {
            // Cleared together, so the next opening finds no description and shows the default
            // entry.
            block_.paths[k].clear();
            block_.descriptions[k].clear();
        }
    }
    block_.limit();
    CZudDialog::OnOK();
}

bool CIccDlg::loadParams(const uint8_t* block, int32_t size) {
    // A null pointer or a size other than kSize is refused before the span is made, and the block
    // stays as it was.
    return block && size == IccSettingsBlock::kSize &&
           block_.load(std::span<const uint8_t>(block, static_cast<size_t>(size)));
}

bool CIccDlg::saveParams(uint8_t* block, int32_t size) {
    // The same test comes before writing, so a buffer of another size is left untouched.
    return block && size == IccSettingsBlock::kSize &&
           block_.save(std::span<uint8_t>(block, static_cast<size_t>(size)));
}
