#pragma once
// The host's callbacks into the game (payment results, pop-up results, switches, sound). The
// host may call them on any thread and at any time; the game data has no locks, so each one
// is handed to the game thread and run there by the handler the game installs when it is
// ready. Callbacks that come before that are held and run, in order, once it is; callbacks
// after the game has exited are dropped (counted, one line on stderr): there is no game left
// to hand them to, and the host keeps an unconfirmed order for its late delivery.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// What the game does with each callback; runs on the game thread only.
class HostCallbacks {
public:
    virtual ~HostCallbacks() = default;
    virtual void orderSuccess(int goods) = 0;
    virtual void wxBudanSuccess(int goods) = 0;
    virtual void orderFailed() = 0;
    virtual void exitConfirm() = 0;
    virtual void mmInit() = 0;
    virtual void dxInit() = 0;
    virtual void stopSound() = 0;
    virtual void dismissMoreGame() = 0;
    virtual void showUserEdit(const std::string& name, int status) = 0;
    virtual void dealParamList(const std::vector<std::int32_t>& switches) = 0;
};

namespace hostcb {

// The game is ready (game thread, after GameThreadQueue is bound): the handler takes the
// callbacks from now on, starting with those held so far. The handler outlives gameExited.
// A game started again in the same process (tests) takes callbacks again.
void gameStarted(HostCallbacks* handler);
// The game has gone: held and later callbacks are dropped; queued ones find no handler.
void gameExited();
// Back to the state before start (tests).
void resetForTests();
// Callbacks dropped because the game had exited (since the last reset).
int droppedCount();

// The entries the host's natives call, from any thread.
void orderSuccess(int goods);
void wxBudanSuccess(int goods);
void orderFailed();
void exitConfirm();
void mmInit();
void dxInit();
void stopSound();
void dismissMoreGame();
void showUserEdit(const std::string& name, int status);
void dealParamList(std::vector<std::int32_t> switches);
// Accepted and ignored.
void payShowAll();
void payFailed();
void woInit();

}  // namespace hostcb
}  // namespace platform
