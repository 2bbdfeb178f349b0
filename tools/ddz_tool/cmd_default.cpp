// The demonstration shown when ddz-tool runs without arguments.
#include <cstdio>

#include "command.h"

int runToolDefault(int /*argc*/, char** /*argv*/) {
    std::printf("ddz-tool: the match core from the command line. Try 'ddz-tool help'.\n");
    return 0;
}
