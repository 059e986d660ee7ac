#pragma once
// The question before a modified document closes (its window, Close All, the end of the
// program): Yes saves it, No discards the changes, Cancel keeps it open.

#include <string>

class CDocument;

// " への変更を保存しますか？" after the document's file name (its title without a file).
std::string saveChangesQuestion(const CDocument& document);

// Makes every modified document ask through a message box owned by the main window.
void installSaveChangesPrompt();
