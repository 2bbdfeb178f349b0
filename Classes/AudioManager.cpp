/*
 * Turns game events into sound file names, restores the scrambled file on first use and hands the
 * restored path to the engine's audio. Effects pass through playEffect and background tracks
 * through playBg; both consult s_PlayedSounds first and call cipherMusic only for a path not yet
 * in it. The voice functions merely build names, and the matching play functions add ".mp3". The
 * music and effect switches and m_bPlayBomb, which marks the one-shot exciting track, decide
 * whether a request is played.
 */
#include "AudioManager.h"

#include <cstdio>
#include <memory>

#include "MyRand.h"
#include "WriteLog.h"
#include "engine/audio/audio_engine.h"
#include "engine/resource/file_utils.h"

AudioManager* AudioManager::_instance = nullptr;
// Keys are full writable paths that have been restored and played in this process. The value is
// the id playEffect returned, or -1 for a background track; the lookups here test only whether the
// key is present.
std::map<std::string, int> AudioManager::s_PlayedSounds;

namespace {

eng::AudioEngine& audio() { return eng::AudioEngine::getInstance(); }

const char* prefixFor(int sex) { return sex == 1 ? "men" : "women"; }

// The word of a card value in the single and pair voices ("" outside 3..17).
std::string valueWord(int value) {
    static const char* const kWords[] = {"3", "4", "5", "6", "7", "8",  "9", "10",
                                         "j", "q", "k", "a", "2", "xw", "dw"};
    if (value < 3 || value > 17) return std::string();
    // Value 3 is index 0, so 14 gives index 11, "a", and 17 gives index 14, "dw".
    return kWords[value - 3];
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    // Lives for the whole process: screens keep the pointer.
    static AudioManager instance;
    // A pointer already stored in _instance is kept and returned, so the static object is used
    // only when none was set.
    if (_instance == nullptr) _instance = &instance;
    return _instance;
}

// Only the map is emptied: files already restored stay on disk, and cipherMusic will find them
// again.
void AudioManager::resetForTests() {
    s_PlayedSounds.clear();
    m_bBgMusicOn = true;
    m_bEffectOn = true;
    m_bPlayBomb = false;
}

std::string AudioManager::tempPath(const char* name) const {
    return eng::FileUtils::getInstance().getWritablePath() + name;
}

void AudioManager::playEffect(const char* name) {
    // With effects off the function leaves before any restoring, so the file is prepared only once
    // a play is really wanted.
    if (!m_bEffectOn || name == nullptr) return;
    const std::string t = tempPath(name);
    // The order of the two tests matters: a known path skips cipherMusic and so avoids reading the
    // whole file again on each play. A failed restore adds no entry, so the next request tries
    // again.
    if (s_PlayedSounds.find(t) == s_PlayedSounds.end() && !cipherMusic(name, t)) return;
    // The restored file stays: later plays hand the same path to the audio engine, which must
    // find it there should it ever drop its cached copy.
    s_PlayedSounds[t] = static_cast<int>(audio().playEffect(t, false, 1.0f, 0.0f, 1.0f));
}

// The music switch is not tested here; playBgSound and bgSoundIsPlaying test it before they call.
// The file is restored as in playEffect.
void AudioManager::playBg(const char* name, bool loop) {
    if (name == nullptr) return;
    const std::string t = tempPath(name);
    if (s_PlayedSounds.find(t) == s_PlayedSounds.end() && !cipherMusic(name, t)) return;
    audio().playBackgroundMusic(t, loop);
    s_PlayedSounds[t] = -1;
}

// Kinds 0 and 1 start a looping track at once. Any other kind plays the exciting track a single
// time, and m_bPlayBomb keeps further requests from starting it over while the flag is set.
void AudioManager::playBgSound(int kind) {
    if (!m_bBgMusicOn) return;
    if (kind == 0) {
        playBg("dt_bg.mp3", true);
    } else if (kind == 1) {
        playBg("mg_bg.mp3", true);
    } else if (!m_bPlayBomb) {
        playBg("special_exciting.mp3", false);
        m_bPlayBomb = true;
    }
}

void AudioManager::bgSoundIsPlaying(bool restart) {
    // Returns to the looping track once the one-shot track has ended. All four conditions are
    // needed: without the m_bPlayBomb test, this would also start music after a plain stop.
    // Clearing the flag lets the exciting track be started again later.
    if (m_bBgMusicOn && m_bPlayBomb && restart && !audio().isBackgroundMusicPlaying()) {
        playBg("dt_bg.mp3", true);
        m_bPlayBomb = false;
    }
}

void AudioManager::StopBgSound() {
    audio().stopBackgroundMusic(true);
    // The flag must fall with the music, otherwise bgSoundIsPlaying would take the silence for the
    // end of the exciting track and start the looping one.
    m_bPlayBomb = false;
}

void AudioManager::StopEffect() { audio().stopAllEffects(); }
void AudioManager::PauseEffect() { audio().pauseAllEffects(); }
void AudioManager::ResumeEffect() { audio().resumeAllEffects(); }

// Joins the speaker's prefix with a word chosen by type. For sex 1 and value 14, type 1 gives
// "mena"; for sex 0 and value 10, type 2 gives "women1010". The value matters only for types 1 and
// 2.
std::string AudioManager::getVoice(int sex, int value, int type) {
    const std::string p = prefixFor(sex);
    switch (type) {
        case -1:
            // The lowest random bit picks one of two wordings for a pass, so the same call can
            // return different names.
            return p + ((GetMyRand() & 1) ? "_yaobuqi" : "_pass");
        case 1: {
            const std::string w = valueWord(value);
            return w.empty() ? "Unknown" : p + w;
        }
        case 2: {
            // Pairs exist up to the 2; jokers never pair.
            const std::string w = value <= 15 ? valueWord(value) : std::string();
            return w.empty() ? "Unknown" : p + w + w;
        }
        case 3:
            return p + "_santiao";
        case 4:
            return p + "_sandaiyi";
        case 12:
            return p + "_sandaier";
        case 5:
            return p + "_shunzi";
        case 6:
            return p + "_liandui";
        case 7:
        case 8:
        case 13:
            return p + "_feiji";
        case 9:
        case 14:
            return p + "_sidaier";
        case 10:
            return p + "_zhadan";
        case 11:
            return p + "_huojian";
        default:
            return "Unknown";
    }
}

void AudioManager::playCardEffect(int sex, int value, int type) {
    playEffect((getVoice(sex, value, type) + ".mp3").c_str());
}

std::string AudioManager::callLordVoice(int kind, int sex) {
    static const char* const kCalls[] = {"_bujiao", "_jiaodizhu", "_buqiang", "_qiangdizhu"};
    if (kind < 0 || kind > 3) return "Unknown";
    return std::string(prefixFor(sex)) + kCalls[kind];
}

std::string AudioManager::callDoubleVoice(int doubled, int sex) {
    return std::string(prefixFor(sex)) + (doubled == 0 ? "_bujiabei" : "_jiabei");
}

std::string AudioManager::littleCardVoice(int sex, int n) {
    if (n != 1 && n != 2) return std::string();
    return std::string(prefixFor(sex)) + (n == 1 ? "_wj1zpl" : "_wj2zpl");
}

std::string AudioManager::cardSoundName(int kind) {
    switch (kind) {
        case 0:
            return "outcard";
        case 1:
            return "special_plane";
        case 2:
            return "special_bomb";
        default:
            return "Unknown";
    }
}

void AudioManager::playCallLordSound(int kind, int sex) {
    playEffect((callLordVoice(kind, sex) + ".mp3").c_str());
}

void AudioManager::playCallDoubleSound(int doubled, int sex) {
    playEffect((callDoubleVoice(doubled, sex) + ".mp3").c_str());
}

// A count other than 1 or 2 gives an empty name; the test keeps that from becoming a request for a
// file called just ".mp3".
void AudioManager::PlaylittleCardSound(int sex, int n) {
    const std::string voice = littleCardVoice(sex, n);
    if (!voice.empty()) playEffect((voice + ".mp3").c_str());
}

void AudioManager::cardSound(int kind) { playEffect((cardSoundName(kind) + ".mp3").c_str()); }
void AudioManager::loseAndWinSound(int lost) {
    playEffect(lost == 0 ? "special_win.mp3" : "special_lose.mp3");
}
void AudioManager::goldSound() { playEffect("special_genbean.mp3"); }
void AudioManager::btnSound() { playEffect("btn_sound.mp3"); }
void AudioManager::btnBackSound() { playEffect("btn_back_sound.mp3"); }
void AudioManager::dealCardSound() { playEffect("deal_sound.mp3"); }
void AudioManager::touchCardSound() { playEffect("touch_card_sound.mp3"); }
void AudioManager::timeDownSound() { playEffect("alarm.mp3"); }

bool AudioManager::cipherMusic(const std::string& source, const std::string& target) {
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    // A target with content counts as restored, possibly by an earlier run, and is not compared
    // with the source. An empty or absent one is written anew.
    if (!files.getDataFromFile(target).empty()) return true;

    std::string data = files.getDataFromFile(source);
    if (data.empty()) {
        WriteLog("没音效%s", source.c_str());
        return false;
    }
    WriteLog("正在解密BGM %s", source.c_str());
    // Complementing is its own inverse: a stored 0xB6 becomes 0x49, and a second pass would
    // scramble it again, so it must run once only.
    for (char& b : data) b = static_cast<char>(~static_cast<unsigned char>(b));

    // Written under a temporary name and renamed into place only when complete, so a full
    // disk or a crash never leaves a partial file that a later start would take as restored.
    const std::string partial = target + ".part";
    std::unique_ptr<FILE, decltype(&std::fclose)> out(std::fopen(partial.c_str(), "wb"),
                                                      &std::fclose);
    if (!out) {
        WriteLog("无法写文件%s", target.c_str());
        return false;
    }
    const bool written = std::fwrite(data.data(), 1, data.size(), out.get()) == data.size();
    // fclose writes out what is still buffered, so its result counts as much as that of fwrite.
    // release gives up ownership first, otherwise the deleter would close the same file twice.
    const bool closed = std::fclose(out.release()) == 0;
    // The tests run left to right, so the rename is tried only after a complete write and a
    // successful close. On failure the partial file is removed.
    if (!written || !closed || std::rename(partial.c_str(), target.c_str()) != 0) {
        std::remove(partial.c_str());
        WriteLog("无法写文件%s", target.c_str());
        return false;
    }
    return true;
}
