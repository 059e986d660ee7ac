#pragma once
// Files dropped on the main window open as documents. Only local file URLs count: remote URLs,
// text and other data are refused.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QMimeData;

// The local files the data names, in order; empty when it names none.
std::vector<std::string> droppedLocalFiles(const QMimeData& data);

// Accepts drags of local files on the watched window and opens them after the drop.
class FileDropFilter : public QObject {
  public:
    using OpenFile = std::function<void(const std::string& path)>;
    FileDropFilter(QObject* parent, OpenFile openFile);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    OpenFile openFile_;
};
