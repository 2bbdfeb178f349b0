#include "engine/director/director.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/action/action.h"
#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/event/notification.h"
#include "engine/render/renderer.h"
#include "engine/resource/file_utils.h"
#include "engine/scene/scene.h"
#include "engine/scheduler/scheduler.h"
#include "engine/sprite/sprite_frame.h"
#include "engine/sprite/texture.h"

namespace eng {
namespace {
// Never destroyed itself: a director asked for while the process exits must not land in a
// dead slot. The director in it is torn down at exit by ExitTeardown below.
std::unique_ptr<Director>& instanceSlot() {
    static Immortal<std::unique_ptr<Director>> d;
    return d.get();
}
// Stays set while the instance is being destroyed, so node destructors still reach it.
Director* g_instance = nullptr;

// Workers post at any moment, also while the process exits, so the queue is never destroyed;
// a director empties it when it goes.
struct GameQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
};
GameQueue& gameQueue() {
    static Immortal<GameQueue> q;
    return q.get();
}
void clearGameQueue() {
    std::deque<std::function<void()>> dropped;
    std::lock_guard<std::mutex> lock(gameQueue().mutex);
    dropped.swap(gameQueue().items);
}

// Destroys a director still alive when static destructors run. Made when the first director
// is, so it runs before the destructors of what existed by then (the file roots its texture
// loader reads among them).
struct ExitTeardown {
    ~ExitTeardown() { Director::destroyInstance(); }
};
}  // namespace

Director& Director::getInstance() {
    if (g_instance) return *g_instance;
    FileUtils::getInstance();
    static ExitTeardown teardown;
    instanceSlot().reset(new Director());  // NOLINT: private constructor
    g_instance = instanceSlot().get();
    return *g_instance;
}

bool Director::hasInstance() { return g_instance != nullptr; }

void Director::destroyInstance() {
    std::unique_ptr<Director> dying = std::move(instanceSlot());
    dying.reset();
    g_instance = nullptr;
}

Director::Director()
    : m_backend(makeBackend(BackendKind::Null)),
      m_scheduler(std::make_unique<Scheduler>()),
      m_actions(std::make_unique<ActionManager>()),
      m_notifications(std::make_unique<NotificationCenter>()),
      m_textures(std::make_unique<TextureCache>()),
      m_frames(std::make_unique<SpriteFrameCache>()) {
    m_textures->setDecodeOnWorker(m_backend->kind() == BackendKind::Window);
}

Director::~Director() {
    // Scenes go first, while the services their nodes unregister from still exist.
    if (m_running && m_running->isRunning()) m_running->onExit();
    m_running.reset();
    m_pending.reset();
    m_retired.clear();
    m_retiredListeners.clear();
    m_frames.reset();
    m_textures.reset();  // joins the loader, so nothing is posted after the clear below
    clearGameQueue();
    m_backend.reset();
}

Status Director::useBackend(BackendKind kind, int widthPx, int heightPx, const std::string& title) {
    // Textures made for the old renderer must not outlive it.
    m_frames->removeAll();
    m_textures->removeAll();
    m_textures->setDecodeOnWorker(kind == BackendKind::Window);
    m_backend = makeBackend(kind);
    Status st = m_backend->open(title, widthPx, heightPx);
    if (!st.isOk()) {
        logError("cannot open the %s backend: %s", backendName(kind), st.message().c_str());
        m_backend = makeBackend(BackendKind::Null);
        (void)m_backend->open(title, widthPx, heightPx);
        m_viewOpen = false;
        return st;
    }
    m_viewOpen = true;
    Size px = m_backend->frameSizePx();
    layOutForFrame(px.width, px.height);
    return Status::ok();
}

Status Director::createView(const std::string& title) {
    if (m_viewOpen) return Status::ok();
    return useBackend(m_backend->kind(), 960, 640, title);
}

BackendKind Director::backendKind() const { return m_backend->kind(); }

void Director::setDesignResolution(float width, float height) {
    m_design = Size(width, height);
    layOutForFrame(m_frame.width, m_frame.height);
}

void Director::layOutForFrame(float widthPx, float heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return;
    m_frame = Size(widthPx, heightPx);
    // Fixed width: the design width fills the frame width.
    m_visible = Size(m_design.width, heightPx * m_design.width / widthPx);
    applyViewport();
}

void Director::setFrameSize(float widthPx, float heightPx) {
    if (widthPx <= 0 || heightPx <= 0) return;
    // The scenes were laid out for m_visible (positions, the UI scale): keep it and fit it.
    m_frame = Size(widthPx, heightPx);
    applyViewport();
}

void Director::applyViewport() {
    m_redraw = true;
    m_viewport = fitViewport(m_visible, m_frame);
    m_backend->renderer().setViewport(m_viewport.scale, m_visible.height, m_viewport.originPx,
                                      m_frame);
}

float Director::getContentScale() const { return m_viewport.scale; }

void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (m_running) {
        replaceScene(std::move(scene));
        return;
    }
    m_running = std::move(scene);
    m_running->onEnter();
}

void Director::replaceScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (m_pending) retireNode(std::move(m_pending));
    m_pending = std::move(scene);
}

bool Director::applyPendingScene() {
    if (!m_pending) return false;
    m_dispatcher.reset();
    if (m_running) {
        if (m_running->isRunning()) m_running->onExit();
        retireNode(std::move(m_running));
    }
    m_running = std::move(m_pending);
    m_running->onEnter();
    return true;
}

void Director::postToGameThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(gameQueue().mutex);
    gameQueue().items.push_back(std::move(fn));
}

size_t Director::drainGameThreadQueue() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(gameQueue().mutex);
        batch.swap(gameQueue().items);
    }
    for (auto& fn : batch)
        if (fn) fn();
    return batch.size();
}

void Director::queueTouch(TouchPhase phase, Vec2 designPoint) {
    m_input.push_back({false, phase, designPoint, KeyCode::None, false});
}

void Director::queueKey(KeyCode code, bool pressed) {
    m_input.push_back({true, TouchPhase::Began, Vec2(), code, pressed});
}

void Director::dispatchQueuedInput() {
    std::vector<InputEvent> batch;
    batch.swap(m_input);
    for (const InputEvent& e : batch) {
        if (e.isKey)
            m_dispatcher.dispatchKey(e.code, e.pressed);
        else
            m_dispatcher.dispatchTouch(e.phase, e.point);
    }
}

Vec2 Director::pixelToDesign(Vec2 px) const { return m_viewport.toDesign(px); }

void Director::drawScene() {
    Renderer& r = m_backend->renderer();
    r.resetStats();
    r.clear(Color4B(0, 0, 0, 255));
    if (m_running) m_running->visit(r, Affine(), 255, Color3B::white());
    m_backend->present();
}

void Director::stepFrame(double dt) { (void)runFrame(dt, true); }

bool Director::runFrame(double dt, bool drawAlways) {
    bool changed = drainGameThreadQueue() > 0;
    changed = applyPendingScene() || changed;
    m_backend->pollInput(*this);
    changed = changed || !m_input.empty();
    dispatchQueuedInput();
    if (!m_paused) {
        changed = m_actions->update(dt) > 0 || changed;
        changed = m_scheduler->update(dt) > 0 || changed;
        m_time += dt;
    }
    changed = changed || m_redraw;
    m_redraw = false;
    const bool draw = m_drawEveryFrame && (drawAlways || changed);
    if (draw) {
        drawScene();
        ++m_drawnFrames;
    }
    freeRetiredNodes();
    ++m_frameCount;
    return draw;
}

void Director::advanceTime(double seconds) {
    const double step = m_interval > 0 ? m_interval : 1.0 / 60;
    // Whole frames only, so a test's "after 1.0 s" lands on the same frame every run.
    long frames = long(seconds / step + 0.5);
    if (frames < 1 && seconds > 0) frames = 1;
    const double dt = frames > 0 ? seconds / double(frames) : 0;
    for (long i = 0; i < frames; ++i) stepFrame(dt);
}

void Director::setLifecycleHandlers(std::function<void()> background,
                                    std::function<void()> foreground) {
    m_onBackground = std::move(background);
    m_onForeground = std::move(foreground);
}

void Director::enterBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    if (m_onBackground) m_onBackground();
}

void Director::enterForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    if (m_onForeground) m_onForeground();
}

long Director::runLoop(double maxSeconds) {
    using Clock = std::chrono::steady_clock;
    m_endRequested = false;
    const auto start = Clock::now();
    auto last = start;
    long frames = 0;
    while (!m_endRequested && !m_backend->quitRequested()) {
        if (maxSeconds > 0 &&
            std::chrono::duration<double>(Clock::now() - start).count() >= maxSeconds)
            break;
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (dt > 0.25) dt = 0.25;  // a stall (debugger, drag) must not fast-forward the game
        (void)runFrame(dt, false);
        ++frames;
        auto spent = Clock::now() - now;
        auto budget = std::chrono::duration<double>(m_interval);
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
    }
    return frames;
}

Status Director::saveScreenshot(const std::string& path) { return m_backend->saveScreenshot(path); }

void Director::retireNode(std::unique_ptr<Node> node) {
    if (node) m_retired.push_back(std::move(node));
}

void Director::retireListener(std::unique_ptr<EventListener> listener) {
    if (listener) m_retiredListeners.push_back(std::move(listener));
}

void Director::freeRetiredNodes() {
    // Destructors may retire more nodes; loop until nothing is left.
    while (!m_retired.empty() || !m_retiredListeners.empty()) {
        std::vector<std::unique_ptr<Node>> nodes;
        nodes.swap(m_retired);
        std::vector<std::unique_ptr<EventListener>> listeners;
        listeners.swap(m_retiredListeners);
    }
}

}  // namespace eng
