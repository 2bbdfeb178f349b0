/*
 * Picks one of two packs by the player's buy limit; neither offer gets a callback.
 */
#include "DialogFactory/GiftOffer.h"

#include "DialogFactory/CasualPlayGift.h"
#include "DialogFactory/TimelimitGift.h"
#include "PersonData.h"

void showGoldShortageGift() {
    if (PersonData::getInstance()->getBuyLimited()) {
        CasualPlayGift::Show(nullptr);
    } else {
        TimelimitGift::Show(nullptr);
    }
}
