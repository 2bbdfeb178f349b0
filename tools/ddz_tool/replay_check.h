#pragma once
// Plays a replay file's hand back and compares it (see replay_file.h for the file).

#include <string>

#include "replay_file.h"

// Plays the hand back in a fresh engine in `scratchFolder`. 0 when every computer decision
// and the settlement are the same, 1 with the first difference in `message`, 2 when the
// file cannot be played back (message says why).
int checkReplay(const ReplayHand& hand, const std::string& scratchFolder, std::string& message);
