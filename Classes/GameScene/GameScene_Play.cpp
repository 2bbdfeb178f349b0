// Play turns of the three seats, hosting, the endgame clock, the hand end, leaving and pausing.
#include "GameScene/GameScene.h"
