#pragma once
// The notice of a file of the books and palettes that could not be read or written (recorders,
// undo snapshots, colour and tone samples, pen brushes): the user learns which file it was; what
// the book or palette held stays as it was.

#include <QString>
#include <filesystem>

QString listFileNotReadText(const std::filesystem::path& file);
QString listFileNotWrittenText(const std::filesystem::path& file);

// A message box with OK over the active window.
void tellListFileFailure(const QString& text);
