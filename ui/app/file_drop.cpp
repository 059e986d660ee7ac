/*
 * Turns drag and drop events seen by an event filter into calls of a stored callback, one per
 * local file. Drag enter, drag move and drop judge the data through the same path extraction, so
 * they agree on what is taken. The drop only collects the paths and queues the opening to the
 * event loop.
 */
#include "ui/app/file_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

std::vector<std::string> droppedLocalFiles(const QMimeData& data) {
    std::vector<std::string> files;
    if (!data.hasUrls()) return files;
    // Other URLs in a mixed drop are skipped: two files and a web link give two paths.
    for (const QUrl& url : data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            files.push_back(url.toLocalFile().toStdString());
    return files;
}

FileDropFilter::FileDropFilter(QObject* parent, OpenFile openFile)
    : QObject(parent), openFile_(std::move(openFile)) {}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (drag->mimeData() && !droppedLocalFiles(*drag->mimeData()).empty()) {
                drag->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()) return false;
            std::vector<std::string> files = droppedLocalFiles(*drop->mimeData());
            if (files.empty()) return false;
            drop->acceptProposedAction();
            // Opening may ask or tell the user (a nested event loop): it runs once the drop has
            // been answered, and stops when this filter goes meanwhile.
            QMetaObject::invokeMethod(
                this,
                [self = QPointer<FileDropFilter>(this), files = std::move(files)] {
                    for (const std::string& file : files) {
                        if (!self) return;
                        // Called through a copy: if the callback's nested event loop destroys the
                        // filter, the running callable stays alive.
                        const OpenFile open = self->openFile_;
                        open(file);
                    }
                },
                Qt::QueuedConnection);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
    }
}
