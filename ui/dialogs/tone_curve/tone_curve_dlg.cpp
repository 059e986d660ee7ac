#include "ui/dialogs/tone_curve/tone_curve_dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "base/files/regular_file.h"
#include "engine/color/models/color_model.h"
#include "ui/controls/gamma_curve_wnd.h"
#include "ui/controls/slider_custom_color.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/dialog_item.h"

namespace {

enum ToneCurveControl : int {
    tcLoad = 1570,
    tcSave = 1571,
    tcSmooth = 1572,
    tcAutomatic = 1573,
    tcReset = 1574,
    tcInputBlack = 1575,
    tcGamma = 1576,
    tcInputWhite = 1577,
    tcOutputBlack = 1578,
    tcInputPosition = 1579,
    tcOutputPosition = 1580,
    tcOutputWhite = 1581,
    tcCurveWindow = 1582,
    tcPointsMode = 1583,
    tcFreehandMode = 1584,
    tcLevelsMode = 1585,
    tcCurveMode = 1586,
    tcCurveCombo = 1587,
    tcPreview = 1588,
    tcInputSlider = 1589,
    tcOutputSlider = 1590,
    tcGammaLabel = 1591,
    tcModelCombo = 2948,
};

constexpr int kTcCurvePixels = 131;
constexpr int kTcSliderLength = 140;
constexpr int kTcSliderBreadth = 20;
const char* const kTcFileFilter = "トーンカーブ(*.YTC)";
const char* const kTcFileSuffix = "YTC";
const int32_t kTcModels[] = {toneModelRGB, toneModelGrey, toneModelCMYK};

ToneCurveFileAsker& tcFileAsker() {
    static ToneCurveFileAsker asker;
    return asker;
}

QString tcAskWithDialog(QWidget* owner, bool save) {
    QFileDialog dialog(owner, save ? QString() : QStringLiteral("読込"), QString(),
                       QString::fromUtf8(kTcFileFilter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kTcFileSuffix));
    // Files written elsewhere may carry ".ytc": the pattern matches either case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// The icons of the curve window's two modes: a curve through points, and a pencil line.
QIcon tcModeIcon(bool freehand) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    if (freehand) {
        painter.drawLine(2, 12, 5, 6);
        painter.drawLine(5, 6, 8, 9);
        painter.drawLine(8, 9, 12, 2);
    } else {
        painter.drawLine(1, 12, 12, 1);
        for (QPoint p : {QPoint(1, 12), QPoint(6, 7), QPoint(12, 1)})
            painter.drawRect(p.x() - 1, p.y() - 1, 2, 2);
    }
    return QIcon(pixmap);
}

QLabel* tcLabel(QWidget* parent, const char* text, QRect at, int id = 0) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setGeometry(at);
    if (id > 0) setDialogItemId(*label, id);
    return label;
}

QString tcGammaText(int32_t gamma) {
    char text[16];
    std::snprintf(text, sizeof text, "%lu.%02u", static_cast<unsigned long>(gamma / 100),
                  static_cast<unsigned>(gamma % 100));
    return QString::fromLatin1(text);
}

// Digits, a point, two digits; -1 for any other text.
int32_t tcParseGamma(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? t : t.left(point);
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty()) return -1;
    if (fraction.size() > 2) return -1;
    while (fraction.size() < 2) fraction += QLatin1Char('0');
    bool okWhole = true, okFraction = true;
    const int w = whole.isEmpty() ? 0 : whole.toInt(&okWhole);
    const int f = fraction.toInt(&okFraction);
    if (!okWhole || !okFraction || w < 0 || w > 1000 || f < 0) return -1;
    return w * 100 + f;
}

}  // namespace

void setToneCurveFileAsker(ToneCurveFileAsker asker) {
    tcFileAsker() = std::move(asker);
}

ToneCurveDlg::ToneCurveDlg(UZudToneCurveDlg& command, QWidget* parent)
    : CZudDialog(CFilterDialog::kToneCurveTemplate, parent),
      command_(command),
      lastApplied_(static_cast<size_t>(ToneCurveState::kCurveCount) * 256, -1),
      previewTimer_([this] { onPreviewTimer(); }) {
    // The command owns the template's block; the window keeps only its position.
    remember = 0;
    setWindowTitle(QStringLiteral("ﾄｰﾝｶｰﾌﾞ/ﾚﾍﾞﾙ補正"));
    buildControls();
}

ToneCurveDlg::~ToneCurveDlg() = default;

void ToneCurveDlg::buildControls() {
    setFixedSize(400, 226);
    curve_ = new GammaCurveWnd(this, tcCurveWindow);
    setDialogItemId(*curve_, tcCurveWindow);
    curve_->setGeometry(8, 8, kTcCurvePixels, kTcCurvePixels);
    inputSlider_ = new FCustomSimpleSlider(this, tcInputSlider, false);
    setDialogItemId(*inputSlider_, tcInputSlider);
    inputSlider_->setGeometry(3, 8 + kTcCurvePixels + 2, kTcSliderLength, kTcSliderBreadth);
    inputSlider_->thumbCount = 3;
    inputSlider_->keepOrdered = 1;
    outputSlider_ = new FCustomColorSlider(this, tcOutputSlider, true);
    setDialogItemId(*outputSlider_, tcOutputSlider);
    outputSlider_->setGeometry(8 + kTcCurvePixels + 2, 3, kTcSliderBreadth, kTcSliderLength);
    outputSlider_->thumbCount = 2;
    outputSlider_->keepOrdered = 1;

    const int x = 172;
    levelsRadio_ = new QRadioButton(QStringLiteral("ﾚﾍﾞﾙ補正"), this);
    levelsRadio_->setGeometry(x, 6, 80, 18);
    setDialogItemId(*levelsRadio_, tcLevelsMode);
    curveRadio_ = new QRadioButton(QStringLiteral("ﾄｰﾝｶｰﾌﾞ"), this);
    curveRadio_->setGeometry(x + 82, 6, 70, 18);
    setDialogItemId(*curveRadio_, tcCurveMode);
    auto* modes = new QButtonGroup(this);
    modes->addButton(levelsRadio_);
    modes->addButton(curveRadio_);
    pointsButton_ = new QToolButton(this);
    freehandButton_ = new QToolButton(this);
    auto* curveModes = new QButtonGroup(this);
    int iconX = x + 156;
    for (auto [button, id, freehand] : {std::tuple{pointsButton_, tcPointsMode, false},
                                        {freehandButton_, tcFreehandMode, true}}) {
        button->setCheckable(true);
        button->setIcon(tcModeIcon(freehand));
        button->setGeometry(iconX, 6, 18, 18);
        setDialogItemId(*button, id);
        curveModes->addButton(button);
        iconX += 20;
    }

    tcLabel(this, "色ﾓｰﾄﾞ(&M):", QRect(x, 30, 76, 18));
    modelCombo_ = new QComboBox(this);
    modelCombo_->setGeometry(x + 78, 28, 100, 22);
    setDialogItemId(*modelCombo_, tcModelCombo);
    tcLabel(this, "ﾁｬﾝﾈﾙ(&C):", QRect(x, 54, 76, 18));
    curveCombo_ = new QComboBox(this);
    curveCombo_->setGeometry(x + 78, 52, 100, 22);
    setDialogItemId(*curveCombo_, tcCurveCombo);

    tcLabel(this, "ｶﾞﾝﾏ値(&G):", QRect(x, 80, 76, 18), tcGammaLabel);
    gammaEdit_ = new QLineEdit(this);
    gammaEdit_->setMaxLength(4);
    gammaEdit_->setGeometry(x + 78, 78, 44, 20);
    setDialogItemId(*gammaEdit_, tcGamma);
    QLabel* inputCaption = tcLabel(this, "入力ﾚﾍﾞﾙ(&I):", QRect(x, 104, 76, 18));
    QLabel* outputCaption = tcLabel(this, "出力ﾚﾍﾞﾙ(&O):", QRect(x, 128, 76, 18));
    const std::array<int, 4> levelIds{tcInputBlack, tcInputWhite, tcOutputBlack, tcOutputWhite};
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setMaxLength(3);
        edit->setGeometry(x + 78 + (i % 2) * 48, 102 + (i / 2) * 24, 44, 20);
        setDialogItemId(*edit, levelIds[i]);
        const int id = levelIds[i];
        connect(edit, &QLineEdit::textEdited, this, [this, id] { onLevelEdited(id); });
        levelEdits_[i] = edit;
    }
    // Each level caption leads to its row's first edit (the edits come after both captions).
    inputCaption->setBuddy(levelEdits_[0]);
    outputCaption->setBuddy(levelEdits_[2]);
    for (int i = 0; i < 2; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setGeometry(levelEdits_[i * 2]->geometry());
        setDialogItemId(*edit, i == 0 ? tcInputPosition : tcOutputPosition);
        edit->hide();
        positionEdits_[i] = edit;
    }

    auto button = [this](const char* text, int id, QRect at) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setGeometry(at);
        setDialogItemId(*b, id);
        b->setAutoDefault(false);
        return b;
    };
    smoothButton_ = button("ｽﾑｰｽﾞ", tcSmooth, QRect(8, 200, 60, 22));
    QPushButton* automatic = button("自動補正", tcAutomatic, QRect(72, 200, 66, 22));
    QPushButton* load = button("読込(&L)...", tcLoad, QRect(x, 154, 72, 22));
    QPushButton* save = button("保存(&S)...", tcSave, QRect(x + 76, 154, 72, 22));
    QPushButton* reset = button("初期設定", tcReset, QRect(x + 152, 154, 70, 22));
    previewBox_ = new QCheckBox(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ(&P)"), this);
    previewBox_->setGeometry(x, 180, 100, 18);
    setDialogItemId(*previewBox_, tcPreview);
    QPushButton* okButton = button("OK", 1, QRect(x + 76, 200, 72, 22));
    okButton->setDefault(true);
    QPushButton* cancel = button("ｷｬﾝｾﾙ", 2, QRect(x + 152, 200, 70, 22));

    connect(okButton, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(smoothButton_, &QPushButton::clicked, this, [this] {
        curve_->smooth();
        schedulePreview();
    });
    connect(automatic, &QPushButton::clicked, this, [this] { onAutomatic(); });
    connect(load, &QPushButton::clicked, this, [this] { onLoad(); });
    connect(save, &QPushButton::clicked, this, [this] { onSave(); });
    connect(reset, &QPushButton::clicked, this, [this] { onReset(); });
    connect(previewBox_, &QCheckBox::toggled, this, [this](bool on) {
        if (!updating_) onPreviewToggled(on);
    });
    connect(levelsRadio_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !updating_) setEditMode(toneEditLevels);
    });
    connect(curveRadio_, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !updating_) setEditMode(lastCurveMode_);
    });
    connect(pointsButton_, &QToolButton::toggled, this, [this](bool on) {
        if (on && !updating_) setEditMode(toneEditPoints);
    });
    connect(freehandButton_, &QToolButton::toggled, this, [this](bool on) {
        if (on && !updating_) setEditMode(toneEditFreehand);
    });
    connect(gammaEdit_, &QLineEdit::editingFinished, this, [this] { onGammaFinished(); });
    connect(modelCombo_, &QComboBox::activated, this, [this](int index) { onModelChosen(index); });
    connect(curveCombo_, &QComboBox::activated, this, [this](int index) { onCurveChosen(index); });
}

bool ToneCurveDlg::OnInitDialog() {
    CZudDialog::OnInitDialog();
    if (state().colorModel == toneModelNone) {
        const int32_t model = command_.targetColorModel();
        state().colorModel = ToneCurveState::curveIndexOf(model, -1) >= 0 ? model : toneModelRGB;
    }
    refreshHistograms();
    refreshAll();
    schedulePreview();
    return true;
}

void ToneCurveDlg::refreshHistograms() {
    for (auto& histogram : command_.histograms) histogram.fill(0);
    command_.getHistograms(state().colorModel);
    std::vector<uint32_t> flat;
    flat.reserve(static_cast<size_t>(ToneCurveState::kCurveCount) * 256);
    for (const auto& histogram : command_.histograms)
        flat.insert(flat.end(), histogram.begin(), histogram.end());
    curve_->setTables(flat);
}

void ToneCurveDlg::refreshAll() {
    updating_ = true;
    fillModelCombo();
    fillCurveCombo();
    loadCurveIntoWindow();
    previewBox_->setChecked(state().previewOn != 0);
    updating_ = false;
    showEditMode();
}

void ToneCurveDlg::fillModelCombo() {
    modelCombo_->clear();
    for (int32_t model : kTcModels) {
        modelCombo_->addItem(QString::fromUtf8(JQ::colorModelName(model)), model);
        if (model == state().colorModel) modelCombo_->setCurrentIndex(modelCombo_->count() - 1);
    }
}

void ToneCurveDlg::fillCurveCombo() {
    const int32_t model = state().effectiveModel();
    curveCombo_->clear();
    curveCombo_->addItem(QString::fromUtf8(JQ::colorModelName(model)));
    for (int c = 0; c < ToneCurveState::channelsOf(model); ++c)
        curveCombo_->addItem(QString::fromUtf8(JQ::channelName(model, c, true)));
    const int selection = state().curveIndex - ToneCurveState::firstChannelOf(model);
    if (selection < 0 || selection >= curveCombo_->count()) {
        curveCombo_->setCurrentIndex(0);
        state().curveIndex = ToneCurveState::firstChannelOf(model);
    } else {
        curveCombo_->setCurrentIndex(selection);
    }
}

void ToneCurveDlg::loadCurveIntoWindow() {
    curve_->reset();
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c) {
        const ToneCurveLevels& l = state().levels[c];
        curve_->setChannel(c, 0);
        curve_->setLevels(l.gamma, l.inputBlack, l.inputWhite, l.outputBlack, l.outputWhite, 0);
    }
    std::vector<int32_t> tables;
    std::vector<CurvePoint> points;
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c) {
        const ToneCurveTable t = state().table8(c);
        tables.insert(tables.end(), t.begin(), t.end());
        for (const ToneCurvePoint& p : state().points[c]) points.push_back({p.x, p.y});
    }
    curve_->setCurvesFromTables(tables, state().pointCount, points);
    curve_->setChannel(state().curveIndex, 1);
}

void ToneCurveDlg::loadLevelsIntoControls() {
    updating_ = true;
    const ToneCurveLevels& l = state().levels[state().curveIndex];
    if (state().editMode == toneEditLevels) {
        gammaEdit_->setText(tcGammaText(l.gamma));
        levelEdits_[0]->setText(QString::number(l.inputBlack));
        levelEdits_[1]->setText(QString::number(l.inputWhite));
        levelEdits_[2]->setText(QString::number(l.outputBlack));
        levelEdits_[3]->setText(QString::number(l.outputWhite));
        inputSlider_->value[0] = l.inputBlack;
        inputSlider_->value[2] = l.inputWhite;
        inputSlider_->value[1] = toneGammaThumbPosition(l.gamma, l.inputBlack, l.inputWhite);
        outputSlider_->value[0] = l.outputBlack;
        outputSlider_->value[1] = l.outputWhite;
    } else {
        gammaEdit_->clear();
        for (QLineEdit* edit : levelEdits_) edit->clear();
        inputSlider_->value[0] = 0;
        inputSlider_->value[1] = 127;
        inputSlider_->value[2] = 255;
        outputSlider_->value[0] = 0;
        outputSlider_->value[1] = 255;
    }
    inputSlider_->update();
    outputSlider_->update();
    updating_ = false;
}

void ToneCurveDlg::showEditMode() {
    const bool levels = state().editMode == toneEditLevels;
    if (!levels) lastCurveMode_ = state().editMode;
    updating_ = true;
    levelsRadio_->setChecked(levels);
    curveRadio_->setChecked(!levels);
    pointsButton_->setChecked(state().editMode == toneEditPoints);
    freehandButton_->setChecked(state().editMode == toneEditFreehand);
    pointsButton_->setEnabled(!levels);
    freehandButton_->setEnabled(!levels);
    updating_ = false;
    gammaEdit_->setEnabled(levels);
    for (QLineEdit* edit : levelEdits_) edit->setEnabled(levels);
    for (QLineEdit* edit : positionEdits_) edit->setVisible(!levels);
    for (int i = 0; i < 2; ++i) levelEdits_[i * 2]->setVisible(levels);
    inputSlider_->setEnabled(levels);
    outputSlider_->setEnabled(levels);
    smoothButton_->setEnabled(!levels);
    curve_->setEditMode(state().editMode);
    if (levels) {
        const ToneCurveLevels& l = state().levels[state().curveIndex];
        curve_->setLevels(l.gamma, l.inputBlack, l.inputWhite, l.outputBlack, l.outputWhite, 1);
    }
    loadLevelsIntoControls();
}

void ToneCurveDlg::setEditMode(int32_t mode) {
    if (mode == state().editMode) return;
    state().editMode = mode;
    showEditMode();
    schedulePreview();
}

void ToneCurveDlg::levelsChanged() {
    const ToneCurveLevels& l = state().levels[state().curveIndex];
    curve_->setLevels(l.gamma, l.inputBlack, l.inputWhite, l.outputBlack, l.outputWhite, 1);
    schedulePreview();
}

void ToneCurveDlg::onLevelEdited(int id) {
    if (updating_ || state().editMode != toneEditLevels) return;
    ToneCurveLevels& l = state().levels[state().curveIndex];
    QLineEdit* edit = qobject_cast<QLineEdit*>(dialogItem(*this, id));
    if (!edit) return;
    bool ok = false;
    const int typed = edit->text().trimmed().toInt(&ok);
    if (!ok) return;
    switch (id) {
        case tcInputBlack:
            l.inputBlack = std::clamp(typed, 0, l.inputWhite);
            inputSlider_->value[0] = l.inputBlack;
            break;
        case tcInputWhite:
            l.inputWhite = std::clamp(typed, l.inputBlack, 255);
            inputSlider_->value[2] = l.inputWhite;
            break;
        case tcOutputBlack:
            l.outputBlack = std::clamp(typed, 0, 255);
            outputSlider_->value[0] = l.outputBlack;
            break;
        case tcOutputWhite:
            l.outputWhite = std::clamp(typed, 0, 255);
            outputSlider_->value[1] = l.outputWhite;
            break;
        default:
            return;
    }
    inputSlider_->value[1] = toneGammaThumbPosition(l.gamma, l.inputBlack, l.inputWhite);
    inputSlider_->update();
    outputSlider_->update();
    levelsChanged();
}

void ToneCurveDlg::onGammaFinished() {
    if (updating_ || state().editMode != toneEditLevels) return;
    ToneCurveLevels& l = state().levels[state().curveIndex];
    int32_t gamma = tcParseGamma(gammaEdit_->text());
    if (gamma < 0) gamma = l.gamma;
    if (gamma < ToneCurveState::kMinGamma || gamma > ToneCurveState::kMaxGamma) {
        char text[160];
        std::snprintf(
            text, sizeof text,
            "%4.2lf と %4.2lf の間の数値でなければなりま\nせん。最も近い数値で置き換えます。", 0.10,
            9.99);
        showDialogMessage(this, QString::fromUtf8(text));
        gamma = std::clamp(gamma, ToneCurveState::kMinGamma, ToneCurveState::kMaxGamma);
    }
    updating_ = true;
    gammaEdit_->setText(tcGammaText(gamma));
    updating_ = false;
    if (gamma == l.gamma) return;
    l.gamma = gamma;
    inputSlider_->value[1] = toneGammaThumbPosition(gamma, l.inputBlack, l.inputWhite);
    inputSlider_->update();
    levelsChanged();
}

void ToneCurveDlg::onInputSlider(const platform::SliderNotify& record) {
    if (state().editMode != toneEditLevels) return;
    ToneCurveLevels& l = state().levels[state().curveIndex];
    const int32_t black = std::clamp(record.value[0], 0, 255);
    const int32_t white = std::clamp(record.value[2], black, 255);
    const ToneCurveLevels before = l;
    if (black != l.inputBlack || white != l.inputWhite) {
        l.inputBlack = black;
        l.inputWhite = white;
        inputSlider_->value[1] = toneGammaThumbPosition(l.gamma, black, white);
    } else if (record.value[1] != toneGammaThumbPosition(l.gamma, black, white)) {
        l.gamma = toneGammaFromThumbs(black, record.value[1], white, l.gamma);
    }
    if (l == before) return;
    updating_ = true;
    gammaEdit_->setText(tcGammaText(l.gamma));
    levelEdits_[0]->setText(QString::number(l.inputBlack));
    levelEdits_[1]->setText(QString::number(l.inputWhite));
    updating_ = false;
    levelsChanged();
}

void ToneCurveDlg::onOutputSlider(const platform::SliderNotify& record) {
    if (state().editMode != toneEditLevels) return;
    ToneCurveLevels& l = state().levels[state().curveIndex];
    const int32_t black = std::clamp(record.value[0], 0, 255);
    const int32_t white = std::clamp(record.value[1], 0, 255);
    if (black == l.outputBlack && white == l.outputWhite) return;
    l.outputBlack = black;
    l.outputWhite = white;
    updating_ = true;
    levelEdits_[2]->setText(QString::number(black));
    levelEdits_[3]->setText(QString::number(white));
    updating_ = false;
    levelsChanged();
}

void ToneCurveDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    if (hdr.kind == platform::NotifyKind::GammaCurve) {
        const auto& record = platform::notifyRecord<platform::GammaCurveNotify>(hdr);
        if (hdr.code == GammaCurveWnd::kChangedCode) {
            schedulePreview();
        } else if (hdr.code == GammaCurveWnd::kHoverCode && record.max > 0) {
            const int in = std::clamp(record.x * 255 / record.max, 0, 255);
            const int out = std::clamp(record.y * 255 / record.max, 0, 255);
            positionEdits_[0]->setText(QString::number(in));
            positionEdits_[1]->setText(QString::number(out));
        }
        return;
    }
    if (hdr.kind != platform::NotifyKind::Slider) return;
    const auto& record = platform::notifyRecord<platform::SliderNotify>(hdr);
    if (hdr.code == FCustomSimpleSlider::kPaintRamp) {
        // The output slider's track: a grey ramp from black at its minimum.
        auto* painter = static_cast<QPainter*>(record.extra);
        const QRect r = record.extraRect;
        if (!painter || r.isEmpty()) return;
        QLinearGradient ramp(r.bottomLeft(), r.topLeft());
        ramp.setColorAt(0, Qt::black);
        ramp.setColorAt(1, Qt::white);
        painter->fillRect(r, ramp);
        return;
    }
    if (updating_) return;
    if (id == tcInputSlider) onInputSlider(record);
    if (id == tcOutputSlider) onOutputSlider(record);
}

void ToneCurveDlg::onModelChosen(int index) {
    const int32_t model = modelCombo_->itemData(index).toInt();
    if (ToneCurveState::curveIndexOf(model, -1) < 0) return;
    state().colorModel = model;
    state().curveIndex = ToneCurveState::firstChannelOf(model);
    updating_ = true;
    fillCurveCombo();
    updating_ = false;
    refreshHistograms();
    curve_->setChannel(state().curveIndex, 1);
    showEditMode();
    schedulePreview();
}

void ToneCurveDlg::onCurveChosen(int index) {
    const int32_t model = state().effectiveModel();
    if (index < 0 || index > ToneCurveState::channelsOf(model)) return;
    state().curveIndex = ToneCurveState::firstChannelOf(model) + index;
    curve_->setChannel(state().curveIndex, 1);
    showEditMode();
}

void ToneCurveDlg::onPreviewToggled(bool on) {
    state().previewOn = on ? 1 : 0;
    if (on) {
        if (!applied_) schedulePreview();
    } else if (applied_) {
        restorePending_ = true;
        schedulePreview();
    }
}

void ToneCurveDlg::onAutomatic() {
    const int index = state().curveIndex;
    state().autoInputLevels(index, command_.histograms[static_cast<size_t>(index)]);
    if (state().editMode == toneEditLevels) loadLevelsIntoControls();
    levelsChanged();
}

void ToneCurveDlg::onReset() {
    const bool wasOn = state().previewOn != 0;
    state().resetState(true);
    curve_->reset();
    refreshAll();
    // The defaults switch the preview off: a preview on the picture is then taken back.
    if (wasOn && applied_) restorePending_ = true;
    schedulePreview();
}

void ToneCurveDlg::schedulePreview() {
    dirty_ = true;
    if (state().previewOn || restorePending_) {
        previewTimer_.start(kPreviewDelayMs);
        previewAtSchedule_ = state().previewOn != 0;
    }
}

void ToneCurveDlg::rebuildTables() {
    std::vector<int32_t> tables(static_cast<size_t>(ToneCurveState::kCurveCount) * 256);
    std::array<int32_t, ToneCurveState::kCurveCount> counts{};
    std::vector<CurvePoint> points(static_cast<size_t>(ToneCurveState::kCurveCount) *
                                   ToneCurveState::kMaxPoints);
    curve_->makeTables(tables, counts, points);
    for (int c = 0; c < ToneCurveState::kCurveCount; ++c) {
        std::copy_n(tables.begin() + c * 256, 256, state().tables[c].begin());
        state().pointCount[c] = std::clamp(counts[c], 0, ToneCurveState::kMaxPoints);
        for (int p = 0; p < ToneCurveState::kMaxPoints; ++p) {
            const CurvePoint& point =
                points[static_cast<size_t>(c * ToneCurveState::kMaxPoints + p)];
            state().points[c][p] = {point.x, point.y};
        }
    }
    state().tablesIn8Bit = 0;
    if (state().editMode == toneEditLevels) state().setLevelRamps();
}

void ToneCurveDlg::onPreviewTimer() {
    previewTimer_.stop();
    rebuildTables();
    bool same = true;
    for (int c = 0; c < ToneCurveState::kCurveCount && same; ++c)
        same = std::equal(state().tables[c].begin(), state().tables[c].end(),
                          lastApplied_.begin() + c * 256);
    if (!same || restorePending_)
        applyTables(previewAtSchedule_);
    else
        dirty_ = false;
}

void ToneCurveDlg::applyTables(bool withTables) {
    restorePending_ = false;
    if (!withTables && !applied_) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    command_.apply(withTables ? &state().tables : nullptr);
    QApplication::restoreOverrideCursor();
    if (withTables) {
        for (int c = 0; c < ToneCurveState::kCurveCount; ++c)
            std::copy(state().tables[c].begin(), state().tables[c].end(),
                      lastApplied_.begin() + c * 256);
        applied_ = true;
    } else {
        std::fill(lastApplied_.begin(), lastApplied_.end(), -1);
        applied_ = false;
    }
    refreshHistograms();
    dirty_ = false;
}

void ToneCurveDlg::OnOK() {
    previewTimer_.stop();
    rebuildTables();
    if (dirty_) applyTables(true);
    CZudDialog::OnOK();
}

void ToneCurveDlg::OnCancel() {
    previewTimer_.stop();
    applyTables(false);
    CZudDialog::OnCancel();
}

bool ToneCurveDlg::saveFile(const QString& path) {
    QString name = path;
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + QLatin1String(kTcFileSuffix);
    rebuildTables();
    const std::vector<uint8_t> bytes = state().writeState();
    // Written beside the target and renamed over it, so a failed save leaves the old file whole.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool ToneCurveDlg::loadFile(const QString& path) {
    const auto data = files::readRegularFile(QFile::encodeName(path).toStdString(), kMaxFileBytes);
    if (!data) return false;
    ToneCurveState next = state();
    next.resetState(true, true);
    const ToneCurveState::ReadResult result = next.readState(*data, false, true);
    if (result == ToneCurveState::ReadResult::wrongVersion) {
        showDialogMessage(this,
                          QStringLiteral("ﾌｧｲﾙのﾊﾞｰｼﾞｮﾝが違います。\n読み込みを中止します。"));
        return false;
    }
    // A file cut short keeps what was read, as far as it went.
    state() = next;
    refreshAll();
    schedulePreview();
    return result == ToneCurveState::ReadResult::ok;
}

void ToneCurveDlg::onLoad() {
    const ToneCurveFileAsker& asker = tcFileAsker();
    const QString path = asker ? asker(this, false) : tcAskWithDialog(this, false);
    if (!path.isEmpty()) loadFile(path);
}

void ToneCurveDlg::onSave() {
    const ToneCurveFileAsker& asker = tcFileAsker();
    const QString path = asker ? asker(this, true) : tcAskWithDialog(this, true);
    if (!path.isEmpty() && !saveFile(path))
        showDialogMessage(this, QStringLiteral("ﾌｧｲﾙの保存に失敗しました"));
}

bool runToneCurveDialog(UZudToneCurveDlg& command, QWidget* parent) {
    ToneCurveDlg dialog(command, parent);
    return dialog.DoModal() == CZudDialog::kIdOk;
}
