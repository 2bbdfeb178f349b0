/*
 * Decodes image files into SDL surfaces and hands out shared textures from a map keyed by resolved
 * path. A synchronous load decodes and stores in one call. An asynchronous one puts a job on a
 * queue for a single worker, or decodes at once, and then posts a completion that makes the
 * texture and stores it on the game thread. The worker shares only the job queue and its flags,
 * under m_mutex; the texture map has no lock and must stay off that thread.
 */
#include "engine/sprite/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/renderer.h"
#include "engine/resource/file_utils.h"

namespace eng {

// Frees a decoded surface nobody took (completion dropped at shutdown).
struct TextureCache::SurfaceHolder {
    SDL_Surface* s = nullptr;
    SurfaceHolder() = default;
    // Two holders of one surface would both free it, so copying is barred and the holder is passed
    // by shared pointer.
    SurfaceHolder(const SurfaceHolder&) = delete;
    SurfaceHolder& operator=(const SurfaceHolder&) = delete;
    ~SurfaceHolder() {
        if (s) SDL_FreeSurface(s);
    }
};

namespace {

// Decodes image bytes to a 32-bit ARGB surface, the renderers' native format.
SDL_Surface* decode(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    // The 1 makes SDL_image close rw whether or not the load succeeds, so no path here has to.
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    if (!raw) return nullptr;
    // The fixed format is also what lets alphaAt step 4 bytes per pixel. A failed conversion gives
    // null, which callers treat like a failed decode.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    return conv;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string path)
    : m_surface(surface), m_path(std::move(path)) {
    if (m_surface) {
        m_width = m_surface->w;
        m_height = m_surface->h;
        SDL_SetSurfaceBlendMode(m_surface, SDL_BLENDMODE_BLEND);
    }
}

Texture::~Texture() {
    // A renderer frees its textures itself; only a live one's texture is ours to free.
    if (m_texture && Renderer::isLive(m_ownerId)) SDL_DestroyTexture(m_texture);
    if (m_surface) SDL_FreeSurface(m_surface);
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer, unsigned long long rendererId) {
    if (!renderer || !m_surface) return nullptr;
    // A cached texture is good only for the renderer that made it. For another id the old one is
    // dropped and a new one is uploaded from the surface, which is why the surface is kept. If
    // creation fails, m_texture is null and the next call tries again.
    if (m_ownerId == rendererId && m_texture) return m_texture;
    if (m_texture && Renderer::isLive(m_ownerId)) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTextureFromSurface(renderer, m_surface);
    m_ownerId = rendererId;
    if (m_texture) SDL_SetTextureBlendMode(m_texture, SDL_BLENDMODE_BLEND);
    return m_texture;
}

uint8_t Texture::alphaAt(int x, int y) const {
    if (!m_surface || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    // Rows are pitch bytes apart, which can be more than width * 4. With a pitch of 16, pixel (2,
    // 1) starts at byte 16 + 8 = 24.
    const auto* row =
        static_cast<const uint8_t*>(m_surface->pixels) + size_t(y) * size_t(m_surface->pitch);
    uint32_t px;
    SDL_memcpy(&px, row + size_t(x) * 4, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(px, m_surface->format, &r, &g, &b, &a);
    return a;
}

// --- TextureCache ------------------------------------------------------------------------

struct TextureCache::Job {
    // The key is what the completion stores under and fullPath is what the decoder reads;
    // addImageAsync sets both to the resolved name.
    std::string key;
    std::string fullPath;
    Completion done;
};

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() {
    {
        // Setting the flag under the lock keeps the worker from missing it between testing its
        // condition and going to sleep. The join then waits out a decode in progress; jobs still
        // queued are dropped.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

std::string TextureCache::keyFor(const std::string& fileName) const {
    std::string full = FileUtils::getInstance().fullPathForFilename(fileName);
    // A name that does not resolve serves as its own key, so lookups and log lines still have one.
    return full.empty() ? fileName : full;
}

TexturePtr TextureCache::addImage(const std::string& fileName) {
    const std::string key = keyFor(fileName);
    auto it = m_textures.find(key);
    if (it != m_textures.end()) return it->second;
    SDL_Surface* s = decode(FileUtils::getInstance().getDataFromFile(key));
    // Failures are not stored, so a later call tries the file again.
    if (!s) {
        logWarnOnce("image:" + fileName, "cannot load image \"%s\"", fileName.c_str());
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(s, key);
    m_textures[key] = tex;
    return tex;
}

void TextureCache::addImageAsync(const std::string& fileName, Completion done) {
    const std::string key = keyFor(fileName);
    if (auto cached = getTexture(fileName)) {
        // A cached hit counts as pending until its callback runs. The callback holds its own
        // reference, so the texture survives a removal from the cache in between.
        ++m_pending;
        Director::getInstance().runOnGameThread([this, cached, done = std::move(done)] {
            --m_pending;
            if (done) done(cached.get());
        });
        return;
    }
    auto job = std::make_unique<Job>();
    job->key = key;
    job->fullPath = key;
    job->done = std::move(done);
    if (!m_decodeOnWorker) {
        auto surface = std::make_shared<SurfaceHolder>();
        surface->s = decode(FileUtils::getInstance().getDataFromFile(job->fullPath));
        ++m_pending;
        postCompletion(std::move(job), std::move(surface));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
        ++m_pending;
        // The thread starts with the first job that needs it and serves all later ones.
        if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
    }
    m_wake.notify_one();
}

void TextureCache::workerLoop() {
    while (true) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // Stopping wins over queued jobs.
            if (m_stop) break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // Set under the same lock as the pop, so waitForWorker cannot see an empty queue while
            // this job is still being decoded.
            m_busy = true;
        }
        auto surface = std::make_shared<SurfaceHolder>();
        surface->s = decode(FileUtils::getInstance().getDataFromFile(job->fullPath));
        // Posted before m_busy is cleared, so once waitForWorker returns, the completions of the
        // decoded jobs are already queued.
        postCompletion(std::move(job), std::move(surface));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
    // A failed decode leaves SDL's error text in a buffer of this thread, which SDL frees
    // only for threads it started itself.
    SDL_TLSCleanup();
}

void TextureCache::postCompletion(std::shared_ptr<Job> job,
                                  std::shared_ptr<SurfaceHolder> surface) {
    Director::postToGameThread([this, job, surface]() mutable {
        --m_pending;
        TexturePtr tex;
        // The same file may have been loaded since the job was queued. The stored texture then
        // wins, and the holder frees the extra surface.
        auto it = m_textures.find(job->key);
        if (it != m_textures.end()) {
            tex = it->second;
        } else if (surface->s) {
            SDL_Surface* raw = surface->s;
            surface->s = nullptr;  // the texture owns it now
            tex = std::make_shared<Texture>(raw, job->key);
            m_textures[job->key] = tex;
        } else {
            logWarnOnce("image:" + job->key, "cannot load image \"%s\"", job->key.c_str());
        }
        if (job->done) job->done(tex.get());
    });
}

void TextureCache::waitForWorker() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

TexturePtr TextureCache::getTexture(const std::string& fileName) const {
    auto it = m_textures.find(keyFor(fileName));
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    m_textures.erase(keyFor(fileName));
}

void TextureCache::removeAll() { m_textures.clear(); }

int TextureCache::pendingAsyncLoads() const { return m_pending; }

}  // namespace eng
