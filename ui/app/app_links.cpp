#include "ui/app/app_links.h"

#include <QMessageBox>

#include "document/doc_host.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "ui/app/zud_app.h"
#include "ui/frame/frame_links.h"
#include "ui/view/view_links.h"

namespace {

CZudDoc* appLinksDocumentOf(CDocument& document) {
    return dynamic_cast<CZudDoc*>(&document);
}

}  // namespace

void installApplicationLinks(CZudApp&) {
    installViewLinks();
    DocHost& host = docHost();
    host.mainWindow = []() -> void* {
        CZudApp* app = zudApp();
        return app ? static_cast<QWidget*>(app->m_pMainWnd) : nullptr;
    };
    host.activeDocument = []() -> CZudDoc* {
        CZudApp* app = zudApp();
        CDocument* document =
            app && app->m_pMainWnd ? app->m_pMainWnd->GetActiveDocument() : nullptr;
        return document ? appLinksDocumentOf(*document) : nullptr;
    };
    host.dialogData = []() -> DialogDataList* {
        CZudApp* app = zudApp();
        return app ? &app->dialogData() : nullptr;
    };
    host.askYesNo = [](const std::string& text) {
        CZudApp* app = zudApp();
        return QMessageBox::question(app ? app->m_pMainWnd : nullptr, QStringLiteral("Lumicraft"),
                                     QString::fromStdString(text)) == QMessageBox::Yes;
    };
    host.showStop = [](const std::string& text, const std::string& title) {
        CZudApp* app = zudApp();
        QMessageBox::critical(app ? app->m_pMainWnd : nullptr, QString::fromStdString(title),
                              QString::fromStdString(text));
    };

    FrameLinks& links = frameLinks();
    links.documentBusy = [](CDocument& document) {
        CZudDoc* doc = appLinksDocumentOf(document);
        return doc && doc->busy != 0;
    };
    links.eightBitDocument = [](CDocument& document) {
        CZudDoc* doc = appLinksDocumentOf(document);
        return !doc || doc->state.info.bitsPerChannel == 8;
    };
    links.plugins = []() {
        std::vector<PluginMenuEntry> entries;
        if (CZudApp* app = zudApp())
            for (const PluginEntry& entry : app->plugins())
                entries.push_back({entry.name, entry.category});
        return entries;
    };
}
