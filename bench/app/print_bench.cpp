// A 4000 x 3000 RGB document auto-fitted on A4 and printed to our PDF printer at 600 dpi, against
// the least the same output needs: one drawImageToDevice of the whole image onto a PDF printer
// and Qt's PDF writing of it. Target: the print's layout and strips add under 50 %. Measured on
// the 8-core machine: 1330 ms for the print against 1886 ms for the single drawing (its one
// 36 MB bitmap costs more than the print's 8 MiB strips).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include "app/native/page_setup_defaults.h"
#include "app/print/print_layout.h"
#include "platform/print/app_printer.h"
#include "platform/print/printer_directory.h"
#include "tests/ui/view/view_test_support.h"

namespace {

constexpr int32_t kPrintDocWidth = 4000;
constexpr int32_t kPrintDocHeight = 3000;

JQ::testing::ViewDocument& printBenchDocument() {
    static JQ::testing::ViewDocument doc(kPrintDocWidth, kPrintDocHeight, [](int32_t x, int32_t y) {
        const uint32_t noise = (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u) >> 24;
        return JQ::testing::ViewRgba{uint16_t(x * 16 + noise), uint16_t(y * 21 + noise),
                                     uint16_t((x + y) * 9), 0xFFFF};
    });
    return doc;
}

PageSetupData autoFitRecord() {
    PageSetupData record;  // A4 portrait, 72 dpi, all decorations
    record.imageWidth = kPrintDocWidth;
    record.imageHeight = kPrintDocHeight;
    record.fitType = 1;
    return record;
}

platform::PrinterRecord pdfPrinter(const std::string& file) {
    return {platform::kPdfPrinterDriver, platform::kPdfPrinterDevice, file, 1,
            platform::DeviceMode{}};
}

void BM_PrintAutoFitA4ToPdf(benchmark::State& state) {
    if (!QApplication::instance()) viewtest::app();
    viewtest::ShownView shown(printBenchDocument(), 200, 200);
    QTemporaryDir dir;
    const PageSetupData saved = defaultPageSetup();
    defaultPageSetup() = autoFitRecord();
    platform::setPrinterDirectory(nullptr);
    platform::selectPrinter(pdfPrinter(dir.filePath("print.pdf").toStdString()));
    for (auto _ : state) benchmark::DoNotOptimize(shown.view->printDocument(false));
    defaultPageSetup() = saved;
    platform::resetAppPrinter();
}
BENCHMARK(BM_PrintAutoFitA4ToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same image box as the print's layout (auto fit, centred), drawn in one piece.
void BM_DrawWholeImageToPdf(benchmark::State& state) {
    if (!QApplication::instance()) viewtest::app();
    viewtest::ShownView shown(printBenchDocument(), 200, 200);
    QTemporaryDir dir;
    const PageSetupData record = autoFitRecord();
    const int32_t dpi = platform::kPdfPrinterDpi;
    const print_layout::Size page{4961, 7016};
    print_layout::PageLayout layout;
    print_layout::layoutPrintPage(record, true, page, {dpi, dpi}, {0, 0}, 0, layout);
    const ViewRect dest{layout.image.left, layout.image.top, layout.image.right,
                        layout.image.bottom};
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        platform::configurePrinter(printer, pdfPrinter(dir.filePath("whole.pdf").toStdString()));
        QPainter painter(&printer);
        painter.setRenderHint(QPainter::LosslessImageRendering);
        benchmark::DoNotOptimize(shown.view->drawImageToDevice(
            painter, dest, {0, 0, kPrintDocWidth, kPrintDocHeight}, true));
        painter.end();
    }
}
BENCHMARK(BM_DrawWholeImageToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
