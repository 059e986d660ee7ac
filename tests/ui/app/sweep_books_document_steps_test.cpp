// The document commands that change the whole document, in the running program while a recorder
// records: each from its menu item (the size dialogs filled in and confirmed as a user does),
// each one undo step that marks the document changed, undone to the unchanged picture and
// redone; the recorder holds one step per command and, played on a second copy of the picture
// (its dialogs confirmed as shown), gives the same document, which duplicates as a changed
// untitled copy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/commands/doc_command_ids.h"
#include "document/zud_doc.h"
#include "platform/controls/control_id.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "recorder/macro.h"
#include "recorder/macro_book_list.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "tests/ui/app/sweep_books_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/macro/ele_macro_view.h"
#include "ui/books/macro/recorder_book_links.h"
#include "ui/books/macro/uzud_ele_macro.h"

namespace sweep_books_document_steps_test {

namespace fs = std::filesystem;

constexpr int kOk = 1;

template <typename W>
W* controlOf(QWidget& dialog, int id) {
    for (W* w : dialog.findChildren<W*>())
        if (platform::controlIdOf(*w) == id) return w;
    return nullptr;
}

void typeInto(QWidget& dialog, int id, const QString& text) {
    auto* edit = controlOf<QLineEdit>(dialog, id);
    ASSERT_TRUE(edit) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Fills each modal dialog by its title, once per dialog shown, and presses its OK button.
class DialogDriver {
  public:
    using Fill = std::function<void(QWidget&)>;
    explicit DialogDriver(std::map<QString, Fill> fills) : fills_(std::move(fills)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    // While off, dialogs are confirmed as shown.
    bool filling = true;
    std::vector<std::string> seen;  // the titles of the dialogs confirmed
    std::vector<std::string> messages;

  private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == handled_) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            handled_ = modal;
            box->button(box->buttons().contains(box->button(QMessageBox::Ok))
                            ? QMessageBox::Ok
                            : box->standardButton(box->buttons().front()))
                ->click();
            return;
        }
        handled_ = modal;
        seen.push_back(modal->windowTitle().toStdString());
        const auto fill = fills_.find(modal->windowTitle());
        if (filling && fill != fills_.end()) fill->second(*modal);
        if (auto* ok = controlOf<QPushButton>(*modal, kOk))
            ok->click();
        else if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    }
    std::map<QString, Fill> fills_;
    QPointer<QWidget> handled_;
    QTimer timer_;
};

struct Facts {
    int32_t width, height, mode, bits;
    bool operator==(const Facts&) const = default;
};

Facts factsOf(CZudDoc& doc) {
    return {doc.state.getWidth(), doc.state.getHeight(), doc.state.info.colorMode,
            doc.state.info.bitsPerChannel};
}

std::ostream& operator<<(std::ostream& out, const Facts& f) {
    return out << f.width << "x" << f.height << " mode " << f.mode << " bits " << f.bits;
}

class DocumentSteps : public sweepbooks::BookStepsTest {
  protected:
    fs::path picture(const std::string& name) {
        QImage image(48, 32, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 5, y * 7, 120));
        const fs::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        return path;
    }
};

TEST_F(DocumentSteps, EachCommandIsOneUndoStepRecordedAndPlaysBackToTheSameDocument) {
    const fs::path a = picture("a.png"), b = picture("b.png");
    ASSERT_TRUE(startProgram({a.string()}));
    CZudDoc* doc = documentAt(a);
    ASSERT_TRUE(doc);
    CMDIFrameWnd& frame = *app->m_pMainWnd;
    UZudEleMacro* book = recorderBook();
    ASSERT_TRUE(book);
    DialogDriver driver({
        {QStringLiteral("画像ｻｲｽﾞ"),
         [](QWidget& d) {
             // A wider canvas, the picture kept in the middle.
             typeInto(d, 1502, QStringLiteral("60"));
             typeInto(d, 1503, QStringLiteral("40"));
             auto* centre = controlOf<QRadioButton>(d, 1506 + 4);
             ASSERT_TRUE(centre);
             centre->click();
         }},
        {QStringLiteral("画像解像度"),
         [](QWidget& d) { typeInto(d, 1483, QStringLiteral("120")); }},
    });

    ASSERT_EQ(book->runCommand(kMacroNewRecorder), 1);
    MacroBookList& list = book->rows().list();
    CMacro& recorder = *list.recorders.back();
    const Facts start = factsOf(*doc);
    ASSERT_EQ(start, (Facts{48, 32, 0, 8}));

    struct Case {
        uint32_t command;
        int32_t code;
        Facts after;
    };
    // Each after the one before it; the expected sizes follow from the dialog's fields and the
    // turn.
    const std::vector<Case> cases = {
        {kCmdImageSize, 216, {60, 40, 0, 8}},     {kCmdImageResolution, 215, {120, 80, 0, 8}},
        {kCmdRotateLeft90, 220, {80, 120, 0, 8}}, {kCmdFlipLeftRight, 222, {80, 120, 0, 8}},
        {kCmdRotate180, 219, {80, 120, 0, 8}},    {kCmdColorCmyk, 229, {80, 120, 1, 8}},
        {kCmdDepth16, 224, {80, 120, 1, 16}},     {kCmdColorRgb, 228, {80, 120, 0, 16}},
    };
    Facts before = start;
    for (const Case& c : cases) {
        const std::string why = std::to_string(c.command);
        ASSERT_TRUE(frame.queryCommand(c.command).enabled()) << why;
        const int steps = doc->state.undo.undoCount();
        ASSERT_TRUE(frame.routeCommand(c.command)) << why;
        EXPECT_EQ(factsOf(*doc), c.after) << why;
        EXPECT_EQ(doc->state.undo.undoCount(), steps + 1) << why << ": one undo step";
        EXPECT_TRUE(doc->IsModified()) << why;
        ASSERT_TRUE(frame.routeCommand(kEditUndo)) << why;
        EXPECT_EQ(factsOf(*doc), before) << why << " undone";
        ASSERT_TRUE(frame.routeCommand(kEditRedo)) << why;
        EXPECT_EQ(factsOf(*doc), c.after) << why << " redone";
        EXPECT_TRUE(doc->IsModified()) << why << " redone";
        before = c.after;
    }
    // Undone to the picture as opened: unchanged again, then everything redone.
    for (size_t i = 0; i < cases.size(); ++i) ASSERT_TRUE(frame.routeCommand(kEditUndo));
    EXPECT_EQ(factsOf(*doc), start);
    EXPECT_FALSE(doc->IsModified()) << "undone to the opened picture";
    for (size_t i = 0; i < cases.size(); ++i) ASSERT_TRUE(frame.routeCommand(kEditRedo));
    EXPECT_EQ(factsOf(*doc), cases.back().after);
    book->rows().stopRecording();

    std::vector<int32_t> codes, want;
    for (const auto& step : recorder.steps) codes.push_back(step->command()->getCode());
    for (const Case& c : cases) want.push_back(c.code);
    EXPECT_EQ(codes, want) << "the undo and redo record nothing";

    // Played on the second copy with its dialogs confirmed as shown: the recorded values.
    ASSERT_TRUE(app->OpenDocumentFile(b.string().c_str()));
    CZudDoc* other = documentAt(b);
    ASSERT_TRUE(other);
    driver.filling = false;
    driver.seen.clear();
    list.current = {static_cast<int32_t>(list.recorders.size()) - 1, -1};
    EXPECT_EQ(book->rows().playRecorder(false, false), 1);
    EXPECT_EQ(factsOf(*other), cases.back().after);
    EXPECT_EQ(factsOf(*doc), cases.back().after) << "the first document is left alone";
    EXPECT_EQ(driver.seen, (std::vector<std::string>{"画像ｻｲｽﾞ", "画像解像度"}));
    EXPECT_TRUE(driver.messages.empty());
    EXPECT_TRUE(other->IsModified());

    // A duplicate of the played document: an untitled copy, marked changed so that closing it
    // asks; the original keeps its file.
    const size_t open = app->docTemplate()->documents().size();
    ASSERT_TRUE(frame.queryCommand(kCmdDuplicateDocument).enabled());
    ASSERT_TRUE(frame.routeCommand(kCmdDuplicateDocument));
    ASSERT_EQ(app->docTemplate()->documents().size(), open + 1);
    auto* copy = dynamic_cast<CZudDoc*>(app->docTemplate()->documents().back().get());
    ASSERT_TRUE(copy && copy != other);
    EXPECT_EQ(factsOf(*copy), cases.back().after);
    EXPECT_TRUE(copy->IsModified());
    EXPECT_TRUE(copy->GetPathName().empty());
    EXPECT_EQ(other->GetPathName(), b.string());
}

}  // namespace sweep_books_document_steps_test
