#pragma once
// The document properties command's dialog: filled from the document and its file, the summary
// page taken back after OK.

class CZudDoc;
class QIcon;
class QString;

// The file's icon from the desktop's icon provider, else the program's own icon.
QIcon documentFileIcon(const QString& path);
// Shows the dialog for the document, owned by the main window.
void runDocumentPropertiesDialog(CZudDoc& doc);
