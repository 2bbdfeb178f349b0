// ddz-tool: the match core from the command line (classify, search, simulate, bench).
#include <cstdio>
#include <cstring>

#include "command.h"

namespace {
std::vector<const ToolCommand*>& registry() {
    static std::vector<const ToolCommand*> commands;
    return commands;
}

void usage(FILE* out) {
    std::fprintf(out, "usage: ddz-tool <command> [arguments]\n\ncommands:\n");
    for (const ToolCommand* c : registry()) std::fprintf(out, "  %s\n", c->usage);
}
}  // namespace

ToolCommand::ToolCommand(const char* n, const char* u, Run r) : name(n), usage(u), run(r) {
    registry().push_back(this);
}

const std::vector<const ToolCommand*>& toolCommands() { return registry(); }

int main(int argc, char** argv) {
    if (argc < 2) return runToolDefault(argc, argv);
    if (!std::strcmp(argv[1], "help") || !std::strcmp(argv[1], "--help") ||
        !std::strcmp(argv[1], "-h")) {
        usage(stdout);
        return 0;
    }
    for (const ToolCommand* c : registry()) {
        if (!std::strcmp(argv[1], c->name)) return c->run(argc - 1, argv + 1);
    }
    std::fprintf(stderr, "ddz-tool: unknown command '%s'\n", argv[1]);
    usage(stderr);
    return 2;
}
