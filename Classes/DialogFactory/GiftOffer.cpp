#include "DialogFactory/GiftOffer.h"

#include "engine/base/log.h"

void showGoldShortageGift() {
    // The shop's pack dialogs take this over; until then the offer is only logged.
    eng::logInfo("gift offer: gold shortage pack");
}
