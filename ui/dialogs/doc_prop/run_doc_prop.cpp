/*
 * Runs the properties dialog for one document: collects the properties as UTF-8 strings, copies
 * them into the fields of the three pages, waits for the dialog, and after OK hands the eight
 * editable summary texts back to the document. The fields have to be set before DoModal, which
 * shows them, and read after it, when OK has stored the controls. Everything else on the pages is
 * for display and is not taken back.
 */
#include "ui/dialogs/doc_prop/run_doc_prop.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>

#include "document/commands/doc_properties.h"
#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "ui/dialogs/ddx/message_answerer.h"
#include "ui/dialogs/doc_prop/dlg_doc_prop.h"
#include "ui/dialogs/doc_prop/program_icon.h"

namespace {

// The length is passed along, so the conversion does not stop at a zero byte.
QString docPropText(const std::string& utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string docPropBack(const QString& text) {
    return text.toUtf8().toStdString();
}

}  // namespace

QIcon documentFileIcon(const QString& path) {
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    return icon.isNull() ? programIcon() : icon;
}

void runDocumentPropertiesDialog(CZudDoc& doc) {
    const DocPropertiesFields f = collectDocumentProperties(doc);
    // The dialog runs without an owner when the host has no mainWindow callback set.
    QWidget* owner = docHost().mainWindow ? static_cast<QWidget*>(docHost().mainWindow()) : nullptr;
    Dlg_Doc_Prop dialog(owner);
    dialog.title = docPropText(f.windowTitle);
    // g, s and t refer to the dialog's own pages, so s holds the edited texts once DoModal has
    // returned after OK.
    Dlg_PropPage_FileInfo& g = dialog.fileInfo;
    g.fileName = docPropText(f.name);
    g.type = docPropText(f.type);
    g.location = docPropText(f.location);
    g.size = docPropText(f.size);
    g.shortName = docPropText(f.dosName);
    g.created = docPropText(f.created);
    g.modified = docPropText(f.modified);
    g.accessed = docPropText(f.accessed);
    g.readOnly = f.readOnly;
    g.hidden = f.hidden;
    g.archive = f.archive;
    g.system = f.system;
    // Without an icon file the icon stays null and the button paints nothing.
    if (!f.iconFile.empty()) g.icon = documentFileIcon(docPropText(f.iconFile));
    Dlg_PropPage_SummInfo& s = dialog.summInfo;
    s.appName = docPropText(f.summary.appName);
    s.title = docPropText(f.summary.title);
    s.subject = docPropText(f.summary.subject);
    s.author = docPropText(f.summary.author);
    s.manager = docPropText(f.summary.manager);
    s.company = docPropText(f.summary.company);
    s.category = docPropText(f.summary.category);
    s.keywords = docPropText(f.summary.keywords);
    s.comments = docPropText(f.summary.comments);
    Dlg_PropPage_Statistics& t = dialog.statistics;
    t.createTime = docPropText(f.createTime);
    t.saveTime = docPropText(f.saveTime);
    t.accessDate = docPropText(f.accessDate);
    t.printTime = docPropText(f.printTime);
    t.lastAuthor = docPropText(f.lastAuthor);
    t.revision = docPropText(f.revision);
    t.editTime = docPropText(f.editTime);
    t.imageSize = docPropText(f.imageSize);
    t.layerCount = docPropText(f.layerCount);
    t.colorModel = docPropText(f.colorModel);
    t.colors = docPropText(f.colors);
    // Cancel, Escape and closing the window all end here, with no summary applied.
    if (dialog.DoModal() != Dlg_Doc_Prop::kIdOk) return;
    // appName is left out, as the page only shows it. f.summary still holds the texts from before
    // the dialog and goes to applyDocumentSummary together with these.
    DocSummaryTexts back;
    back.title = docPropBack(s.title);
    back.subject = docPropBack(s.subject);
    back.author = docPropBack(s.author);
    back.manager = docPropBack(s.manager);
    back.company = docPropBack(s.company);
    back.category = docPropBack(s.category);
    back.keywords = docPropBack(s.keywords);
    back.comments = docPropBack(s.comments);
    // The dialog keeps itself open on a text that cannot be kept; this is the last word.
    if (!applyDocumentSummary(doc, f.summary, back))
        showDialogMessage(owner, QString::fromUtf8("要約の変更を保存できませんでした。"));
}
