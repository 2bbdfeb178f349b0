#pragma once
// AudioEngine: background music (one track, loop flag) and effects (ids), on SDL2_mixer or
// a null mixer that records every call. Effects are read whole on their first play and
// served from memory afterwards (the file may be deleted right after playing). Missing
// files play nothing and log once. Game thread only.

#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioEngine {
public:
    // The shared engine: SDL_mixer on the window backend, the null mixer otherwise.
    static AudioEngine& getInstance();
    // Replaces the shared engine (tests, backends).
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    static void destroyInstance();
    // A null mixer that records calls.
    static std::unique_ptr<AudioEngine> createNull();
    // An SDL_mixer engine; falls back to the null mixer when no device opens.
    static std::unique_ptr<AudioEngine> createMixer();

    virtual ~AudioEngine() = default;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    // Stops the music (releasing its data when asked).
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Plays an effect once; returns its id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1,
                                float pan = 0, float gain = 1) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    // Calls seen so far, one line each ("playEffect sound/x.mp3"); empty for the mixer.
    virtual std::vector<std::string> recordedCalls() const { return {}; }
    // Drops the cached effect data.
    virtual void unloadAllEffects() {}
    // Null mixer only: ends the current music as if it had played out.
    virtual void finishMusicForTest() {}
};

}  // namespace eng
