// A file given on the command line, or handed over by a second start, whose extension no format
// claims is refused with the library's own text, naming the file, as a file of a claimed
// extension that is not of its format is; the files beside it open as they would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTimer>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/docview/document.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/instance_role.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"

namespace {

using appuitest::pumpUntil;

// The library's refusals of a file (4001 and 4000), in its own words.
const std::string kNoFormatClaims = "このファイルは読み込めません。";
const std::string kNotOfItsFormat = "このファイルは読み込めません。\n未対応のファイルです。";

// Answers every message box as it comes, keeping its title and text.
class MessageAnswers {
  public:
    MessageAnswers() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // While the image library loads a file it pumps messages with the active window
            // disabled: a box is answered once its button takes a click, as a user's would.
            if (!box || !box->isVisible() || !box->isEnabled()) return;
            titles.push_back(box->windowTitle().toStdString());
            texts.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        });
        timer_.start(5);
    }
    std::vector<std::string> titles, texts;

  private:
    QTimer timer_;
};

class UnclaimedFile : public appuitest::ProgramTest {
  protected:
    std::string picture(const std::string& name) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 10));
        const std::filesystem::path path = files() / name;
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path.string();
    }

    std::string textFile(const std::string& name) {
        appuitest::writeFile(files() / name, "not a picture\n");
        return (files() / name).string();
    }

    std::vector<std::string> documentPaths() const {
        std::vector<std::string> paths;
        for (const auto& doc : app->docTemplate()->documents()) paths.push_back(doc->GetPathName());
        return paths;
    }
};

TEST_F(UnclaimedFile, IsRefusedByNameFromTheCommandLineAndFromASecondStart) {
    const std::string notes = textFile("notes.txt"), bin = textFile("x.bin");
    const std::string notPng = textFile("fake.png"), a = picture("a.png");
    MessageAnswers answers;
    ASSERT_TRUE(startProgram({notes, a, bin, notPng}));
    EXPECT_EQ(documentPaths(), std::vector<std::string>{a});
    EXPECT_EQ(answers.texts,
              (std::vector<std::string>{notes + "\n" + kNoFormatClaims,
                                        bin + "\n" + kNoFormatClaims, kNotOfItsFormat}));
    EXPECT_EQ(answers.titles, std::vector<std::string>(3, "ﾌｧｲﾙ読み込み"));

    // Handed over by a second start: a name without any extension, and a picture.
    const std::string readme = textFile("README"), b = picture("b.png");
    std::ostringstream errors;
    bool done = false;
    std::thread client([&] {
        (void)takeInstanceRole({readme, b}, {}, errors);
        done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done; }, 40000));
    client.join();
    EXPECT_TRUE(pumpUntil([&] { return documentPaths().size() == 2; }));
    EXPECT_EQ(documentPaths(), (std::vector<std::string>{a, b}));
    std::string told;
    for (const std::string& text : answers.texts) told += "[" + text + "] ";
    ASSERT_EQ(answers.texts.size(), 4u) << told;
    EXPECT_EQ(answers.texts.back(), readme + "\n" + kNoFormatClaims);
}

}  // namespace
