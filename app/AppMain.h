#pragma once
// The game's entry for every non-demo run of ddz-game:
//   ddz-game [--resources DIR] [--writable DIR] [--seconds N]   a window (N: close after N s)
//   ddz-game --headless --seconds N --screenshot-every S --out DIR [--width PX --height PX]
// The headless run uses the offscreen backend with the virtual clock and writes what a player
// would see every S seconds as DIR/shot_NNN.png. Returns the process exit code (2: bad
// arguments, one line on stderr).

int ddzGameMain(int argc, char** argv);
