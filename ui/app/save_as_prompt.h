#pragma once
// Save As: the image library's save dialog over every writable format and the native one.

#include <optional>
#include <string>

#include "imgcore/dialogs/file_notify.h"

class CDocument;
class QWidget;

// What the save dialog shows of a program document (size, depth, resolution, layer count); none
// for any other document or one without an image.
std::optional<SaveImageDesc> saveImageDescOf(const CDocument& document);

// The path chosen for the document (its current name proposed), empty when cancelled. The dialog
// starts in the document's folder, or for a document without a file in the preferences' save
// folder, which then becomes the chosen file's folder, for this run and the next.
std::string chooseSavePath(QWidget* owner, const CDocument& document);

// Makes every document's Save As ask through chooseSavePath, the main window as owner.
void installSaveAsPrompt();
