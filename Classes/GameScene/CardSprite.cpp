#include "GameScene/CardSprite.h"
