// Styles of a text along a path as a user gives them in the running program: the path-text
// dialog's italic box, its colour button and its vertical writing, and what the layer then draws.
// Expected drawings come from outside the dialog: a text built by hand in the same place, or the
// geometry of a slanted vertical bar.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <tuple>
#include <utility>

#include "engine/stroke/text/attr_string_body.h"
#include "engine/stroke/text/fat_values.h"
#include "tests/engine/stroke/path_fixture.h"
#include "tests/ui/app/question_answerer.h"
#include "tests/ui/paths/path_tools_program_support.h"
#include "ui/books/layer/layer_menu_rules.h"
#include "ui/colour/choice/color_choice.h"
#include "ui/controls/text/edit_text_chip.h"
#include "ui/dialogs/text/edit_attr_string_dlg.h"
#include "ui/dialogs/text/string_prop_dlg.h"
#include "ui/panel/colour/picker/color_picker_box.h"

namespace pathprogram {
namespace {

using namespace JQ::FStroke;
using namespace path_test;

constexpr int32_t kImageText = 2604;
// "日本" in CP932.
constexpr uint16_t kNichi = 0x93FA, kHon = 0x967B;

template <class W>
W* control(QWidget& dialog, int32_t id) {
    for (W* w : dialog.findChildren<W*>())
        if (w->objectName() == QString::number(id)) return w;
    return nullptr;
}

// Runs the step once on the first modal dialog of class D that the program shows while it
// lives; the step ends the dialog.
template <class D>
class OnDialog {
  public:
    explicit OnDialog(std::function<void(D&)> step) : step_(std::move(step)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            timer_.stop();
            ++seen;
            step_(*dialog);
        });
        timer_.start();
    }
    int seen = 0;

  private:
    std::function<void(D&)> step_;
    QTimer timer_;
};

// The layer's covered pixels (opacity above a quarter, any colour but the picture's), read as
// the tree reads them: the text along the path drawn first.
std::set<std::pair<int, int>> inked(JQ::FBitmap& layer, int width, int height) {
    layer.syncStroke();
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint16_t cover =
                layer.opequePlane ? layer.opequePlane->getPixel({x, y}) : uint16_t{0xFFFF};
            if (cover > 0x4000) out.emplace(x, y);
        }
    return out;
}

AttrStringBody* textOf(Basis& path) {
    AttrStringBody* found = nullptr;
    path.forEach([&](Base* o) {
        if (!found && o->kind() == kindAttrString) found = dynamic_cast<AttrStringBody*>(o);
    });
    return found;
}

class PathTextStyles : public PathProgramTest {
  protected:
    // The program on a picture, a new text layer current and the new-text tool chosen.
    JQ::FBitmap* startWithTextLayer() {
        CZudView* v = startOnPicture(240, 160);
        if (!v) return nullptr;
        view = v;
        UZudEleLayer* layers = layerBook();
        if (!layers || layers->runCommand(layermenu::kNewText) != 1) return nullptr;
        getCommandPanel().selectTool(kNewTextOnPath);
        return layers->rows().currentLayer();
    }

    // A new text layer holding a hand-made text on a segment from (20, 80) to (200, 80).
    JQ::FBitmap* handMadeText(std::unique_ptr<AttrStringBody> text) {
        UZudEleLayer* layers = layerBook();
        if (!layers || layers->runCommand(layermenu::kNewText) != 1) return nullptr;
        JQ::FBitmap* layer = layers->rows().currentLayer();
        if (!layer || !layer->path) return nullptr;
        UnitBez* segment = addLine(*layer->path, {20, 80}, {200, 80});
        AttrStringBody* body = text.release();
        segment->setAttr(body, 0);
        layer->path->insert(body);
        return layer;
    }

    CZudView* view = nullptr;
};

std::unique_ptr<AttrStringBody> japaneseText(int32_t direction, const char* face) {
    auto text = std::make_unique<AttrStringBody>();
    text->dir = direction;
    if (face) text->append(std::make_unique<FatFontName>(face));
    text->append(std::make_unique<FatFontSize>(30));
    text->append(std::make_unique<FatString>(std::vector<uint16_t>{kNichi, kHon}));
    return text;
}

// A click on "斜体" turns italic on at once; further clicks give mixed, then off, then on, as
// an automatic three-state box goes. The confirmed text is italic.
TEST_F(PathTextStyles, TheItalicBoxTurnsItalicOnAtTheFirstClick) {
    JQ::FBitmap* layer = startWithTextLayer();
    ASSERT_TRUE(layer && layer->path);
    std::vector<Qt::CheckState> states;
    OnDialog<EditAttrStringDlg> dialog([&](EditAttrStringDlg& d) {
        QWidget* editor = control<QWidget>(d, EditAttrStringDlg::idEditor);
        auto* italic = control<QCheckBox>(d, EditAttrStringDlg::idItalic);
        auto* ok = control<QPushButton>(d, 1);
        if (!editor || !italic || !ok) return d.reject();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        states.push_back(italic->checkState());
        for (int i = 0; i < 4; ++i) {
            QTest::mouseClick(italic, Qt::LeftButton);
            states.push_back(italic->checkState());
        }
        ok->click();
    });
    drag(*view, {20, 80}, {200, 80});
    ASSERT_EQ(dialog.seen, 1);
    EXPECT_EQ(states, (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked,
                                                   Qt::Unchecked, Qt::Checked}));
    AttrStringBody* text = textOf(*layer->path);
    ASSERT_NE(text, nullptr);
    int italics = 0;
    for (const auto& v : text->values)
        if (v->kind() == fatItalic) {
            ++italics;
            EXPECT_EQ(static_cast<const FatItalic&>(*v).italic, 1);
        }
    EXPECT_EQ(italics, 1) << "one italic value in front of the two characters";
}

// The dialog is owned by the main window, so that a message over it (the character limit's, once
// a run) leaves it in sight; the box takes 200 characters.
TEST_F(PathTextStyles, TheDialogStaysWithTheMainWindowAndTellsTheLimitOnce) {
    JQ::FBitmap* layer = startWithTextLayer();
    ASSERT_TRUE(layer && layer->path);
    CEditTextChip::setLimitMessagePending(true);  // as at the start of a run
    appuitest::QuestionAnswerer answerer(QMessageBox::Ok);
    QWidget* owner = nullptr;
    OnDialog<EditAttrStringDlg> dialog([&](EditAttrStringDlg& d) {
        owner = d.parentWidget();
        QWidget* editor = control<QWidget>(d, EditAttrStringDlg::idEditor);
        auto* ok = control<QPushButton>(d, 1);
        if (!editor || !ok) return d.reject();
        editor->setFocus();
        QTest::keyClicks(editor, QString(203, QLatin1Char('x')));
        ok->click();
    });
    drag(*view, {20, 80}, {200, 80});
    ASSERT_EQ(dialog.seen, 1);
    EXPECT_EQ(owner, app->m_pMainWnd);
    EXPECT_EQ(answerer.texts, std::vector<std::string>{"文字数が多すぎます。"});
    AttrStringBody* text = textOf(*layer->path);
    ASSERT_NE(text, nullptr);
    size_t characters = 0;
    for (const auto& v : text->values)
        if (v->kind() == fatString) characters += static_cast<const FatString&>(*v).text.size() - 1;
    EXPECT_EQ(characters, 200u);
}

// The dialog shows each control whole: no two lie partly over each other, and the editor
// background's group shows its whole title.
TEST_F(PathTextStyles, TheDialogShowsItsControlsWhole) {
    JQ::FBitmap* layer = startWithTextLayer();
    ASSERT_TRUE(layer && layer->path);
    OnDialog<EditAttrStringDlg> dialog([&](EditAttrStringDlg& d) {
        std::vector<QWidget*> shown;
        for (QWidget* w : d.findChildren<QWidget*>())
            if (w->isVisible() && w->parentWidget() == &d &&
                (!w->objectName().isEmpty() || qobject_cast<QGroupBox*>(w)))
                shown.push_back(w);
        for (QWidget* a : shown)
            for (QWidget* b : shown) {
                if (a >= b) continue;
                const QRect ra = a->geometry(), rb = b->geometry();
                const bool partly = ra.intersects(rb) && !ra.contains(rb) && !rb.contains(ra);
                EXPECT_FALSE(partly)
                    << a->objectName().toStdString() << " " << b->objectName().toStdString();
            }
        auto* group = d.findChild<QGroupBox*>();
        if (group) {
            const int title = group->fontMetrics().horizontalAdvance(group->title());
            EXPECT_LE(title + 8, group->width()) << "the whole title shows";
        } else {
            ADD_FAILURE() << "no group";
        }
        d.reject();
    });
    drag(*view, {20, 80}, {200, 80});
    ASSERT_EQ(dialog.seen, 1);
    AttrStringBody* none = textOf(*layer->path);
    EXPECT_EQ(none, nullptr) << "a cancelled dialog places no text";
}

// The colour button opens a colour choice whose picker is wholly in sight above its buttons;
// red chosen there colours the selected characters.
TEST_F(PathTextStyles, TheColourButtonsChoiceShowsItsPickerAndColoursTheText) {
    JQ::FBitmap* layer = startWithTextLayer();
    ASSERT_TRUE(layer && layer->path);
    int picked = 0;
    OnDialog<CColorChoice> choice([&](CColorChoice& c) {
        ++picked;
        const QRect inside = c.rect();
        auto* ok = control<QPushButton>(c, 1);
        ASSERT_NE(ok, nullptr);
        int fields = 0;
        for (QWidget* w : c.pickerPage()->findChildren<QWidget*>()) {
            if (!w->isVisible() || w->objectName().isEmpty()) continue;
            const QRect r(w->mapTo(&c, QPoint(0, 0)), w->size());
            EXPECT_TRUE(inside.contains(r)) << w->objectName().toStdString();
            EXPECT_LE(r.bottom(), ok->geometry().top()) << w->objectName().toStdString();
            if (qobject_cast<QLineEdit*>(w)) ++fields;
        }
        EXPECT_GE(fields, 3) << "the component fields show";
        JQ::ColorSpec red;
        red.setRGB(65535, 0, 0);
        c.pickerPage()->setColor(red, true);
        platform::NotifyHeader header;
        header.window = c.pickerPage();
        header.controlId = CpColorPickerBox::kDialogId;
        c.onNotify(CpColorPickerBox::kDialogId, header);
        ok->click();
    });
    OnDialog<EditAttrStringDlg> dialog([&](EditAttrStringDlg& d) {
        QWidget* editor = control<QWidget>(d, EditAttrStringDlg::idEditor);
        auto* colour = control<QAbstractButton>(d, EditAttrStringDlg::idColour);
        auto* ok = control<QPushButton>(d, 1);
        if (!editor || !colour || !ok) return d.reject();
        editor->setFocus();
        QTest::keyClicks(editor, QStringLiteral("ab"));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        colour->click();
        ok->click();
    });
    drag(*view, {20, 80}, {200, 80});
    ASSERT_EQ(dialog.seen, 1);
    ASSERT_EQ(picked, 1);
    AttrStringBody* text = textOf(*layer->path);
    ASSERT_NE(text, nullptr);
    std::vector<std::tuple<int, int, int>> colours;
    for (const auto& v : text->values)
        if (v->kind() == fatColor) {
            const auto& c = static_cast<const FatColor&>(*v);
            colours.emplace_back(c.red, c.green, c.blue);
        }
    EXPECT_EQ(colours, (std::vector<std::tuple<int, int, int>>{{65535, 0, 0}}));
}

// "縦書き" with the dialog's face draws the characters as the face's vertical form does: the
// same pixels as the text with no face of its own, which the layer draws in the default face's
// vertical form; the horizontal text differs from both.
TEST_F(PathTextStyles, VerticalWritingWithAChosenFaceIsDrawnInItsVerticalForm) {
    JQ::FBitmap* layer = startWithTextLayer();
    ASSERT_TRUE(layer && layer->path);
    OnDialog<EditAttrStringDlg> dialog([&](EditAttrStringDlg& d) {
        QWidget* editor = control<QWidget>(d, EditAttrStringDlg::idEditor);
        auto* vertical = control<QAbstractButton>(d, EditAttrStringDlg::idVertical);
        auto* ok = control<QPushButton>(d, 1);
        if (!editor || !vertical || !ok) return d.reject();
        editor->setFocus();
        // Japanese comes from the input method as its committed text.
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("日本"));
        QApplication::sendEvent(editor, &typed);
        vertical->click();
        ok->click();
    });
    drag(*view, {20, 80}, {200, 80});
    ASSERT_EQ(dialog.seen, 1);
    AttrStringBody* text = textOf(*layer->path);
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->direction(), directionVertical);
    ASSERT_FALSE(text->values.empty());
    ASSERT_EQ(text->values.front()->kind(), fatFontName) << "the dialog names the face";
    const std::set<std::pair<int, int>> drawn = inked(*layer, 240, 160);
    ASSERT_FALSE(drawn.empty());

    JQ::FBitmap* faceless = handMadeText(japaneseText(directionVertical, nullptr));
    ASSERT_NE(faceless, nullptr);
    const std::set<std::pair<int, int>> reference = inked(*faceless, 240, 160);
    JQ::FBitmap* flat = handMadeText(japaneseText(directionHorizontal, nullptr));
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(inked(*flat, 240, 160), reference) << "the vertical form differs from the plain";
    EXPECT_EQ(drawn, reference);
}

// An italic text of a face without an italic of its own is drawn slanted: a vertical bar of
// 100 pixels leans right by about a fifth of its height (the usual synthetic slant of some 12
// degrees); upright it stands straight.
TEST_F(PathTextStyles, ItalicTextIsDrawnSlanted) {
    ASSERT_NE(startOnPicture(240, 160), nullptr);
    struct Row {
        uint8_t italic;
        double minLean, maxLean;
    };
    for (const Row row : {Row{0, -0.03, 0.03}, Row{1, 0.15, 0.28}}) {
        SCOPED_TRACE(int(row.italic));
        auto body = std::make_unique<AttrStringBody>();
        body->append(std::make_unique<FatFontSize>(100));
        body->append(std::make_unique<FatItalic>(row.italic));
        body->append(std::make_unique<FatString>(std::vector<uint16_t>{'|'}));
        UZudEleLayer* layers = layerBook();
        ASSERT_TRUE(layers && layers->runCommand(layermenu::kNewText) == 1);
        JQ::FBitmap* layer = layers->rows().currentLayer();
        ASSERT_TRUE(layer && layer->path);
        UnitBez* segment = addLine(*layer->path, {60, 130}, {220, 130});
        AttrStringBody* raw = body.release();
        segment->setAttr(raw, 0);
        layer->path->insert(raw);
        const std::set<std::pair<int, int>> drawn = inked(*layer, 240, 160);
        ASSERT_FALSE(drawn.empty());
        // Mean x of the top and the bottom rows of the bar.
        int top = 160, bottom = -1;
        for (const auto& [x, y] : drawn) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        const auto meanX = [&](int y) {
            double sum = 0;
            int n = 0;
            for (const auto& [x, yy] : drawn)
                if (yy == y) sum += x, ++n;
            return n ? sum / n : 0.0;
        };
        const int height = bottom - top;
        ASSERT_GT(height, 50) << "a tall bar";
        const double lean = (meanX(top + 2) - meanX(bottom - 2)) / double(height - 4);
        EXPECT_GE(lean, row.minLean);
        EXPECT_LE(lean, row.maxLean);
    }
}

// While a text-path tool edits a bent text path, the view shows the path's line and the text,
// not the inside between the curve and its chord inverted (that fill is the path tools' display).
TEST_F(PathTextStyles, ABentTextPathShowsNoFilledInsideWhileTheTextToolsEditIt) {
    CZudView* v = startOnPicture(240, 160);
    ASSERT_NE(v, nullptr);
    UZudEleLayer* layers = layerBook();
    ASSERT_TRUE(layers && layers->runCommand(layermenu::kNewText) == 1);
    JQ::FBitmap* layer = layers->rows().currentLayer();
    ASSERT_TRUE(layer && layer->path);
    auto* body = new AttrStringBody;
    body->append(std::make_unique<FatFontSize>(16));
    body->append(std::make_unique<FatString>(std::vector<uint16_t>{'a', 'b'}));
    UnitBez* segment = addSegment(*layer->path, {20, 130}, {20, 30}, {200, 30}, {200, 130});
    segment->setAttr(body, 0);
    layer->path->insert(body);
    // Inside the bend, far from the line and from the two glyphs at its start.
    const double x = 110, y = 110;
    for (const int32_t tool : {2741, 2742, kNewTextOnPath, 2744}) {
        SCOPED_TRACE(tool);
        getCommandPanel().selectTool(tool);
        const QImage image = shown(*v);
        EXPECT_EQ(at(*v, image, x, y), kPicture & 0xFFFFFF) << "the inside is not filled";
        EXPECT_TRUE(marked(*v, image, 110, 55)) << "the bent line shows";
    }
}

// "実体表示" shows the text in the chosen face: the Japanese face names of the font list reach
// the installed Mincho face, not the field's fallback.
TEST_F(PathTextStyles, TheTextToolsActualViewShowsTheChosenFace) {
    ASSERT_NE(startOnPicture(240, 160), nullptr);
    view = activeView();
    ASSERT_NE(view, nullptr);
    getCommandPanel().selectTool(kImageText);
    QString family, face;
    OnDialog<StringPropDlg> dialog([&](StringPropDlg& d) {
        auto* actual = control<QCheckBox>(d, 1692);
        auto* fonts = control<QComboBox>(d, 1691);
        auto* field = control<QPlainTextEdit>(d, 1702);
        if (!actual || !fonts || !field) return d.reject();
        const int mincho = fonts->findText(QStringLiteral("ＭＳ Ｐ明朝"));
        if (mincho < 0) return d.reject();
        fonts->setCurrentIndex(mincho);
        QTest::mouseClick(actual, Qt::LeftButton);
        face = fonts->currentText();
        family = QFontInfo(field->font()).family();
        d.reject();
    });
    const QPoint at = deviceOf(*view, 50, 50);
    mouse(*view, QEvent::MouseButtonPress, at);
    mouse(*view, QEvent::MouseButtonRelease, at);
    ASSERT_EQ(dialog.seen, 1);
    EXPECT_EQ(face.toStdString(), "ＭＳ Ｐ明朝");
    EXPECT_TRUE(family.contains(QStringLiteral("Mincho"))) << family.toStdString();
}

}  // namespace
}  // namespace pathprogram
