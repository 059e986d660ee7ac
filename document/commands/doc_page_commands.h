#pragma once
// Page setup of the document, and a duplicate of it opened as a new document.

class CZudDoc;

inline constexpr char kDuplicateFailedText[] = "複製できませんでした。";

int runPageSetup(CZudDoc& doc);
int runDuplicateDocument(CZudDoc& doc);
