#pragma once
// Gift-pack offers that the result dialogs make.

// The pack offered when the player lacks the gold to enter an endgame level: the casual-play
// pack when the limited-time pack was already bought, else the limited-time pack.
void showGoldShortageGift();
