#include "PlayingCards.h"
