/*
 * Drives the file dialog from a list of scripted actions and prints what comes of it: notices,
 * chosen files, the selected type and its option record in hex. The entry point sorts the
 * arguments into a DialogRun, installs its own Notifier and gives the dialog a driver that replays
 * the actions. Replay and notifier share the scripted answer, and a failed action travels back
 * through the run's failure text. Driver and notifier are taken out again before the locals they
 * refer to go away.
 */
#include "tests/tools/imgcore_probe/dialog_command.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/platform_seams.h"
#include "imgcore/dialogs/dialog_host.h"
#include "imgcore/dialogs/file_dialog.h"

namespace {

struct DialogRun {
    std::string mode, optFile, grab;
    std::vector<std::string> actions;
    bool ok = false;
    std::string failure;  // an action that could not be carried out
};

// What the dialog says and asks, printed one line each (line breaks as \n) as it comes; a
// question takes the answer the script set (answer=yes|no), else the one Return would give.
class DialogPrintedNotices : public Notifier {
  public:
    void show(NoticeKind, const char*, const char* text) override { print("message", text); }
    bool ask(NoticeKind, const char*, const char* text, DefaultAnswer byDefault) override {
        print("question", text);
        return answer.empty() ? byDefault == DefaultAnswer::Yes : answer == "yes";
    }
    // Empty until an answer action sets it, then kept for later questions until replaced, so the
    // script must set it ahead of the action that raises the question.
    std::string answer;

  private:
    static void print(const char* what, const char* text) {
        std::string line = what;
        line += ' ';
        for (const char* p = text ? text : ""; *p; ++p)
            line += *p == '\n' ? std::string("\\n") : std::string(1, *p);
        std::printf("%s\n", line.c_str());
        // Flushed per line so that a reader on a pipe sees a notice while the dialog is still
        // running.
        std::fflush(stdout);
    }
};

// Slots 0 to 3 are tried in order and the first hit wins, so an id present in two slots means the
// lower one; slot -1 is the last resort.
QWidget* dialogFindControl(JQFileDialog& d, int id) {
    for (int slot = 0; slot < 4; ++slot)
        if (QWidget* w = d.panelControl(slot, id)) return w;
    return d.panelControl(-1, id);
}

void dialogReplay(JQFileDialog& d, DialogRun& run, DialogPrintedNotices& notices) {
    for (const std::string& a : run.actions) {
        // Only the first '=' splits, so "set=12:a=b" gives the name "set" and the value "12:a=b";
        // a bare "ok" is all name with an empty value.
        const size_t eq = a.find('=');
        const std::string name = a.substr(0, eq),
                          value = eq == std::string::npos ? "" : a.substr(eq + 1);
        if (name == "folder") {
            d.chooseFolder(value);
        } else if (name == "answer" && (value == "yes" || value == "no")) {
            notices.answer = value;
        } else if (name == "type") {
            d.chooseType(d.typeOfExtension(value));
        } else if (name == "name") {
            d.typeName(value);
        } else if (name == "select") {
            d.selectName(value);
        } else if (name == "set" || name == "click") {
            // atoi stops at the colon: "set=12:5" gives id 12 and the text "5". A set without a
            // colon counts as failed, while click needs the id alone.
            const int id = std::atoi(value.c_str());
            const size_t colon = value.find(':');
            QWidget* c = dialogFindControl(d, id);
            const bool done = name == "click" ? clickControl(c)
                                              : colon != std::string::npos &&
                                                    setControlValue(c, value.substr(colon + 1));
            if (!done) run.failure = a;
        } else if (name == "ok" || name == "cancel") {
            JQFileDialog::settle();
            // The picture has to be taken before the click, while the dialog is still open.
            if (!run.grab.empty()) grabWindow(d.dialogWindow(), run.grab);
            if (name == "ok") {
                d.clickOk();
            } else {
                d.clickCancel();
            }
        } else {
            run.failure = a;
        }
        JQFileDialog::settle();
        if (!run.failure.empty()) break;
    }
    // A script that leaves the dialog open ends it as a cancel.
    d.clickCancel();
}

void dialogPrintRecord(const ImageLIB::DLGOPT* blob) {
    if (!blob) return;
    const char* ext = blob->selExt;
    // selExt may fill its four bytes with no terminator, hence the bounded length and the %.*s.
    std::printf("type %.*s\n", int(strnlen(ext, 4)), ext);
    const iIMGIO::DLGINFO* rec = blob->dlgInfo(ext);
    // A selected type without a record of its own falls back to the first record, if there is one.
    if (!rec && blob->typeNum() > 0) rec = blob->dlgInfo(0);
    if (!rec) return;
    std::printf("record ");
    const auto* bytes = reinterpret_cast<const uint8_t*>(rec);
    for (unsigned i = 0; i < rec->size; ++i) std::printf("%02x", bytes[i]);
    std::printf("\n");
}

int dialogUsage() {
    std::fprintf(stderr,
                 "usage: imgcore_probe dialog open|save|setup-open|setup-save [opt=FILE] "
                 "[grab=OUT.png] ACTION...\n");
    return 1;
}

}  // namespace

extern "C" int imgcoreProbeDialog(int argc, char** argv, ImageLIB::FileIO& io) {
    DialogRun run;
    run.mode = argv[2];
    const bool open = run.mode == "open" || run.mode == "setup-open";
    const bool setup = run.mode.rfind("setup-", 0) == 0;
    if (!open && run.mode != "save" && run.mode != "setup-save") return dialogUsage();
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("opt=", 0) == 0) {
            run.optFile = a.substr(4);
        } else if (a.rfind("grab=", 0) == 0) {
            run.grab = a.substr(5);
        } else {
            run.actions.push_back(a);
        }
    }
    // Slots 0 (open) and 1 (save) are loaded together and written back together below, so a run of
    // one kind carries the other's options along.
    if (!run.optFile.empty())
        ImageLIB::readFileDLGOPT(run.optFile.c_str(), &currentFileDLGOPT(0), &currentFileDLGOPT(1));
    DialogPrintedNotices notices;
    Notifier* before = Notifier::install(&notices);
    const int status = withDialogHost([&] {
        JQFileDialog::setDriver([&](JQFileDialog& d) { dialogReplay(d, run, notices); });
        ImageLIB lib;
        ImageLIB::FileDlg req;
        req.maxFiles = 32;
        ImageLIB::FileBuf files;
        const int kind = open ? 0 : 1;
        const ImageLIB::DLGOPT* result = nullptr;
        if (setup) {
            const bool ok = open ? lib.openDlg(nullptr, req, io, true, nullptr)
                                 : lib.saveDlg(nullptr, req, io, true, nullptr);
            // The setup dialogs return just a bool, so the options are fetched from the current
            // ones of the same kind.
            if (ok) result = currentFileDLGOPT(kind).blob();
        } else {
            if (!open) req.maxFiles = 1;
            result = open ? lib.openDlg(nullptr, req, files, io, true, nullptr)
                          : lib.saveDlg(nullptr, req, files, io, true, nullptr);
            if (result)
                for (int i = 0; i < files.num(); ++i) std::printf("file %s\n", files[i]);
        }
        JQFileDialog::setDriver(nullptr);
        // Tested before the result, because a failed script ends in a cancel and would otherwise
        // be reported as status 3.
        if (!run.failure.empty()) {
            std::fprintf(stderr, "dialog: cannot carry out %s\n", run.failure.c_str());
            return 1;
        }
        // Status 3 sets a dialog that gave no result apart from an error (1); the option file is
        // then left as it was.
        if (!result) return 3;
        dialogPrintRecord(result);
        if (!run.optFile.empty() &&
            !ImageLIB::writeFileDLGOPT(run.optFile.c_str(), &currentFileDLGOPT(0),
                                       &currentFileDLGOPT(1))) {
            std::fprintf(stderr, "%s: cannot write\n", run.optFile.c_str());
            return 1;
        }
        return 0;
    });
    Notifier::install(before);
    return status;
}
