/*
 * These tests drive the AudioManager singleton against temporary resource and writable folders and
 * judge it by the calls the audio engine records. Sounds are stored scrambled; the manager must
 * restore the plain bytes into the writable folder, then hand that path to the engine. A test
 * therefore adds its sounds before it plays them, then checks both the recorded calls and the
 * files left on disk. The voice name tests need no files, as they compare only returned strings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "AudioManager.h"
#include "engine/audio/audio_engine.h"
#include "game_test_support.h"

namespace fs = std::filesystem;
using gametest::readFile;
using gametest::scrambled;
using gametest::writeFile;

namespace {

class AudioTest : public ::testing::Test {
protected:
    AudioTest() : m_engine(m_res.str(), m_writable.str(), false, false) {}

    // Stores the sound in scrambled form, so a test that reads the plain text back from the
    // writable folder proves that the manager decoded it.
    void addSound(const std::string& folder, const std::string& name, const std::string& plain) {
        writeFile(m_res.path() / folder / name, scrambled(plain));
    }
    AudioManager& audio() { return *AudioManager::getInstance(); }
    std::vector<std::string> calls() const {
        return eng::AudioEngine::getInstance().recordedCalls();
    }
    // Matches by substring, so a needle may be a call name, a bare file name or a full path.
    long countCalls(const std::string& needle) const {
        const auto c = calls();
        return std::count_if(c.begin(), c.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos;
        });
    }

    // Both folders must stay declared above m_engine: members are built in this order, and the
    // engine's constructor takes their paths.
    gametest::TempDir m_res;
    gametest::TempDir m_writable;
    gametest::EngineSetup m_engine;
};

}  // namespace

TEST_F(AudioTest, VoiceNames) {
    struct Case {
        int sex, value, type;
        const char* voice;
    };
    // A single uses the card's name once and a pair twice: 13 as a pair gives "menkk", 10 gives
    // "women1010". 16 and 17 have names of their own as singles, but 16 has no pair. Types 7, 8
    // and 13 share one clip name, as do 9 and 14, and for types such as 10 or 11 the name carries
    // no card value.
    const Case cases[] = {
        {0, 7, 1, "women7"},         {1, 13, 2, "menkk"},        {0, 17, 11, "women_huojian"},
        {1, 17, 11, "men_huojian"},  {1, 10, 1, "men10"},        {0, 10, 2, "women1010"},
        {1, 16, 1, "menxw"},         {0, 17, 1, "womendw"},      {1, 15, 2, "men22"},
        {0, 3, 3, "women_santiao"},  {1, 3, 4, "men_sandaiyi"},  {0, 3, 12, "women_sandaier"},
        {1, 3, 5, "men_shunzi"},     {0, 3, 6, "women_liandui"}, {1, 3, 7, "men_feiji"},
        {1, 3, 8, "men_feiji"},      {0, 3, 13, "women_feiji"},  {1, 3, 9, "men_sidaier"},
        {0, 3, 14, "women_sidaier"}, {1, 5, 10, "men_zhadan"},   {1, 5, 0, "Unknown"},
        {0, 5, 15, "Unknown"},       {0, 5, -2, "Unknown"},      {0, 2, 1, "Unknown"},
        {0, 16, 2, "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.voice);
        EXPECT_EQ(audio().getVoice(c.sex, c.value, c.type), c.voice);
    }
    // Here the sex is the second argument, while getVoice and littleCardVoice take it first. An
    // unknown call gives "Unknown", but littleCardVoice answers a count of 3 with an empty string.
    EXPECT_EQ(AudioManager::callLordVoice(0, 1), "men_bujiao");
    EXPECT_EQ(AudioManager::callLordVoice(3, 0), "women_qiangdizhu");
    EXPECT_EQ(AudioManager::callLordVoice(4, 1), "Unknown");
    EXPECT_EQ(AudioManager::callDoubleVoice(0, 2), "women_bujiabei");
    EXPECT_EQ(AudioManager::callDoubleVoice(5, 1), "men_jiabei");
    EXPECT_EQ(AudioManager::littleCardVoice(1, 2), "men_wj2zpl");
    EXPECT_EQ(AudioManager::littleCardVoice(0, 3), "");
}

TEST_F(AudioTest, PassVoiceVariesByOneRandomBit) {
    std::set<std::string> seen;
    // With a fair bit, 64 draws miss one of the two clips with a chance of 2 in 2^64, so this does
    // not fail by luck.
    for (int i = 0; i < 64; ++i) seen.insert(audio().getVoice(1, 0, -1));
    EXPECT_EQ(seen, (std::set<std::string>{"men_pass", "men_yaobuqi"}));
}

TEST_F(AudioTest, EffectIsRestoredOnceAndStaysPlayable) {
    addSound("sound/grils", "women7.mp3", "ID3-plain-bytes");
    audio().playCardEffect(0, 7, 1);
    const fs::path restored = m_writable.path() / "women7.mp3";
    ASSERT_TRUE(fs::exists(restored));
    EXPECT_EQ(readFile(restored), "ID3-plain-bytes");
    // A later play must not find a deleted file behind the path it hands over.
    fs::remove(m_res.path() / "sound/grils/women7.mp3");
    // The source is gone by now, so this play can only work from the copy restored by the first
    // one.
    audio().playCardEffect(0, 7, 1);
    EXPECT_EQ(countCalls(restored.string()), 2);
    EXPECT_TRUE(fs::exists(restored));
}

TEST_F(AudioTest, EffectsOffPlayAndRestoreNothing) {
    addSound("sound", "alarm.mp3", "beep");
    audio().setIsEffectOn(false);
    audio().timeDownSound();
    audio().playCallLordSound(1, 1);
    EXPECT_TRUE(calls().empty());
    // The switch has to be tested before the restore, or a muted game would still write files.
    EXPECT_FALSE(fs::exists(m_writable.path() / "alarm.mp3"));
}

TEST_F(AudioTest, MissingSoundIsSkipped) {
    audio().btnSound();
    EXPECT_EQ(countCalls("playEffect"), 0);
    EXPECT_FALSE(fs::exists(m_writable.path() / "btn_sound.mp3"));
}

TEST_F(AudioTest, BombTrackPlaysOnceThenTheLobbyTrackReturns) {
    addSound("sound", "special_exciting.mp3", "boom");
    addSound("sound", "dt_bg.mp3", "lobby");
    audio().playBgSound(2);
    audio().playBgSound(2);  // a second bomb while the track plays
    EXPECT_EQ(countCalls("special_exciting.mp3"), 1);
    // The flag marks the bomb track as the current one; while it is set, a second request does not
    // start the track again.
    EXPECT_TRUE(audio().getIsPlayBomb());

    audio().bgSoundIsPlaying(true);  // still playing: nothing changes
    EXPECT_EQ(countCalls("dt_bg.mp3"), 0);

    // Ending the music restarts nothing by itself. The lobby track comes back when
    // bgSoundIsPlaying is next called and finds the bomb track over, which also clears the flag.
    eng::AudioEngine::getInstance().finishMusicForTest();
    audio().bgSoundIsPlaying(true);
    EXPECT_EQ(countCalls("dt_bg.mp3"), 1);
    EXPECT_FALSE(audio().getIsPlayBomb());

    audio().setIsBgMusicOn(false);
    audio().playBgSound(2);
    EXPECT_EQ(countCalls("special_exciting.mp3"), 1);
    // With music off the request must leave the flag clear too, since no track is running that
    // could end.
    EXPECT_FALSE(audio().getIsPlayBomb());
}

TEST_F(AudioTest, TrackIsWrittenOnlyOnceAcrossRuns) {
    addSound("sound", "mg_bg.mp3", "table-music");
    const fs::path target = m_writable.path() / "mg_bg.mp3";
    ASSERT_TRUE(audio().cipherMusic("mg_bg.mp3", target.string()));
    const auto firstWrite = fs::last_write_time(target);
    // A new run forgets what it played; the file on disk is reused unwritten.
    audio().resetForTests();
    // New source bytes make a second restore show up in the content, even where file times are too
    // coarse to tell two writes apart.
    writeFile(m_res.path() / "sound/mg_bg.mp3", scrambled("changed"));
    audio().playBgSound(1);
    EXPECT_EQ(readFile(target), "table-music");
    EXPECT_EQ(fs::last_write_time(target), firstWrite);
    EXPECT_EQ(countCalls("mg_bg.mp3"), 1);
}

TEST_F(AudioTest, RestoreFailuresReportFailureAndLeaveNoPartialFile) {
    addSound("sound", "deal_sound.mp3", "riffle");
    // An unwritable place (a folder that is not there): nothing restored, no false success.
    const fs::path nowhere = m_writable.path() / "missing" / "deal_sound.mp3";
    EXPECT_FALSE(audio().cipherMusic("deal_sound.mp3", nowhere.string()));
    EXPECT_FALSE(fs::exists(nowhere));
    // The failed restore above must not mark the sound as done, or this play would hand over a
    // file that was never written.
    audio().dealCardSound();
    EXPECT_EQ(countCalls("deal_sound.mp3"), 1) << "the ordinary path still restores and plays";

    // A partial file left by a crash under the temporary name is not taken as restored.
    addSound("sound", "touch_card_sound.mp3", "tick");
    const fs::path touch = m_writable.path() / "touch_card_sound.mp3";
    // The leftover holds "ti" and the full sound is "tick": reusing it would leave two letters,
    // and appending to it would give "titick".
    writeFile(touch.string() + ".part", "ti");
    EXPECT_TRUE(audio().cipherMusic("touch_card_sound.mp3", touch.string()));
    EXPECT_EQ(readFile(touch), "tick");
    EXPECT_FALSE(fs::exists(touch.string() + ".part"));

    // Here the target folder exists and the source does not, the opposite of the first failure.
    EXPECT_FALSE(audio().cipherMusic("no_such.mp3", (m_writable.path() / "no_such.mp3").string()));
    EXPECT_FALSE(fs::exists(m_writable.path() / "no_such.mp3"));
}
