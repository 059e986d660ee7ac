// engine_probe params get ID OUT.bin: the record's default block. params set ID IN.bin
// [OUT.bin]: the file's bytes handed to the record's setBlock (all of them available); prints
// "accepted" or "refused" and writes the record's block afterwards. Exit 0 accepted (or get
// done), 1 usage, an unknown id or a file that cannot be read or written, 2 refused.
#include "tests/tools/engine_probe/params_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/records/tool_records.h"

namespace engine_probe {

namespace {

int paramsUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe params: %s\n"
                 "usage: engine_probe params get ID OUT.bin | set ID IN.bin [OUT.bin]\n",
                 why);
    return exitUsage;
}

bool paramsWriteBlock(JQ::DataCmdParaBase& record, const char* path) {
    std::vector<uint8_t> block(static_cast<size_t>(record.getBlock(nullptr)));
    record.getBlock(block.data());
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
    const bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace

int paramsCommand(int argc, char** argv) {
    if (argc < 3) return paramsUsage("an operation, a tool id and a file are needed");
    const std::string op = argv[0];
    long id = 0;
    if (!parseInt(argv[1], 0, 99999, id)) return paramsUsage("the tool id is a number");
    auto record = JQ::createToolRecord(static_cast<int32_t>(id));
    if (!record) {
        std::fprintf(stderr, "engine_probe params: no record for tool %ld\n", id);
        return exitUsage;
    }
    if (op == "get") {
        if (argc != 3) return paramsUsage("get takes ID OUT.bin");
        if (!paramsWriteBlock(*record, argv[2])) {
            std::fprintf(stderr, "%s: cannot write\n", argv[2]);
            return exitUsage;
        }
        return exitOk;
    }
    if (op != "set" || argc > 4) return paramsUsage("set takes ID IN.bin [OUT.bin]");
    std::vector<uint8_t> bytes;
    if (!readWholeFile(argv[2], bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return exitUsage;
    }
    const bool accepted = record->setBlock(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    std::printf("%s\n", accepted ? "accepted" : "refused");
    if (argc == 4 && !paramsWriteBlock(*record, argv[3])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[3]);
        return exitUsage;
    }
    return accepted ? exitOk : exitEngineError;
}

}  // namespace engine_probe
