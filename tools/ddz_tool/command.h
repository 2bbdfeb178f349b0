#pragma once
// ddz-tool's commands register themselves here, one cmd_*.cpp per command, so that each
// command can grow without touching the others.
//
//   static int runFoo(int argc, char** argv);   // argv[0] is the command name
//   static const ToolCommand kFoo("foo", "foo <args>   what it does", runFoo, fooHelp);
//
// `ddz-tool foo --help` (or -h anywhere after the command, or `ddz-tool help foo`) prints the
// usage line and the longer text and exits 0 without running the command.
// Exit codes: 0 success (or "yes"), 1 "no" or a failed check, 2 bad input.

#include <string>
#include <vector>

struct ToolCommand {
    using Run = int (*)(int argc, char** argv);
    using Help = std::string (*)();  // text after the usage line in `--help`
    ToolCommand(const char* name, const char* usage, Run run, Help help = nullptr);
    const char* name;
    const char* usage;
    Run run;
    Help help;
};

const std::vector<const ToolCommand*>& toolCommands();

// The command run when ddz-tool is started with no arguments (a short demonstration).
int runToolDefault(int argc, char** argv);
