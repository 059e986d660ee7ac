/*
 * Runs a two-page wizard: page 0 picks a primitive and its picture, page 1 adjusts view and light
 * beside a preview. The settings live outside the dialog, behind currentMappingSettings().
 * Sliders, spins and dial drags only set the text of an edit box; editChanged then stores the
 * number, moves the paired control and calls runPreview. The renderer pumps events while it works,
 * so a handler may run in the middle of a pass; setting progressMode to kStop ends that pass, and
 * a timer retries unfinished previews. renderBitmap makes the final picture at document size.
 */
#include "ui/tools3d/tool3d_mapping_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include <vector>

#include "document/bmp_file_load_io.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "tools3d/mapping/mapping_preset.h"
#include "tools3d/mapping/mapping_scene.h"
#include "ui/controls/slider_custom_simple.h"
#include "ui/controls/spin_custom.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/tools3d/tool3d_dialog_parts.h"

namespace {

// Both ends belong to the page. The bottom buttons (3633 to 3636 and 2) lie outside both ranges
// and so stay visible on either page.
constexpr int kPage1First = 3637, kPage1Last = 3651;
constexpr int kPage2First = 3652, kPage2Last = 3786;
// The index is the primitive's number: the list uses it directly and the radio buttons have the
// ids 3637 + index.
constexpr const char* kPrimitiveNames[8] = {"球",     "立方体", "三角錐", "四角錐",
                                            "八面体", "円板",   "板",     "三角板"};

// An edit box with its paired slider or spin and the setting it holds.
struct MappingEditRow {
    int edit;
    int pair;
    // The range of the stored value as well as of the paired control.
    int lo, hi;
    int textLimit;
    bool slider;
    int sliderIndex;  // into the sliders or spins
    // Passed to sliders; rows with a spin do not use it.
    int snapValue;
};
// The order must match the values array in settingsToControls. Each edit id less one must be the
// id of the row's label, because buildControls takes the row's y from there.
constexpr MappingEditRow kEditRows[] = {
    {3654, 3655, 1, 100, 3, true, 0, 50}, {3657, 3658, -45, 45, 3, true, 1, 0},
    {3660, 3661, -45, 45, 3, true, 2, 0}, {3663, 3664, 1, 20, 2, true, 3, 10},
    {3783, 3784, 1, 100, 3, true, 4, 50}, {3777, 3778, -359, 359, 4, false, 0, 0},
    {3780, 3781, 0, 89, 2, false, 1, 0},
};

// The primitive's own picture for its radio button, drawn by the renderer.
QImage primitivePicture(int primitive) {
    // Works on settings and a renderer of its own, so drawing the icons leaves the user's settings
    // and the preview's renderer alone.
    Tool3DMappingData s;
    s.primitive = primitive;
    s.textureColor[0] = 0x4000;
    s.textureColor[1] = 0x9000;
    s.textureColor[2] = 0xE000;
    defaultViewAngles(primitive, s.horizontalAngle, s.verticalAngle);
    makeColorPicture(s);
    Tool3DMapping r;
    prepareScene(r, s, JQ::FColor16(0, 0, 0, 0xFFFF), {112, 112});
    r.colorMode = 1;
    r.progressMode = Tool3DMapping::kFinal;
    r.clearBuffer();
    r.render();
    QImage image(r.width, r.height, QImage::Format_RGBA8888);
    // The pixels are copied into the image because the renderer and its buffer end with this
    // function.
    for (int y = 0; y < r.height; ++y)
        std::copy_n(&r.pixelBuffer[static_cast<size_t>(y) * r.width * 4], r.width * 4,
                    image.scanLine(y));
    return image;
}

}  // namespace

// The order counts: the controls must exist before loadPicture, which measures the thumbnail
// frame, and before settingsToControls, which fills them.
Tool3DMappingDlg::Tool3DMappingDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("ﾏｯﾋﾟﾝｸﾞ"));
    setObjectName(QString::number(kTemplateId));
    setFixedSize(640, 470);
    buildControls();
    timer_ = new QTimer(this);
    // A retry comes almost as soon as the event loop is free, and renders only if the settings
    // differ from those last rendered.
    timer_->setInterval(1);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (!(currentMappingSettings() == lastRenderedMappingSettings())) runPreview();
    });
    // Called by the renderer during a pass, so the window still reacts. Any handler of this dialog
    // can therefore run inside a render.
    renderer_.messagePump = [] { QCoreApplication::processEvents(); };
    loadPicture();
    settingsToControls();
    page_ = 0;
    showPage(kPage2First, kPage2Last, false);
    showPage(kPage1First, kPage1Last, true);
    updateButtons();
    // The preview frame is 389 pixels wide; its inside is 5 smaller and starts 2 pixels in, where
    // paintEvent draws the image.
    previewPixels_.width = previewPixels_.height = 384;
    preview_ = QImage(384, 384, QImage::Format_RGB888);
    preview_.fill(Qt::black);
    // The first preview always renders, even with the previous run's settings.
    lastRenderedMappingSettings().primitive = -1;
    // Set last: until now runPreview returns at once, so nothing renders on a half-built dialog.
    initialised_ = true;
}

Tool3DMappingDlg::~Tool3DMappingDlg() {
    renderer_.progressMode = Tool3DMapping::kStop;
    renderer_.messagePump = nullptr;
    // The picture is made again from its file or colour when the wizard opens next; a large
    // picture is not held between runs.
    currentMappingSettings().texturePixels.reset();
    lastRenderedMappingSettings().texturePixels.reset();
}

// Gives null for an unknown id. The callers here use the result untested, so an id must be created
// in buildControls before it is looked up.
QWidget* Tool3DMappingDlg::control(int id) const {
    return findChild<QWidget*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

void Tool3DMappingDlg::buildControls() {
    // Page 1: the primitives around the picture's place, the list and the picture buttons.
    for (int i = 0; i < 8; ++i) {
        auto* radio = new QRadioButton(this);
        nameControl(radio, 3637 + i, QString::fromUtf8(kPrimitiveNames[i]));
        // Primitives 0 to 3 take cells 0 to 3 and the rest move one on. Primitive 4 lands in cell
        // 5, that is column 2 of row 1, at (264, 136).
        const int cell = i < 4 ? i : i + 1;  // the centre cell stays empty
        radio->setGeometry(8 + (cell % 3) * 128, 8 + (cell / 3) * 128, 128, 128);
        radio->setIcon(QIcon(QPixmap::fromImage(primitivePicture(i))));
        // The picture shares the cell with the round button and its spacing; a picture too
        // large for the rest would run under the next cell's button.
        radio->setIconSize(QSize(112, 112));
        // A size hint of 138 is 10 over the cell, so the icon shrinks from 112 to 102.
        const int over = radio->sizeHint().width() - 128;
        if (over > 0) radio->setIconSize(QSize(112 - over, 112 - over));
        connect(radio, &QRadioButton::clicked, this, [this, i] { choosePrimitive(i); });
    }
    nameControl(new QLabel(QStringLiteral("ﾌﾟﾘﾐﾃｨﾌﾞの選択"), this), 3645)
        ->setGeometry(410, 10, 200, 20);
    auto* combo = new QComboBox(this);
    nameControl(combo, 3646)->setGeometry(410, 32, 200, 24);
    for (const char* n : kPrimitiveNames) combo->addItem(QString::fromUtf8(n));
    // activated fires for the user's choice only, so the setCurrentIndex in settingsToControls
    // does not come back here and reset the angles.
    connect(combo, &QComboBox::activated, this, [this](int index) {
        if (index >= 0) choosePrimitive(index);
    });
    nameControl(new QGroupBox(QStringLiteral("ﾏｯﾋﾟﾝｸﾞする画像の選択"), this), 3647)
        ->setGeometry(405, 70, 220, 100);
    nameControl(new QPushButton(QStringLiteral("画像ﾌｧｲﾙから選択"), this), 3648)
        ->setGeometry(415, 95, 200, 26);
    nameControl(new QPushButton(QStringLiteral("ｶﾗｰﾂｰﾙから選択"), this), 3649)
        ->setGeometry(415, 130, 200, 26);
    connect(static_cast<QPushButton*>(control(3648)), &QPushButton::clicked, this,
            [this] { pickPictureFile(); });
    connect(static_cast<QPushButton*>(control(3649)), &QPushButton::clicked, this,
            [this] { pickPictureColour(); });
    nameControl(new QLabel(QStringLiteral("ﾏｯﾋﾟﾝｸﾞする画像"), this), 3650)
        ->setGeometry(410, 180, 200, 20);
    auto* thumb = new QLabel(this);
    nameControl(thumb, 3651)->setGeometry(410, 202, 133, 133);
    thumb->setFrameShape(QFrame::Box);

    // Page 2: the preview and the settings.
    previewFrame_ = new QLabel(this);
    nameControl(previewFrame_, 3652)->setGeometry(8, 8, 389, 389);
    previewFrame_->setFrameShape(QFrame::Box);
    const struct {
        int label;
        const char* text;
        int y;
    } rows[] = {{3653, "前進後退", 22},     {3656, "横角度", 48}, {3659, "縦角度", 74},
                {3662, "ﾏｯﾋﾟﾝｸﾞﾀｲﾌﾟ", 100}, {3776, "位置", 148},  {3779, "奥行", 174},
                {3782, "光の強さ", 200}};
    // The three groups of page 2, each under its caption with an etched line beside it.
    const struct {
        int caption, line;
        const char* text;
        int y;
    } groups[] = {{3770, 3773, "視点の設定", 2},
                  {3771, 3774, "光源の設定", 128},
                  {3772, 3775, "その他の設定", 346}};
    for (const auto& g : groups) {
        nameControl(new QLabel(QString::fromUtf8(g.text), this), g.caption)
            ->setGeometry(405, g.y, 90, 18);
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        nameControl(line, g.line)->setGeometry(497, g.y + 8, 133, 2);
    }
    for (const auto& row : rows)
        nameControl(new QLabel(QString::fromUtf8(row.text), this), row.label,
                    QString::fromUtf8(row.text))
            ->setGeometry(405, row.y, 80, 22);
    for (const MappingEditRow& row : kEditRows) {
        // The labels were placed just above and must come first: the edit box and its paired
        // control take the y of the label.
        const int y = control(row.edit - 1)->y();
        auto* edit = new QLineEdit(this);
        nameControl(edit, row.edit)->setGeometry(485, y, 40, 22);
        // The limit counts the sign too: -359 needs 4 characters and -45 needs 3.
        edit->setMaxLength(row.textLimit);
        // Connected before the settings are filled in, so the first setText already reaches
        // editChanged; the filling_ flag makes it harmless.
        connect(edit, &QLineEdit::textChanged, this, [this, id = row.edit] { editChanged(id); });
        if (row.slider) {
            auto* slider = addRowSlider(*this, row.pair, {530, y, 100, 22}, row.lo, row.hi);
            slider->snap = 1;
            slider->snapValue = row.snapValue;
            sliders_[row.sliderIndex] = slider;
        } else {
            spins_[row.sliderIndex] = addRowSpin(*this, row.pair, {530, y, 16, 22}, row.lo, row.hi);
        }
    }
    auto* tile = new QCheckBox(QStringLiteral("絵で敷き詰める"), this);
    nameControl(tile, 3668)->setGeometry(405, 366, 220, 22);
    // clicked, not toggled: setChecked in settingsToControls must not write the setting back or
    // start a render.
    connect(tile, &QCheckBox::clicked, this, [this](bool on) {
        currentMappingSettings().tilePicture = on ? 1 : 0;
        runPreview();
    });
    auto* frame = new QCheckBox(QStringLiteral("ﾄﾞｷｭﾒﾝﾄｻｲｽﾞを表示"), this);
    nameControl(frame, 3669)->setGeometry(405, 390, 220, 22);
    connect(frame, &QCheckBox::clicked, this, [this](bool on) {
        currentMappingSettings().showDocumentSize = on ? 1 : 0;
        update();  // the outline only: no new render
    });
    nameControl(new QLabel(QStringLiteral("光の色"), this), 3785)->setGeometry(405, 226, 80, 22);
    nameControl(new QLabel(this), 3786)->setGeometry(485, 226, 40, 22);
    // The two dial areas are labels that stay hidden; only their geometry is read, and paintEvent
    // draws the dials on the dialog itself.
    auto* positionArea = new QLabel(this);
    nameControl(positionArea, 3666)->setGeometry(420, 252, 90, 90);
    auto* depthArea = new QLabel(this);
    nameControl(depthArea, 3667)->setGeometry(525, 252, 90, 90);

    nameControl(new QPushButton(QStringLiteral("初期設定"), this), 3633)
        ->setGeometry(8, 432, 90, 28);
    connect(static_cast<QPushButton*>(control(3633)), &QPushButton::clicked, this, [this] {
        resetMappingDefaults(currentMappingSettings());
        settingsToControls();
        runPreview();
    });
    nameControl(new QPushButton(QStringLiteral("ﾌｧｲﾙ"), this), 3634)->setGeometry(104, 432, 70, 28);
    connect(static_cast<QPushButton*>(control(3634)), &QPushButton::clicked, this,
            [this] { settingsFile(); });
    auto* backButton = new QPushButton(QStringLiteral("< 戻る(&B)"), this);
    nameControl(backButton, 3635)->setGeometry(330, 432, 95, 28);
    connect(backButton, &QPushButton::clicked, this, [this] { back(); });
    nextButton_ = new QPushButton(QStringLiteral("次へ(&N) >"), this);
    nameControl(nextButton_, 3636)->setGeometry(430, 432, 95, 28);
    // Return presses this button, on page 0 to go on and on page 1 to finish.
    nextButton_->setDefault(true);
    connect(nextButton_, &QPushButton::clicked, this, [this] { nextOrFinish(); });
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    nameControl(cancel, 2)->setGeometry(540, 432, 90, 28);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void Tool3DMappingDlg::pickPictureFile() {
    std::string path;
    if (!pickBitmapFile(path)) return;
    Tool3DMappingData& s = currentMappingSettings();
    // A running pass reads the picture through the renderer, which keeps the old one alive.
    renderer_.progressMode = Tool3DMapping::kStop;
    s.textureSource = 0;
    s.texturePath = path;
    loadPicture();
    // The picture's source decides which settings of page 2 are usable. No preview is asked for,
    // since this button is shown on page 0 and entering page 1 renders anyway.
    updateButtons();
    update();
}

void Tool3DMappingDlg::pickPictureColour() {
    Tool3DMappingData& s = currentMappingSettings();
    const std::optional<ColorSpec> picked =
        choosePictureColour(this, s.textureSource, s.textureColor, drawing_);
    if (!picked) return;
    // A running pass keeps the old picture alive through the renderer.
    renderer_.progressMode = Tool3DMapping::kStop;
    s.textureColor[0] = picked->red;
    s.textureColor[1] = picked->green;
    s.textureColor[2] = picked->blue;
    s.textureSource = 1;
    loadPicture();
    updateButtons();
    update();
}

// Asks for no render itself: mouseReleaseEvent, which calls it, does so afterwards.
void Tool3DMappingDlg::pickLightColour() {
    if (chooseLightColour(this, currentMappingSettings().lightColor)) update();
}

void Tool3DMappingDlg::settingsFile() {
    // The file is read into a local first, so a cancelled or refused load leaves the current
    // settings untouched.
    Tool3DMappingData loaded;
    if (!runSettingsFile(
            this, kMappingPresetExtension, kMappingPresetTitle,
            mappingPresetSet(currentMappingSettings()),
            [&loaded](const ParamFileData& data) { return loadMappingPreset(data, loaded); }))
        return;
    // A running pass must stop reading the picture before the load replaces it.
    renderer_.progressMode = Tool3DMapping::kStop;
    applyMappingPreset(currentMappingSettings(), loaded);
    loadPicture();
    settingsToControls();
    updateButtons();
    if (textureFailed_)
        back();
    else
        runPreview();
}

// Source 0 reads the file, and another source makes a picture of the plain colour. A file that
// cannot be read, or that setPicture refuses, gets the message and falls back to the drawing
// colour; textureSource and the path are kept.
void Tool3DMappingDlg::loadPicture() {
    Tool3DMappingData& s = currentMappingSettings();
    // Must be up before a failure is reported, because that report pops this cursor and sets it
    // again.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool fromFile = false;
    if (s.textureSource == 0) {
        std::vector<uint8_t> pixels;
        int32_t w = 0, h = 0;
        if (readPictureFile(s.texturePath, pixels, w, h))
            fromFile = setPicture(s, std::move(pixels), w, h);
        if (!fromFile) {
            reportUnreadablePictureWhileWaiting(this, s.texturePath);
            textureFailed_ = true;
            setPlainPictureColour(s.textureColor, drawing_);
        }
    }
    if (!fromFile) makeColorPicture(s);
    makeThumbnail();
    QApplication::restoreOverrideCursor();
}

void Tool3DMappingDlg::makeThumbnail() {
    const Tool3DMappingData& s = currentMappingSettings();
    // The frame of 133 x 133 less 5 gives a thumbnail of 128 x 128.
    const QRect frame = control(3651)->geometry();
    thumbnail_ = pictureThumbnail(s.texturePixels ? s.texturePixels->data() : nullptr,
                                  s.textureWidth, s.textureHeight, frame.size() - QSize(5, 5));
}

void Tool3DMappingDlg::setDrawingColors(JQ::FColor16 first, JQ::FColor16 second) {
    drawing_ = first;
    second_ = second;
    // A picture file that failed at opening falls back to the drawing colour, known only now.
    Tool3DMappingData& s = currentMappingSettings();
    // Limited to the time before the dialog is shown; a plain colour chosen as the source is not
    // replaced here.
    if (textureFailed_ && !isVisible() && s.textureSource == 0) {
        setPlainPictureColour(s.textureColor, drawing_);
        makeColorPicture(s);
        makeThumbnail();
    }
}

// The size sets the proportions of the outline on the preview and the size handed to the final
// render.
void Tool3DMappingDlg::setDocumentSize(int32_t width, int32_t height) {
    documentWidth_ = width;
    documentHeight_ = height;
}

void Tool3DMappingDlg::showPage(int first, int last, bool show) {
    // The dial areas are placeholders only.
    constexpr int kPlaceholders[] = {3666, 3667};
    showDialogPage(*this, first, last, show, kPlaceholders);
}

void Tool3DMappingDlg::movePage(int first, int last, int anchor, int target) {
    moveDialogPage(*this, first, last, anchor, target);
}

void Tool3DMappingDlg::settingsToControls() {
    const Tool3DMappingData& s = currentMappingSettings();
    // setText calls editChanged at once. Without the flag, each row would write its clamped number
    // back to the settings and ask for a render while the others still show old values.
    filling_ = true;
    const int values[7] = {s.forwardBack,
                           s.horizontalAngle,
                           s.verticalAngle,
                           s.mappingType,
                           s.lightStrength,
                           lightAngleInteger(s.lightPosition),
                           lightAngleInteger(s.lightDepth)};
    for (size_t i = 0; i < 7; ++i) {
        const MappingEditRow& row = kEditRows[i];
        // Clamped for the slider or spin only. A stored 120 in a row of 1 to 100 puts the control
        // at 100, while the box shows 120 and the setting stays as it is.
        const int v = std::clamp(values[i], row.lo, row.hi);
        if (row.slider) {
            sliders_[row.sliderIndex]->value[0] = v;
            sliders_[row.sliderIndex]->update();
        } else {
            spins_[row.sliderIndex]->value = v;
        }
        static_cast<QLineEdit*>(control(row.edit))->setText(QString::number(values[i]));
    }
    static_cast<QCheckBox*>(control(3668))->setChecked(s.tilePicture != 0);
    static_cast<QCheckBox*>(control(3669))->setChecked(s.showDocumentSize != 0);
    // A number outside 0 to 7 is shown as primitive 0, without changing the setting; it would
    // otherwise look up a radio button that does not exist.
    const int primitive = s.primitive >= 0 && s.primitive <= 7 ? s.primitive : 0;
    static_cast<QComboBox*>(control(3646))->setCurrentIndex(primitive);
    static_cast<QRadioButton*>(control(3637 + primitive))->setChecked(true);
    filling_ = false;
    update();
}

void Tool3DMappingDlg::updateButtons() {
    const Tool3DMappingData& s = currentMappingSettings();
    control(3635)->setEnabled(page_ == 1);
    const bool plain = s.textureSource == 1;
    // Turning a sphere of one plain colour shows nothing new, so its two angle rows are disabled:
    // label, box and slider each, ids 3656 to 3661.
    for (int id = 3656; id <= 3661; ++id) control(id)->setEnabled(!(s.primitive == 0 && plain));
    // The mapping type and the tiling below depend on a picture, and a plain colour gives them
    // nothing to work on.
    for (int id = 3662; id <= 3664; ++id) control(id)->setEnabled(!plain);
    control(3668)->setEnabled(!plain);
    nextButton_->setText(page_ == 1 ? QStringLiteral("完了") : QStringLiteral("次へ(&N) >"));
}

// Choosing a primitive replaces both view angles with its defaults, even if the user had set them.
// The buttons follow because the angle rows depend on the primitive.
void Tool3DMappingDlg::choosePrimitive(int32_t primitive) {
    Tool3DMappingData& s = currentMappingSettings();
    s.primitive = primitive;
    defaultViewAngles(primitive, s.horizontalAngle, s.verticalAngle);
    settingsToControls();
    updateButtons();
}

// The box keeps what was typed, while the paired control and the setting get the clamped number.
// Typing 120 into 3654 stores 100; emptying it reads as 0 and stores 1, the lower limit.
void Tool3DMappingDlg::editChanged(int id) {
    if (filling_) return;
    const MappingEditRow* row = nullptr;
    for (const MappingEditRow& r : kEditRows)
        if (r.edit == id) row = &r;
    if (!row) return;
    // The angles read signed, the others unsigned; what does not read as a number is 0.
    const bool isSigned = id == 3657 || id == 3660 || id == 3777 || id == 3780;
    const int v =
        std::clamp(readWizardEditNumber(static_cast<QLineEdit*>(control(id))->text(), isSigned),
                   row->lo, row->hi);
    // The field is assigned directly, so the control sends no note back and the box is not
    // rewritten while the user types. A slider then needs its own repaint.
    if (row->slider && sliders_[row->sliderIndex]->value[0] != v) {
        sliders_[row->sliderIndex]->value[0] = v;
        sliders_[row->sliderIndex]->update();
    } else if (!row->slider && spins_[row->sliderIndex]->value != v) {
        spins_[row->sliderIndex]->value = v;
    }
    Tool3DMappingData& s = currentMappingSettings();
    switch (id) {
        case 3654:
            s.forwardBack = v;
            break;
        case 3657:
            s.horizontalAngle = v;
            break;
        case 3660:
            s.verticalAngle = v;
            break;
        case 3663:
            s.mappingType = v;
            break;
        case 3783:
            s.lightStrength = v;
            break;
        case 3777:
            s.lightPosition = v;
            break;
        case 3780:
            s.lightDepth = v;
            break;
        default:
            break;
    }
    // Repaints the dial markers at once; the preview image follows when its render delivers.
    update();
    runPreview();
}

// Writes only the text, and the box's textChanged does the rest through editChanged. Slider 3655
// moved to 50 puts "50" into box 3654, which stores it and renders; if the text is the same
// already, nothing happens.
void Tool3DMappingDlg::onNotify(uint32_t id, const platform::NotifyHeader& hdr) {
    const std::optional<int> value = pairedControlValue(hdr);
    if (!value) return;
    for (const MappingEditRow& row : kEditRows)
        if (row.pair == static_cast<int>(id))
            static_cast<QLineEdit*>(control(row.edit))->setText(QString::number(*value));
}

// Every change on page 1 may call this freely; during construction and on page 0 it does nothing.
void Tool3DMappingDlg::runPreview() {
    if (!initialised_ || page_ != 1) return;
    const auto outcome =
        preview.request(renderer_, currentMappingSettings(), lastRenderedMappingSettings(),
                        drawing_, previewPixels_, [this] {
                            // This QImage only wraps the pixel buffer, which a later pass writes
                            // again, so copy() gives the dialog its own. The stride is stated
                            // because rows of width * 3 bytes are packed, while QImage would
                            // assume rows aligned to 4 bytes.
                            preview_ = QImage(previewPixels_.rgb.data(), previewPixels_.width,
                                              previewPixels_.height, previewPixels_.width * 3,
                                              QImage::Format_RGB888)
                                           .copy();
                            update();
                        });
    // After either outcome the timer calls again once the event loop is free, until a request ends
    // otherwise. A call may come from the event pump of a pass still running below it, so the
    // retry cannot be made right here.
    if (outcome == MappingPreview::Outcome::kStopRequested ||
        outcome == MappingPreview::Outcome::kStopped)
        timer_->start();
    else
        timer_->stop();
}

void Tool3DMappingDlg::nextOrFinish() {
    if (page_ == 0) {
        // Set before runPreview, which returns at once on page 0.
        page_ = 1;
        showPage(kPage1First, kPage1Last, false);
        showPage(kPage2First, kPage2Last, true);
        updateButtons();
        // The control that held the focus is hidden now; Return must still press "完了", not
        // whichever button the focus would pass to ("初期設定" resets every setting).
        nextButton_->setFocus();
        runPreview();
        return;
    }
    // This click may have come through the event pump of a running pass, so the pass is told to
    // end before the dialog closes.
    renderer_.progressMode = Tool3DMapping::kStop;
    timer_->stop();
    accept();
}

void Tool3DMappingDlg::back() {
    // settingsFile calls this from either page, so on page 0 it must do nothing.
    if (page_ != 1) return;
    renderer_.progressMode = Tool3DMapping::kStop;
    timer_->stop();
    page_ = 0;
    showPage(kPage2First, kPage2Last, false);
    showPage(kPage1First, kPage1Last, true);
    updateButtons();
    nextButton_->setFocus();
    update();
}

// Escape and closing the window arrive here as well as the cancel button, so the pass and the
// timer are stopped here and not in the button's handler.
void Tool3DMappingDlg::reject() {
    renderer_.progressMode = Tool3DMapping::kStop;
    timer_->stop();
    QDialog::reject();
}

// Reuses the preview's renderer with the document's size and the engine, so setDocumentSize must
// have been called before.
std::unique_ptr<JQ::FBitmapRGB> Tool3DMappingDlg::renderBitmap() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The cursor comes back however the render ends (the library's memory error included).
    struct CursorBack {
        ~CursorBack() { QApplication::restoreOverrideCursor(); }
    } back;
    return renderFinalPicture(renderer_, currentMappingSettings(), drawing_, documentWidth_,
                              documentHeight_, engine_);
}

// A hidden widget keeps its geometry, so the placeholder can be measured although it is not shown.
QRect Tool3DMappingDlg::positionDial() const {
    return positionDialRect(control(3666)->geometry());
}

// Starts at the area's top left corner instead of being centred, and takes the position dial's
// width because paintLightDials uses one radius for both.
QRect Tool3DMappingDlg::depthDial() const {
    const QRect area = control(3667)->geometry();
    const int diameter = positionDial().width();
    return QRect(area.left(), area.top(), diameter, diameter);
}

void Tool3DMappingDlg::dialAt(QPoint p, bool press) {
    const QRect pos = positionDial(), depth = depthDial();
    // The press decides what is dragged: 1 the position dial, 3 the depth dial, 0 nothing. Moves
    // keep that choice, so a drag goes on when the pointer leaves the dial.
    if (press) {
        if (pos.contains(p))
            dragMode_ = 1;
        else if (control(3786)->geometry().contains(p))
            dragMode_ = 2;  // the light colour, chosen on release
        else if (QRect(depth.topLeft(), QSize(depth.width(), depth.height() / 2)).contains(p))
            dragMode_ = 3;
        else
            dragMode_ = 0;
    }
    if (dragMode_ == 1) {
        const int a = dialPosition(p.x(), p.y(), pos.center().x(), pos.center().y());
        // Setting the text is enough: editChanged stores the angle, moves the spin and asks for
        // the preview.
        static_cast<QLineEdit*>(control(3777))->setText(QString::number(a));
    } else if (dragMode_ == 3) {
        const int a =
            dialDepth(p.x(), p.y(), depth.center().x(), depth.top() + depth.height() / 2 - 1);
        // The dial reaches 90 and the box shows it while dragging; the box's own limit keeps
        // the stored depth at 89.
        static_cast<QLineEdit*>(control(3780))->setText(QString::number(a));
    }
}

void Tool3DMappingDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (page_ == 1 && event->button() == Qt::LeftButton && dragMode_ != 0) {
        const Tool3DMappingData& s = currentMappingSettings();
        // Puts the stored angle back into the box. A depth dragged to 90 was stored as 89, so on
        // release the box changes from 90 to 89.
        if (dragMode_ == 1)
            static_cast<QLineEdit*>(control(3777))
                ->setText(QString::number(lightAngleInteger(s.lightPosition)));
        else if (dragMode_ == 3)
            static_cast<QLineEdit*>(control(3780))
                ->setText(QString::number(lightAngleInteger(s.lightDepth)));
        else
            pickLightColour();
        dragMode_ = 0;
        // The light colour has no edit box to ask for a render, so it is asked for here.
        runPreview();
    }
    QDialog::mouseReleaseEvent(event);
}

// The swatch and the frames are QLabels, which ignore mouse presses, so Qt passes the event on to
// the dialog with the position in dialog coordinates.
void Tool3DMappingDlg::mousePressEvent(QMouseEvent* event) {
    if (page_ == 1 && event->button() == Qt::LeftButton) dialAt(event->position().toPoint(), true);
    QDialog::mousePressEvent(event);
}

void Tool3DMappingDlg::mouseMoveEvent(QMouseEvent* event) {
    // Needs a drag begun by a press on page 1; a button pressed elsewhere and moved over a dial
    // leaves it alone.
    if (page_ == 1 && (event->buttons() & Qt::LeftButton) && dragMode_ != 0)
        dialAt(event->position().toPoint(), false);
    QDialog::mouseMoveEvent(event);
}

// Child widgets are painted after the dialog, and the empty labels have no background of their
// own, so the images drawn here show through inside their frames.
void Tool3DMappingDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    const Tool3DMappingData& s = currentMappingSettings();
    if (page_ == 0) {
        painter.drawImage(control(3651)->geometry().topLeft() + QPoint(2, 2), thumbnail_);
        return;
    }
    const QRect frame = previewFrame_->geometry();
    painter.drawImage(frame.topLeft() + QPoint(2, 2), preview_);
    // Drawn after the preview image, which would otherwise cover it; as it is not part of the
    // render, switching it needs a repaint only.
    if (s.showDocumentSize) paintDocumentOutline(painter, frame, documentWidth_, documentHeight_);
    // The light colour swatch and the two dials with their markers.
    paintLightSwatch(painter, control(3786)->geometry(), s.lightColor);
    // The same two rectangles that dialAt tests, so the markers stay under the pointer. The angles
    // go in as stored, not as the whole numbers the boxes show.
    paintLightDials(painter, positionDial(), depthDial(), s.lightPosition, s.lightDepth);
}
