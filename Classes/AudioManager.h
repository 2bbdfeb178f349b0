#pragma once
// The game's sound service: picks the voice for every bid, double, pass and play, plays the short
// effects and the three background tracks. Sound files are stored scrambled (each byte
// complemented); before the first play a file is restored into the writable folder and that copy
// is handed to the engine's audio. Process-wide singleton; game thread only. A missing or
// unwritable sound is logged and skipped: the game goes on silently.

#include <map>
#include <string>

class AudioManager {
public:
    static AudioManager* getInstance();

    virtual bool getIsBgMusicOn() { return m_bBgMusicOn; }
    virtual void setIsBgMusicOn(bool on) { m_bBgMusicOn = on; }
    virtual bool getIsEffectOn() { return m_bEffectOn; }
    virtual void setIsEffectOn(bool on) { m_bEffectOn = on; }
    virtual bool getIsPlayBomb() { return m_bPlayBomb; }
    virtual void setIsPlayBomb(bool on) { m_bPlayBomb = on; }

    void playEffect(const char* name);
    void playBg(const char* name, bool loop);
    void playBgSound(int kind);
    void bgSoundIsPlaying(bool restart);
    void StopBgSound();
    void StopEffect();
    void PauseEffect();
    void ResumeEffect();

    // Voice name without ".mp3" for a play of type by a speaker of sex (0 women, 1 men).
    std::string getVoice(int sex, int value, int type);
    void playCardEffect(int sex, int value, int type);
    void playCallLordSound(int kind, int sex);
    void playCallDoubleSound(int doubled, int sex);
    void PlaylittleCardSound(int sex, int n);
    void cardSound(int kind);
    void loseAndWinSound(int lost);
    void goldSound();
    void btnSound();
    void btnBackSound();
    void dealCardSound();
    void touchCardSound();
    void timeDownSound();

    // Restores the scrambled resource source into the file target; true when target is ready.
    bool cipherMusic(const std::string& source, const std::string& target);

    // Names of the bidding, doubling and warning voices (without ".mp3"); "" plays nothing.
    static std::string callLordVoice(int kind, int sex);
    static std::string callDoubleVoice(int doubled, int sex);
    static std::string littleCardVoice(int sex, int n);
    static std::string cardSoundName(int kind);

    // Forgets restored paths and resets the switches (tests: a fresh process).
    void resetForTests();

    static AudioManager* _instance;

protected:
    AudioManager() = default;
    virtual ~AudioManager() = default;

private:
    std::string tempPath(const char* name) const;

    bool m_bBgMusicOn = true;
    bool m_bEffectOn = true;
    bool m_bPlayBomb = false;

    static std::map<std::string, int> s_PlayedSounds;
};
