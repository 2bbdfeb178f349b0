#pragma once
// Texture: decoded image pixels (kept as an SDL surface) plus the renderer's copy, made on
// first draw. TextureCache: textures by full path, with synchronous and asynchronous loads;
// the asynchronous decode runs on a worker, the completion on the game thread at the start
// of a frame. A texture removed from the cache lives on while frames or sprites use it.

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/geometry.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace eng {

class Texture {
public:
    // Takes ownership of the surface (converted to 32-bit RGBA).
    Texture(SDL_Surface* surface, std::string path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return Size(float(m_width), float(m_height)); }
    const std::string& path() const { return m_path; }
    // Pixels in memory (null after they were given to a renderer that keeps its own copy).
    SDL_Surface* surface() const { return m_surface; }
    // The renderer's texture, created on first use. rendererId tells renderers apart even
    // when a new one reuses a freed one's address (see Renderer::id()).
    SDL_Texture* textureFor(SDL_Renderer* renderer, unsigned long long rendererId);
    // Alpha of the pixel at (x, y) from the top-left corner, 0 when unknown.
    uint8_t alphaAt(int x, int y) const;

private:
    SDL_Surface* m_surface = nullptr;
    SDL_Texture* m_texture = nullptr;
    unsigned long long m_ownerId = 0;
    int m_width = 0, m_height = 0;
    std::string m_path;
};

using TexturePtr = std::shared_ptr<Texture>;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    using Completion = std::function<void(Texture* texture)>;
    // Loads (or returns the cached) texture of a file name resolved through FileUtils.
    // Null for a missing or undecodable file (logged once).
    TexturePtr addImage(const std::string& fileName);
    // Decodes on the worker; `done` runs on the game thread (texture null on failure).
    // Completions may arrive in any order relative to other files.
    void addImageAsync(const std::string& fileName, Completion done);
    // Whether asynchronous loads decode on the worker (the default) or at once on the
    // calling thread, their completions still arriving at the start of the next frame. The
    // director decodes at once on the null and offscreen backends, whose frames run on a
    // virtual clock: there a real worker would make the frame a load completes on depend on
    // thread timing.
    void setDecodeOnWorker(bool onWorker) { m_decodeOnWorker = onWorker; }
    bool decodeOnWorker() const { return m_decodeOnWorker; }
    // The cached texture of a file name, or null.
    TexturePtr getTexture(const std::string& fileName) const;
    // Drops the cache's reference (users keep theirs).
    void removeTextureForKey(const std::string& fileName);
    void removeAll();
    // Asynchronous loads not yet completed.
    int pendingAsyncLoads() const;
    // Waits for the worker to finish decoding what was asked (tests; completions still
    // run on the next frame).
    void waitForWorker();

private:
    struct Job;
    struct SurfaceHolder;
    void workerLoop();
    // Queues the completion of a decoded (or failed) job for the game thread.
    void postCompletion(std::shared_ptr<Job> job, std::shared_ptr<SurfaceHolder> surface);
    std::string keyFor(const std::string& fileName) const;

    std::map<std::string, TexturePtr> m_textures;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<std::unique_ptr<Job>> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    bool m_decodeOnWorker = true;
    int m_pending = 0;
    std::thread m_worker;
};

}  // namespace eng
