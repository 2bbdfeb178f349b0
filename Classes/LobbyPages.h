#pragma once
// The pages and packs the lobby opens but that live elsewhere: the shop, the sign-in, missions,
// profile, help and settings pages, the fortune-god dialogs and the gift packs. Each has one
// function here; while its page is not part of the game the function opens nothing and answers
// false, and the lobby shows the page's button in its disabled look and says so when tapped.
// Filling a page in means making its function open it and return true. Game thread only.

#include <functional>
#include <string>

enum class LobbyPage {
    Profile,         // the player's profile
    Shop,            // the shop
    Help,            // the help pages
    Settings,        // sound, music and vibration switches
    SignIn,          // the daily sign-in
    Missions,        // daily and lifetime tasks
    FortuneGod,      // collecting the fortune god's gold
    FortuneGodBuy,   // buying a fortune god
    NewHandGift,     // the new-player pack
    TimelimitGift,   // the limited-time pack
    FestivalGift,    // the festival pack
    CasualPlayGift,  // the casual-play pack
};

namespace lobbypages {

using Closed = std::function<void()>;

// Whether the page can be opened in this build.
bool available(LobbyPage page);
// A short name for logs and the command line's --verbose ("shop", "signin", ...).
const char* name(LobbyPage page);

// Each opens its page and returns true, or returns false when the page is not available.
// onClosed runs when the page closes (never when it did not open).
bool showProfile(Closed onClosed);
bool showShop(Closed onClosed);
bool showHelp();
bool showSettings(Closed onClosed);
// days: the login streak; showKey: the remote switch of the sign-in key; atEntry: opened by
// the lobby's daily pop-ups rather than by its button.
bool showSignIn(int days, bool showKey, Closed onClosed, bool atEntry);
bool showMissions(Closed onClosed);
bool showFortuneGod();
bool showFortuneGodBuy();
bool showGift(LobbyPage pack, Closed onClosed);
// Whether a task can be claimed (the missions button's red dot); false while missions are
// not available, since the dot would point at a page that cannot open.
bool haveMissionComplete();
// Tells an open fortune-god dialog the countdown text; done marks the gold collectable.
void fortuneCountdown(const std::string& text, bool done);

// Called with every page the lobby asks for, opened or not (the command line's --verbose).
void setObserver(std::function<void(LobbyPage, bool opened)> observer);

}  // namespace lobbypages
