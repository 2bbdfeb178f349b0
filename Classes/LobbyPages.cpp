/*
 * Turns the lobby's page requests into dialog calls and reports the outcome to one shared
 * observer. A show function with a dialog behind it calls that dialog's Show and ends in opened;
 * the rest end in notAvailable, so the answer and the report always agree. available answers from
 * a list of its own, without opening or reporting anything.
 */
#include "LobbyPages.h"

#include "DialogFactory/CasualPlayGift.h"
#include "DialogFactory/CsyBuyDialog.h"
#include "DialogFactory/CsyDialog.h"
#include "DialogFactory/FestivalGift.h"
#include "DialogFactory/NewHandGift.h"
#include "DialogFactory/ShopDialog.h"
#include "DialogFactory/TimelimitGift.h"

namespace lobbypages {

namespace {

// Empty until setObserver is called, so both reporters test it before calling.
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

Dialog::Callback dialogCallback(Closed onClosed) {
    // An empty onClosed becomes a null callback. Wrapping it would give the dialog a callback that
    // looks set but throws std::bad_function_call when run.
    if (!onClosed) return nullptr;
    return [onClosed = std::move(onClosed)](eng::Node*) { onClosed(); };
}

}  // namespace

bool available(LobbyPage page) {
    // Kept by hand beside the show functions: a page that gains a dialog must be added here too,
    // or the lobby will be told it cannot be opened.
    switch (page) {
        case LobbyPage::Shop:
        case LobbyPage::FortuneGod:
        case LobbyPage::FortuneGodBuy:
        case LobbyPage::NewHandGift:
        case LobbyPage::TimelimitGift:
        case LobbyPage::FestivalGift:
        case LobbyPage::CasualPlayGift:
            return true;
        default:
            return false;
    }
}

const char* name(LobbyPage page) {
    // There is no default case, so a compiler can warn when a new page has no name; the return
    // after the switch covers values outside the enum.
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
bool showShop(Closed onClosed) {
    // The lobby's gold "+" and shop buttons open the gift-pack tab.
    ShopDialog::Show(dialogCallback(std::move(onClosed)), 0);
    return opened(LobbyPage::Shop);
}
bool showHelp() { return notAvailable(LobbyPage::Help); }
bool showSettings(Closed) { return notAvailable(LobbyPage::Settings); }
bool showSignIn(int, bool, Closed, bool) { return notAvailable(LobbyPage::SignIn); }
bool showMissions(Closed) { return notAvailable(LobbyPage::Missions); }
bool showFortuneGod() {
    CsyDialog::Show(nullptr);
    return opened(LobbyPage::FortuneGod);
}

bool showFortuneGodBuy() {
    CsyBuyDialog::Show();
    return opened(LobbyPage::FortuneGodBuy);
}

// A pack offer closes itself after a purchase: onClosed runs then (a dismissed offer leaves
// everything as it was).
bool showGift(LobbyPage pack, Closed onClosed) {
    // Wrapped once here; the single case that runs then moves it into its dialog.
    Dialog::Callback callback = dialogCallback(std::move(onClosed));
    switch (pack) {
        case LobbyPage::NewHandGift:
            NewHandGift::Show(std::move(callback));
            break;
        case LobbyPage::TimelimitGift:
            TimelimitGift::Show(std::move(callback));
            break;
        case LobbyPage::FestivalGift:
            FestivalGift::Show(std::move(callback));
            break;
        case LobbyPage::CasualPlayGift:
            CasualPlayGift::Show(std::move(callback));
            break;
        default:
            // A page that is not a pack opens nothing here, even if it has its own function:
            // passing Shop reports false and returns false, although available says true for it.
            return notAvailable(pack);
    }
    return opened(pack);
}
bool haveMissionComplete() { return false; }
void fortuneCountdown(const std::string& text, bool done) {
    // The dialog takes the state as a number: 1 when the gold can be collected, 0 while the
    // countdown runs.
    CsyDialog::changeTime(text, done ? 1 : 0);
}

// Replaces the previous observer; an empty function turns reporting off.
void setObserver(std::function<void(LobbyPage, bool)> o) { observer() = std::move(o); }

}  // namespace lobbypages
