#pragma once
// Director: the one engine instance. It owns the backend, the running scene, the scheduler,
// the actions, the event dispatcher, the notification centre, the texture and frame caches
// and the queue of functions for the game thread.
//
// One frame (stepFrame): run queued game-thread functions (worker completions) in arrival
// order; apply a pending scene replacement; dispatch queued input; advance actions, then
// schedules (unless paused); draw; free removed nodes. Game thread only, except
// runOnGameThread, which any thread may call.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/backend.h"
#include "engine/base/geometry.h"
#include "engine/director/viewport.h"
#include "engine/event/event.h"

namespace eng {

class Scene;
class Node;
class Scheduler;
class ActionManager;
class NotificationCenter;
class TextureCache;
class SpriteFrameCache;

constexpr float kDesignWidth = 960;
constexpr float kDesignHeight = 640;

class Director {
public:
    // The director (created on first use with the null backend).
    static Director& getInstance();
    // Frees everything (scenes, caches, backend); the next getInstance() starts afresh.
    static void destroyInstance();
    // Whether an instance exists.
    static bool hasInstance();

    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // --- set-up ------------------------------------------------------------------------
    // Replaces the backend and opens it with a frame of widthPx × heightPx.
    Status useBackend(BackendKind kind, int widthPx = 960, int heightPx = 640,
                      const std::string& title = "Game");
    Backend& backend() { return *m_backend; }
    BackendKind backendKind() const;
    // Whether a view (opened backend) exists.
    bool hasView() const { return m_viewOpen; }
    // Opens the current backend kind with a 960 × 640 frame when no view exists yet.
    Status createView(const std::string& title);
    // Design resolution with the fixed-width policy: the design width fills the frame width,
    // the visible height follows the frame's aspect. Opening a view applies it too.
    void setDesignResolution(float width, float height);
    Size getDesignResolution() const { return m_design; }
    // Frame size in pixels changed (window resize). The visible size the scenes were laid
    // out for stays; it is scaled to fit the new frame and centred (viewport.h).
    void setFrameSize(float widthPx, float heightPx);
    Size getFrameSize() const { return m_frame; }
    Size getVisibleSize() const { return m_visible; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    // How the visible area sits in the frame (scale, bands).
    const Viewport& getViewport() const { return m_viewport; }
    // Pixels per design point.
    float getContentScale() const;
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    double getAnimationInterval() const { return m_interval; }
    void setDisplayStats(bool on) { m_displayStats = on; }

    // --- scenes ------------------------------------------------------------------------
    // First scene (takes effect immediately).
    void runWithScene(std::unique_ptr<Scene> scene);
    // Replaces the running scene at the start of the next frame, with no transition. Until
    // then the running scene is the outgoing one; a later call in the same frame wins.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* getRunningScene() const { return m_running.get(); }
    // Stops the scheduler and actions; drawing goes on.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    // --- frame loop ----------------------------------------------------------------------
    // Runs one frame advancing time by dt seconds (virtual clock); always draws.
    void stepFrame(double dt);
    // Runs frames of the animation interval until `seconds` of virtual time have passed.
    void advanceTime(double seconds);
    // Real-time loop of the window backend until quit, end() or maxSeconds (> 0) of real
    // time; returns the frame count. It draws a frame only when something may have changed
    // (input, a scene change, queued game-thread work, a running action, a timer that fired,
    // a resize or requestRedraw), so an idle screen costs next to nothing.
    long runLoop(double maxSeconds = 0);
    // The next frame of runLoop draws even when nothing else changed (window exposed).
    void requestRedraw() { m_redraw = true; }
    // Frames drawn so far (stepFrame draws every frame, runLoop only changed ones).
    long drawnFrameCount() const { return m_drawnFrames; }
    // Called when the window is minimised / restored (the application's background and
    // foreground hooks).
    void setLifecycleHandlers(std::function<void()> background, std::function<void()> foreground);
    void enterBackground();
    void enterForeground();
    // Asks runLoop to return.
    void end() { m_endRequested = true; }
    bool isEndRequested() const { return m_endRequested; }
    // Virtual time advanced so far.
    double totalTime() const { return m_time; }
    long frameCount() const { return m_frameCount; }

    // --- game-thread queue ---------------------------------------------------------------
    // Queues fn to run on the game thread at the start of the next frame. Any thread.
    void runOnGameThread(std::function<void()> fn) { postToGameThread(std::move(fn)); }
    // The same without touching the instance (worker threads); the queue outlives
    // directors and is emptied when one is destroyed.
    static void postToGameThread(std::function<void()> fn);
    // Runs what is queued now (stepFrame does it; tests may call it); returns how many.
    size_t drainGameThreadQueue();

    // --- input (test hooks and the window backend) ---------------------------------------
    // Queues a touch at a design point, dispatched in the next frame.
    void queueTouch(TouchPhase phase, Vec2 designPoint);
    // Queues a key event, dispatched in the next frame.
    void queueKey(KeyCode code, bool pressed);
    // Converts a frame pixel (top-left origin) to a design point.
    Vec2 pixelToDesign(Vec2 px) const;
    // Draws the running scene now (stepFrame does it while drawing is on).
    void drawScene();
    // Whether stepFrame draws. Runs on a virtual clock that only look at some frames turn it
    // off and draw those frames themselves (drawScene before saveScreenshot). Default on.
    void setDrawEveryFrame(bool on) { m_drawEveryFrame = on; }
    bool drawsEveryFrame() const { return m_drawEveryFrame; }
    // Saves the last frame as a PNG.
    Status saveScreenshot(const std::string& path);

    // --- services ------------------------------------------------------------------------
    Scheduler& getScheduler() { return *m_scheduler; }
    ActionManager& getActionManager() { return *m_actions; }
    EventDispatcher& getEventDispatcher() { return m_dispatcher; }
    NotificationCenter& getNotificationCenter() { return *m_notifications; }
    TextureCache& getTextureCache() { return *m_textures; }
    SpriteFrameCache& getSpriteFrameCache() { return *m_frames; }

    // Keeps a removed node until the end of the frame.
    void retireNode(std::unique_ptr<Node> node);
    // Keeps a removed listener until the end of the frame.
    void retireListener(std::unique_ptr<EventListener> listener);
    // Frees retired nodes now.
    void freeRetiredNodes();

private:
    Director();
    // Whether a new scene took over.
    bool applyPendingScene();
    // One frame; draws when drawAlways or when something changed. Whether it drew.
    bool runFrame(double dt, bool drawAlways);
    // The fixed-width rule for the current frame and design size, then the viewport.
    void layOutForFrame(float widthPx, float heightPx);
    void applyViewport();
    void dispatchQueuedInput();

    std::unique_ptr<Backend> m_backend;
    bool m_viewOpen = false;
    Size m_design{kDesignWidth, kDesignHeight};
    Size m_frame{960, 640};
    Size m_visible{kDesignWidth, kDesignHeight};
    Viewport m_viewport;
    double m_interval = 1.0 / 60;
    bool m_displayStats = false;

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actions;
    EventDispatcher m_dispatcher;
    std::unique_ptr<NotificationCenter> m_notifications;
    std::unique_ptr<TextureCache> m_textures;
    std::unique_ptr<SpriteFrameCache> m_frames;

    std::unique_ptr<Scene> m_running;
    std::unique_ptr<Scene> m_pending;
    std::vector<std::unique_ptr<Node>> m_retired;
    std::vector<std::unique_ptr<EventListener>> m_retiredListeners;
    bool m_paused = false;
    bool m_drawEveryFrame = true;
    bool m_endRequested = false;
    bool m_inBackground = false;
    std::function<void()> m_onBackground, m_onForeground;
    double m_time = 0;
    long m_frameCount = 0;
    long m_drawnFrames = 0;
    bool m_redraw = true;

    struct InputEvent {
        bool isKey;
        TouchPhase phase;
        Vec2 point;
        KeyCode code;
        bool pressed;
    };
    std::vector<InputEvent> m_input;
};

}  // namespace eng
