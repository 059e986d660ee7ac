#include "ui/app/stereo_pattern_source.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QThread>
#include <new>

#include "app/text/cp932_convert.h"
#include "document/bmp_file_load_io.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "filters/third/engines/filter_stereoview_pattern.h"

namespace {

// The shell's loader touches the active document and the cursor, both UI-thread state.
std::unique_ptr<JQ::FBitmap> loadPatternOnUiThread(const std::string& utf8Path) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::unique_ptr<JQ::FBitmap> picture;
    try {
        picture = loadImageAsRgb(utf8Path);
    } catch (const JQ::Err&) {
        // Out of memory for the picture: the filter runs without a pattern.
    } catch (const std::bad_alloc&) {
    }
    QGuiApplication::restoreOverrideCursor();
    return picture;
}

}  // namespace

std::unique_ptr<JQ::FBitmap> loadStereoPatternPicture(const std::string& cp932Path) {
    const std::optional<std::string> utf8 = utf8FromCp932Text(cp932Path);
    if (!utf8 || utf8->empty()) return nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) return loadPatternOnUiThread(*utf8);
    // The UI thread keeps handling events while it waits for a worker, so this call is served.
    std::unique_ptr<JQ::FBitmap> picture;
    QMetaObject::invokeMethod(
        app, [&] { picture = loadPatternOnUiThread(*utf8); }, Qt::BlockingQueuedConnection);
    return picture;
}

void installStereoPatternLoader() {
    setStereoPatternLoader(&loadStereoPatternPicture);
}
