// The human's hand and the plays on the table: layout, the reveal during the deal, and touch
// selection.
#include "GameScene/GameScene.h"
