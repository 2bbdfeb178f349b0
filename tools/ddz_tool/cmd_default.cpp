// The demonstration shown when ddz-tool runs without arguments: one hand told move by move,
// then a summary of a thousand hands played the same way.
#include <cstdio>

#include "command.h"
#include "sim_harness.h"

int runToolDefault(int /*argc*/, char** /*argv*/) {
    std::printf(
        "Dou Dizhu: one landlord against two farmers. The human sits in the centre\n"
        "and is played automatically here; left and right are computer players.\n\n");
    SimOptions o;
    o.hands = 1000;
    o.seed = 20240227;
    o.mode = 1010;
    o.trace = stdout;
    o.traceHands = 1;
    SimSummary s;
    const int rc = runSimulation(o, s);
    if (rc != 0) return rc;
    std::printf("The same table for %d hands:\n", s.hands);
    printSimSummary(stdout, o, s, false);
    std::printf(
        "\nMore: ddz-tool help, ddz-tool sim --hands 10000 --json, "
        "ddz-tool classify 3 3 3 4\n");
    return s.violations ? 1 : 0;
}
