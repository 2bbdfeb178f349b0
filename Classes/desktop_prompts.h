#pragma once
// What a phone host shows in its own windows, shown by the game on a desktop: the question
// before the game ends (the lobby's back key) and the host's toast. Game thread only.

namespace desktopprompt {

// The strings key of the exit question.
constexpr const char* kExitQuestion = "exitGameTip";

// Hands the desktop host the game's dialogs for its exit question and its toasts.
void install();

}  // namespace desktopprompt
