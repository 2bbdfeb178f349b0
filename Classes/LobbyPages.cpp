#include "LobbyPages.h"

#include "DialogFactory/HelpDialog.h"
#include "DialogFactory/LoginDialog.h"
#include "DialogFactory/MissionDialog.h"
#include "DialogFactory/PersonInfoDialog.h"
#include "DialogFactory/SetDialog.h"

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

bool opened(LobbyPage page) {
    if (observer()) observer()(page, true);
    return true;
}

Dialog::Callback closedBy(Closed onClosed) {
    if (!onClosed) return nullptr;
    return [onClosed = std::move(onClosed)](eng::Node*) { onClosed(); };
}

}  // namespace

bool available(LobbyPage page) {
    switch (page) {
        case LobbyPage::Profile:
        case LobbyPage::Help:
        case LobbyPage::Settings:
        case LobbyPage::SignIn:
        case LobbyPage::Missions:
            return true;
        default:
            return false;
    }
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

bool showProfile(Closed onClosed) {
    PersonInfoDialog::Show(closedBy(std::move(onClosed)));
    return opened(LobbyPage::Profile);
}
bool showShop(Closed) { return notAvailable(LobbyPage::Shop); }
bool showHelp() {
    HelpDialog::Show(nullptr);
    return opened(LobbyPage::Help);
}
bool showSettings(Closed onClosed) {
    SetDialog::Show(true, closedBy(std::move(onClosed)));
    return opened(LobbyPage::Settings);
}
bool showSignIn(int days, bool showKey, Closed onClosed, bool atEntry) {
    LoginDialog::Show(days, showKey, closedBy(std::move(onClosed)), atEntry);
    return opened(LobbyPage::SignIn);
}
bool showMissions(Closed onClosed) {
    MissionDialog::Show(closedBy(std::move(onClosed)));
    return opened(LobbyPage::Missions);
}
bool showFortuneGod() { return notAvailable(LobbyPage::FortuneGod); }
bool showFortuneGodBuy() { return notAvailable(LobbyPage::FortuneGodBuy); }
bool showGift(LobbyPage pack, Closed) { return notAvailable(pack); }
bool haveMissionComplete() { return MissionDialog::haveMissionCompelete(); }
void fortuneCountdown(const std::string&, bool) {}

void setObserver(std::function<void(LobbyPage, bool)> o) { observer() = std::move(o); }

}  // namespace lobbypages
