#pragma once
// The rules core: stateless card operations. (Filled in by the rules work.)

#include "Card.h"

class CGame_Base {
public:
};
