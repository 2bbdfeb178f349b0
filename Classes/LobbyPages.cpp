#include "LobbyPages.h"

namespace lobbypages {

namespace {

std::function<void(LobbyPage, bool)>& observer() {
    static std::function<void(LobbyPage, bool)> o;
    return o;
}

// Every page starts here; a page that exists opens itself before this answer.
bool notAvailable(LobbyPage page) {
    if (observer()) observer()(page, false);
    return false;
}

}  // namespace

bool available(LobbyPage page) {
    (void)page;
    return false;  // none of the pages is part of the game yet
}

const char* name(LobbyPage page) {
    switch (page) {
        case LobbyPage::Profile:
            return "profile";
        case LobbyPage::Shop:
            return "shop";
        case LobbyPage::Help:
            return "help";
        case LobbyPage::Settings:
            return "settings";
        case LobbyPage::SignIn:
            return "signin";
        case LobbyPage::Missions:
            return "missions";
        case LobbyPage::FortuneGod:
            return "fortunegod";
        case LobbyPage::FortuneGodBuy:
            return "fortunegod-buy";
        case LobbyPage::NewHandGift:
            return "newplayer-pack";
        case LobbyPage::TimelimitGift:
            return "limited-pack";
        case LobbyPage::FestivalGift:
            return "festival-pack";
        case LobbyPage::CasualPlayGift:
            return "casual-pack";
    }
    return "page";
}

bool showProfile(Closed) { return notAvailable(LobbyPage::Profile); }
bool showShop(Closed) { return notAvailable(LobbyPage::Shop); }
bool showHelp() { return notAvailable(LobbyPage::Help); }
bool showSettings(Closed) { return notAvailable(LobbyPage::Settings); }
bool showSignIn(int, bool, Closed, bool) { return notAvailable(LobbyPage::SignIn); }
bool showMissions(Closed) { return notAvailable(LobbyPage::Missions); }
bool showFortuneGod() { return notAvailable(LobbyPage::FortuneGod); }
bool showFortuneGodBuy() { return notAvailable(LobbyPage::FortuneGodBuy); }
bool showGift(LobbyPage pack, Closed) { return notAvailable(pack); }
bool haveMissionComplete() { return false; }
void fortuneCountdown(const std::string&, bool) {}

void setObserver(std::function<void(LobbyPage, bool)> o) { observer() = std::move(o); }

}  // namespace lobbypages
