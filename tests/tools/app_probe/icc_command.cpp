// app_probe icc [folder=DIR] [apply=BLOCK]: the profiles the ICC settings list, one line each
// "LIST<TAB>DESCRIPTION<TAB>FILE" (LIST monitor, printer, cmyk or scanner; the description in
// UTF-8), from DIR or the colour folder. apply= runs the settings' OK steps on a 2100-byte block
// over the Env folder (LUMICRAFT_ENV) and prints "scanner-match N" and "printer-match N".
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/env/program_folder.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/color/matching/cmm_install.h"
#include "platform/host/cp932_text.h"
#include "tests/tools/app_probe/adjust_command.h"
#include "tests/tools/app_probe/app_probe.h"
#include "ui/colour/icc/icc_profile_list.h"
#include "ui/colour/icc/icc_settings_apply.h"
#include "ui/colour/icc/icc_settings_block.h"

namespace app_probe {

int iccCommand(int argc, char** argv) {
    std::string folder;
    const char* blockPath = nullptr;
    for (int i = 0; i < argc; ++i) {
        const char* v = nullptr;
        if ((v = optionValue(argv[i], "folder")) && *v) {
            folder = v;
            if (folder.back() != '/') folder += '/';
        } else if ((v = optionValue(argv[i], "apply")))
            blockPath = v;
        else {
            std::fprintf(stderr,
                         "app_probe icc: options: folder=DIR apply=BLOCK\n"
                         "usage: app_probe icc [folder=DIR] [apply=BLOCK]\n");
            return exitUsage;
        }
    }
    std::vector<uint8_t> bytes;
    if (blockPath) {
        std::ifstream in(blockPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read\n", blockPath);
            return exitUsage;
        }
        char c;
        // One byte past the block's size is enough to refuse a longer file.
        while (bytes.size() <= size_t(IccSettingsBlock::kSize) && in.get(c))
            bytes.push_back(static_cast<uint8_t>(c));
    }

    const IccProfileLists lists = listIccProfiles(folder.empty() ? iccColourFolder() : folder);
    constexpr const char* kListNames[] = {"monitor", "scanner", "printer", "cmyk"};
    for (size_t k = 0; k < lists.lists.size(); ++k)
        for (const IccListedProfile& p : lists.lists[k])
            std::printf("%s\t%s\t%s\n", kListNames[k], JQ::utf8FromCp932(p.description).c_str(),
                        p.file.c_str());
    if (!blockPath) return exitOk;

    IccSettingsBlock block;
    if (!block.load(bytes)) {
        std::fprintf(stderr, "JQ::Err %d: %s: not a 2100-byte block\n",
                     static_cast<int>(JQ::errMalformed), blockPath);
        return exitRefused;
    }
    // The program's profile reader, as its start-up installs it.
    JQ::installColorMatchServices();
    const IccMatchFlags flags = iccMatchFlags(block);
    std::printf("scanner-match %d\nprinter-match %d\n", flags.scanner, flags.printer);
    std::fflush(stdout);
    if (!applyIccSettings(block, envFolder())) {
        std::fprintf(stderr, "JQ::Err %d: %s: the colour-matching tables could not be built\n",
                     static_cast<int>(JQ::errMalformed), blockPath);
        return exitRefused;
    }
    return exitOk;
}

}  // namespace app_probe
