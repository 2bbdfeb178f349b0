#include "engine/audio/audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/resource/file_utils.h"

namespace eng {
namespace {

std::unique_ptr<AudioEngine>& slot() {
    static std::unique_ptr<AudioEngine> e;
    return e;
}

// Records every call; keeps just enough state to answer the queries like a real mixer.
class NullAudio : public AudioEngine {
public:
    // The file is only checked for existence, and that result decides whether music counts as
    // playing. A missing file therefore ends the previous track, as it does in the mixer.
    void playBackgroundMusic(const std::string& path, bool loop) override {
        note("playBackgroundMusic " + path + (loop ? " loop" : " once"));
        const bool found = FileUtils::getInstance().isFileExist(path);
        if (!found) logWarnOnce("sound:" + path, "no music file \"%s\"", path.c_str());
        m_playing = found;
        m_paused = false;
    }
    void stopBackgroundMusic(bool release) override {
        note(std::string("stopBackgroundMusic") + (release ? " release" : ""));
        m_playing = false;
    }
    // Leaves m_playing alone: paused music still counts as playing, which matches
    // Mix_PlayingMusic.
    void pauseBackgroundMusic() override {
        note("pauseBackgroundMusic");
        m_paused = true;
    }
    void resumeBackgroundMusic() override {
        note("resumeBackgroundMusic");
        m_paused = false;
    }
    bool isBackgroundMusicPlaying() const override { return m_playing; }
    // Ids rise by one from 1, so 0 is free to mean failure. Only successful reads are cached; a
    // missing file is looked for again at each play, though logged once.
    unsigned playEffect(const std::string& path, bool loop, float, float, float) override {
        note("playEffect " + path + (loop ? " loop" : ""));
        if (!m_effects.count(path)) {
            std::string data = FileUtils::getInstance().getDataFromFile(path);
            if (data.empty()) {
                logWarnOnce("sound:" + path, "no sound file \"%s\"", path.c_str());
                return 0;
            }
            m_effects[path] = data.size();
        }
        return ++m_nextId;
    }
    void stopEffect(unsigned id) override { note("stopEffect " + std::to_string(id)); }
    void stopAllEffects() override { note("stopAllEffects"); }
    void pauseAllEffects() override { note("pauseAllEffects"); }
    void resumeAllEffects() override { note("resumeAllEffects"); }
    std::vector<std::string> recordedCalls() const override { return m_calls; }
    void unloadAllEffects() override { m_effects.clear(); }
    // Clears the flag without recording a call, so the list holds only what the game asked for.
    void finishMusicForTest() override { m_playing = false; }

private:
    void note(std::string s) { m_calls.push_back(std::move(s)); }
    std::vector<std::string> m_calls;
    std::map<std::string, size_t> m_effects;
    bool m_playing = false, m_paused = false;
    unsigned m_nextId = 0;
};

class MixerAudio : public AudioEngine {
public:
    // Does nothing unless open() succeeded. Playback halts before the music and chunks are freed,
    // and those go before the device closes, since SDL_mixer must still be open to free them.
    ~MixerAudio() override {
        if (!m_open) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Must succeed before any other call. A failure undoes the subsystem start itself and leaves
    // m_open false, so the destructor does not close things twice.
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        // Caps effects at 16 at once; with all channels busy, playEffect returns 0. Music does not
        // use these channels.
        Mix_AllocateChannels(16);
        m_open = true;
        return true;
    }
    void playBackgroundMusic(const std::string& path, bool loop) override {
        // The old track is halted and freed before the new one is looked up, so a missing file
        // leaves silence rather than the previous music.
        Mix_HaltMusic();
        if (m_music) Mix_FreeMusic(m_music);
        m_music = nullptr;
        const std::string full = FileUtils::getInstance().fullPathForFilename(path);
        if (!full.empty()) m_music = Mix_LoadMUS(full.c_str());
        if (!m_music) {
            logWarnOnce("sound:" + path, "cannot play music \"%s\"", path.c_str());
            return;
        }
        // Music takes the number of plays, so 1 is once. Mix_PlayChannel in playEffect takes extra
        // repeats, so there 0 is once. -1 is endless in both.
        Mix_PlayMusic(m_music, loop ? -1 : 1);
    }
    // Without release the track stays loaded until the next playBackgroundMusic or the destructor
    // frees it.
    void stopBackgroundMusic(bool release) override {
        Mix_HaltMusic();
        if (release && m_music) {
            Mix_FreeMusic(m_music);
            m_music = nullptr;
        }
    }
    void pauseBackgroundMusic() override { Mix_PauseMusic(); }
    void resumeBackgroundMusic() override { Mix_ResumeMusic(); }
    bool isBackgroundMusicPlaying() const override { return Mix_PlayingMusic() != 0; }
    unsigned playEffect(const std::string& path, bool loop, float, float, float) override {
        Mix_Chunk* chunk = nullptr;
        auto it = m_chunks.find(path);
        if (it != m_chunks.end()) {
            chunk = it->second;
        } else {
            // Read whole now: the caller may delete the file right after this call.
            std::string data = FileUtils::getInstance().getDataFromFile(path);
            // Decoding finishes inside this call and the chunk owns its samples, so the local
            // buffer may go afterwards. The final 1 makes SDL_mixer close the stream.
            if (!data.empty())
                chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data.data(), int(data.size())), 1);
            if (!chunk) {
                logWarnOnce("sound:" + path, "cannot play sound \"%s\"", path.c_str());
                return 0;
            }
            m_chunks[path] = chunk;
        }
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;
        const unsigned id = ++m_nextId;
        m_channels[id] = channel;
        return id;
    }
    // Ids that are not in the map, including 0, are ignored.
    void stopEffect(unsigned id) override {
        auto it = m_channels.find(id);
        if (it == m_channels.end()) return;
        Mix_HaltChannel(it->second);
        m_channels.erase(it);
    }
    // Channel -1 stands for all effect channels; the music keeps playing.
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        m_channels.clear();
    }
    void pauseAllEffects() override { Mix_Pause(-1); }
    void resumeAllEffects() override { Mix_Resume(-1); }
    // Channels halt first because they play straight from the chunks being freed. The next play of
    // a path reads its file again.
    void unloadAllEffects() override {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : m_chunks) Mix_FreeChunk(chunk);
        m_chunks.clear();
    }

private:
    bool m_open = false;
    Mix_Music* m_music = nullptr;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::map<unsigned, int> m_channels;
    unsigned m_nextId = 0;
};

}  // namespace

// The choice is made once and kept: a call before a window Director exists settles on the null
// mixer until the instance is replaced or destroyed. Testing hasInstance() first avoids creating a
// Director just to ask.
AudioEngine& AudioEngine::getInstance() {
    auto& e = slot();
    if (!e) {
        const bool window =
            Director::hasInstance() && Director::getInstance().backendKind() == BackendKind::Window;
        e = window ? createMixer() : createNull();
    }
    return *e;
}

// The previous engine is destroyed here. Passing null makes the next getInstance() choose afresh.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { slot() = std::move(engine); }
void AudioEngine::destroyInstance() { slot().reset(); }
std::unique_ptr<AudioEngine> AudioEngine::createNull() { return std::make_unique<NullAudio>(); }

// Callers get a usable engine either way; having no device costs only the sound and a log line.
std::unique_ptr<AudioEngine> AudioEngine::createMixer() {
    auto m = std::make_unique<MixerAudio>();
    if (m->open()) return m;
    logWarn("no audio device (%s); sound is off", SDL_GetError());
    return createNull();
}

}  // namespace eng
