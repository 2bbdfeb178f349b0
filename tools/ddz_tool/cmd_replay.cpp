// ddz-tool replay: plays replay files back through the match core and compares.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "command.h"
#include "replay_check.h"
#include "temp_dir.h"

namespace {

// Works through the named files one at a time and folds their results into a single exit code. For
// each file, readFile, parseReplay and checkReplay run in that order and share one message string,
// and the result code 0, 1 or 2 then picks the line to print and its stream. A file that fails
// does not end the run, so the ones after it are still checked. kReplay at the end ties the
// command name to runReplay and the help text.
constexpr const char* kHelp =
    "  Plays each replay file (one hand as JSON lines, see the README's \"Replays\") back\n"
    "  through the match core and checks that every computer decision and the settlement\n"
    "  come out the same. Prints one line per file.\n"
    "  Exit 0 when all are the same, 1 naming the first difference, 2 when a file cannot be\n"
    "  read (missing, truncated, damaged or from another version).\n";

std::string help() { return kHelp; }

// 4 << 20 is 4194304 bytes, which bounds the buffer readFile allocates whatever file it is given.
constexpr std::streamsize kMaxFile = 4 << 20;

bool readFile(const std::string& name, std::string& text, std::string& err) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        err = "cannot open the file";
        return false;
    }
    // Room for one byte beyond the limit: a file of exactly kMaxFile bytes passes, while a longer
    // one gives itself away by filling the extra byte.
    text.assign(static_cast<size_t>(kMaxFile) + 1, '\0');
    in.read(&text[0], kMaxFile + 1);
    // A file shorter than the buffer leaves the stream in a failed state, which is normal here, so
    // the count of bytes read decides and not the stream's state.
    text.resize(static_cast<size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > kMaxFile) {
        err = "larger than any replay (" + std::to_string(kMaxFile) + " bytes)";
        return false;
    }
    return true;
}

int runReplay(int argc, char** argv) {
    bool quiet = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quiet") {
            // Only a double dash marks an option; "-" or "-x" is taken as a file name.
            quiet = true;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            std::fprintf(stderr, "ddz-tool replay: unknown option %s (see --help)\n", a.c_str());
            return 2;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::fprintf(stderr, "ddz-tool %s: missing arguments (see --help)\n", "replay");
        return 2;
    }
    int worst = 0;
    for (const std::string& f : files) {
        std::string text, msg;
        ReplayHand hand;
        int rc;
        // Parsing is skipped when reading fails, so msg keeps the reason from the step that
        // failed.
        if (!readFile(f, text, msg) || !parseReplay(text, hand, msg)) {
            rc = 2;
        } else {
            try {
                // A fresh engine record for each file, removed afterwards.
                tempdir::TempDir scratch("ddz-replay-");
                rc = checkReplay(hand, scratch.path().string(), msg);
            } catch (const std::exception& e) {
                msg = e.what();
                rc = 2;
            }
        }
        // --quiet hides only this line; differences and errors are still printed.
        if (rc == 0 && !quiet)
            std::printf("%s: same (%zu decisions and the settlement)\n", f.c_str(),
                        hand.events.size());
        if (rc == 1) std::printf("%s: differs: %s\n", f.c_str(), msg.c_str());
        if (rc == 2) std::fprintf(stderr, "ddz-tool replay: %s: %s\n", f.c_str(), msg.c_str());
        // The codes rise with severity, so results 0, 2, 1 over three files give exit code 2.
        worst = std::max(worst, rc);
    }
    return worst;
}

const ToolCommand kReplay("replay",
                          "replay [--quiet] FILE...   play replay files back and compare every "
                          "computer decision and the settlement",
                          runReplay, help);

}  // namespace
