// Creation and entry, the one-second tick, the deal, bidding and doubling.
#include "GameScene/GameScene.h"

int s_nLaiziValue = 0;
