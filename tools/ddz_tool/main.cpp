// ddz-tool: the match core from the command line (classify, search, simulate, bench).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "command.h"

namespace {
// Keeps the list of commands and hands the command line to the one named first. Each ToolCommand
// adds itself during static initialization, before main runs; the list is a local static so that
// it exists by the first registration, whichever source file is initialized first. main then
// answers help requests itself and passes anything else to the command's run function.
std::vector<const ToolCommand*>& registry() {
    static std::vector<const ToolCommand*> commands;
    return commands;
}

bool isHelp(const char* arg) {
    return !std::strcmp(arg, "--help") || !std::strcmp(arg, "-h") || !std::strcmp(arg, "help");
}

void usage(FILE* out) {
    std::fprintf(out,
                 "usage: ddz-tool <command> [arguments]   (no command: a short demonstration)\n"
                 "       ddz-tool <command> --help\n\ncommands:\n");
    // By name: the registry's order is the linker's.
    std::vector<const ToolCommand*> sorted = registry();
    std::sort(sorted.begin(), sorted.end(), [](const ToolCommand* a, const ToolCommand* b) {
        return std::strcmp(a->name, b->name) < 0;
    });
    for (const ToolCommand* c : sorted) std::fprintf(out, "  %s\n", c->usage);
}

int commandHelp(const ToolCommand& c) {
    std::printf("usage: ddz-tool %s\n", c.usage);
    if (c.help) std::printf("\n%s", c.help().c_str());
    return 0;
}

// An exact, case-sensitive match; null when no command has the name.
const ToolCommand* find(const char* name) {
    for (const ToolCommand* c : registry())
        if (!std::strcmp(name, c->name)) return c;
    return nullptr;
}
}  // namespace

ToolCommand::ToolCommand(const char* n, const char* u, Run r, Help h)
    : name(n), usage(u), run(r), help(h) {
    // Only the address is kept, so a command must be an object that lives as long as the program.
    registry().push_back(this);
}

const std::vector<const ToolCommand*>& toolCommands() { return registry(); }

int main(int argc, char** argv) {
    if (argc < 2) return runToolDefault(argc, argv);
    // The bare word help counts only in this place; after a command it is an ordinary argument.
    if (isHelp(argv[1])) {
        if (argc > 2) {
            if (const ToolCommand* c = find(argv[2])) return commandHelp(*c);
            std::fprintf(stderr, "ddz-tool: unknown command '%s'\n", argv[2]);
            return 2;
        }
        usage(stdout);
        return 0;
    }
    const ToolCommand* c = find(argv[1]);
    if (!c) {
        std::fprintf(stderr, "ddz-tool: unknown command '%s'\n", argv[1]);
        usage(stderr);
        return 2;
    }
    // No argument of any command is spelt like this, so it means help wherever it stands.
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return commandHelp(*c);
    // Shifted by one so that the command sees its own name as argv[0]: "ddz-tool sim --json"
    // arrives as argc 2.
    return c->run(argc - 1, argv + 1);
}
