// The program from outside: build/app/lumicraft started as scripts/run.sh starts it, with two
// files, then a second start with a third; the running instance reports its open documents
// through the test-only switch LUMICRAFT_REPORT_DOCUMENTS; a print from the command line to our PDF
// printer, read back with poppler.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/ui/app/app_ui_test_support.h"

namespace {

using appuitest::pumpUntil;

// Both processes get the same private folders and report file from startProcess, so a second start
// can meet the first and reported() reads one shared list.
class LumicraftProgramTest : public appuitest::PrivateFoldersTest {
  protected:
    // The program is looked up relative to the test executable, two folders up and then into app.
    // The skip returns before report is set; TearDown still runs and then finds both processes not
    // running.
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/../../app/lumicraft");
        if (!QFileInfo::exists(program)) GTEST_SKIP() << "build/app/lumicraft is not built";
        report = folder / "documents.txt";
    }
    // Children are ended before the base teardown, including those left running when an ASSERT
    // ended the test early.
    void TearDown() override {
        for (QProcess* p : {&running, &second})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        PrivateFoldersTest::TearDown();
    }

    // A failed ASSERT here returns only from this helper, so the test goes on and its later waits
    // fail too.
    void startProcess(QProcess& process, const QStringList& arguments) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LUMICRAFT_ENV"),
                   QString::fromStdString((folder / "env").string()));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QString::fromStdString((folder / "config").string()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime().string()));
        env.insert(QStringLiteral("LUMICRAFT_REPORT_DOCUMENTS"),
                   QString::fromStdString(report.string()));
        process.setProcessEnvironment(env);
        // Lets the tests pass bare file names as arguments.
        process.setWorkingDirectory(QString::fromStdString(files().string()));
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }

    // Reads the file afresh on each call. While it doesn't exist yet the list is empty, so polling
    // may begin before the program has written anything.
    std::vector<std::string> reported() const {
        std::ifstream in(report);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    QString program;
    std::filesystem::path report;
    QProcess running, second;
};

TEST_F(LumicraftProgramTest, OpensBothFilesAndTakesASecondStartsFile) {
    // Written by Qt's own encoders, independent of the program's readers.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 240));
    for (const char* name : {"a.png", "b.jpg", "c.png"})
        ASSERT_TRUE(image.save(QString::fromStdString((files() / name).string())));
    // The arguments are bare names but the report is compared with full paths, so the program must
    // resolve them against its working directory.
    const std::string a = (files() / "a.png").string(), b = (files() / "b.jpg").string(),
                      c = (files() / "c.png").string();

    startProcess(running, {QStringLiteral("a.png"), QStringLiteral("b.jpg")});
    EXPECT_TRUE(pumpUntil([&] { return reported().size() >= 2; }, 30000))
        << running.readAllStandardError().toStdString();
    // The wait only needs two lines; this also checks their order and that nothing else was
    // opened.
    EXPECT_EQ(reported(), (std::vector<std::string>{a, b}));

    // A second start forwards its file and ends at once with 0.
    startProcess(second, {QStringLiteral("c.png")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // The second process ending doesn't mean the first has opened the file yet, hence another
    // wait.
    EXPECT_TRUE(pumpUntil([&] { return reported().size() >= 3; }, 30000));
    EXPECT_EQ(reported(), (std::vector<std::string>{a, b, c}));
    EXPECT_EQ(running.state(), QProcess::Running);
}

// Runs poppler's tools on the program's output (labelled as a check with outside tools).
class LumicraftProgramPdf : public LumicraftProgramTest {};

// Red depends on x alone and green on y alone, so a shifted, flipped or swapped picture shows. In
// a 30 by 20 picture nothing wraps: the last pixel (29, 19) gives 145, 171, 220.
QRgb programPdfPattern(int x, int y) {
    return qRgb((x * 5) & 255, (y * 9) & 255, (x * 3 + y * 7) & 255);
}

TEST_F(LumicraftProgramPdf, PrintToOurPdfPrinterWritesThePortsFileAndEndsWithZero) {
    if (std::system("pdfinfo -v > /dev/null 2>&1 && pdfimages -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "poppler-utils missing";
    constexpr int kW = 30, kH = 20;
    QImage image(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) image.setPixel(x, y, programPdfPattern(x, y));
    ASSERT_TRUE(image.save(QString::fromStdString((files() / "p.png").string())));
    const std::string pdf = (folder / "out.pdf").string();

    // The order after -pt is file, printer, driver, port; the port is the path the PDF is written
    // to.
    startProcess(running,
                 {QStringLiteral("-pt"), QStringLiteral("p.png"), QStringLiteral("Lumicraft PDF"),
                  QStringLiteral("x"), QString::fromStdString(pdf)});
    ASSERT_TRUE(running.waitForFinished(30000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0) << running.readAllStandardError().toStdString();
    const std::string info = (folder / "info.txt").string();
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()), 0);
    std::stringstream text;
    text << std::ifstream(info).rdbuf();
    EXPECT_NE(text.str().find("Pages:           1"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("(A4)"), std::string::npos) << text.str();

    const std::string prefix = (folder / "img").string();
    // Extracts the embedded image rather than rendering the page, so its size is in the picture's
    // own pixels, whatever the scale on paper.
    ASSERT_EQ(std::system(("pdfimages '" + pdf + "' '" + prefix + "'").c_str()), 0);
    QImage printed(QString::fromStdString(prefix + "-000.ppm"));
    // A missing or unreadable file gives a null image of size 0 by 0, which stops here before any
    // pixel is read.
    ASSERT_EQ(printed.size(), QSize(kW, kH));
    int wrong = 0;
    // Exact equality means the PDF must hold the picture without loss. Counting first gives one
    // failure instead of up to 600.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (printed.pixel(x, y) != programPdfPattern(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

}  // namespace
