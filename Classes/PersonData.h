#pragma once
// Everything the player owns or sets outside the match record: sound, music and vibration
// switches, sex, name and age, the card counter (a time subscription), the fortune god (a gold
// trickle), walkthrough credits and unlocked walkthroughs, one-time purchase flags, the broke-gold
// counter and first-time flags, the start counter, and the delivery of purchased goods.
// Kept in the engine's key-value storage; every change is written at once. Gold and experience
// live in the match record and are reached through the facade. One process-wide instance,
// created on first use; game thread only. A missing or short blob loads as zeros.

#include <cstdint>
#include <string>

class PersonData {
public:
    static PersonData* getInstance();
    // Drops the instance so that the next getInstance reads the storage again (tests: a restart).
    static void destroyInstance();

    bool getPlayMusic() const { return m_bPlayMusic; }
    void setPlayMusic(bool on);
    bool getPlayEffect() const { return m_bPlayEffect; }
    void setPlayEffect(bool on);
    bool getShake() const { return m_bShake; }
    void setShake(bool on);
    bool getSex() const { return m_bSex; }
    void setSex(bool boy);
    int getAge() const { return m_nAge; }
    void setAge(int age);
    void setName(const std::string& name);
    std::string getName();
    int getLastPlayGame() const { return m_nLastPlayGame; }
    void setLastPlayGame(float room);
    bool getGuideNoteShow() const { return m_bGuideNote; }
    void setGuideNoteShow(bool shown);
    bool getBuyNewPlayer() const { return m_bBuyNewPlayer; }
    void setBuyNewPlayer(bool bought);
    bool getBuyLimited() const { return m_bBuyLimited; }
    void setBuyLimited(bool bought);
    bool getBuyFestival() const { return m_bBuyFestival; }
    void setBuyFestival(bool flag);
    int getRunTimes() const { return m_nRunTimes; }
    bool getShowBox() const { return show_box; }
    void setShowBox(bool show) { show_box = show; }
    float getUIScale() const { return m_fUIScale; }
    void setUIScale(float scale) { m_fUIScale = scale; }
    int getPayType() const { return m_bPayType ? 1 : 0; }
    void setPayType(bool pay) { m_bPayType = pay; }

    // The human's gold / experience from the record; -1 when the facade cannot answer.
    int getGoldCount();
    int getExp();
    // Adds n (0..1000000) to the gold and saves the record; -1 for n outside that range.
    int addGoldCount(int n);

    // Card counter: remaining seconds of the subscription.
    void BuyNoteCard(int days);
    int getNoteCardIsUse();
    void SaveNoteCardInfo();
    void LoadNoteCardInfo();

    // Fortune god: level 0 none, 1, 2.
    int getFortuneGod() const { return m_HaveFortuneGod; }
    int buyFortuneGod();
    // 0 when gold is collectable now (m_CanGetGold), seconds still to wait, -1 nothing more
    // today, -2 no fortune god.
    int getFortuneTime();
    int getCanGetGold(int collect);
    void SaveFortuneInfo();
    void LoadFortuneInfo();

    // Walkthroughs of the endgame levels.
    int getCrarckGuide() const { return m_nCrarckGuide; }
    void buyCrarckGuide(int n);
    int useCrarckGuide();
    int getGuanKaUse(int level) const;
    void setGuanKaUse(int level);

    int getBrokeGold() const { return m_nBrokeGold; }
    void setBrokeGold(int n);
    int getFirstPassEndGame() const { return m_nFirstPassEndGame; }
    void setFirstPassEndGame(int n);
    int getFirstGetLuck() const { return m_nFirstGetLuck; }
    void setFirstGetLuck(int n);

    // Delivers goods 1..12 when delivered is set; otherwise reports the charge request.
    void RequestByGoodsInfo(int goodsId, std::string orderId, int amount, int delivered);

    // Experience level for exp; current (relative from level 3 on) and next (absolute). At or
    // beyond the last threshold: the top level with current = next (a full bar).
    static int getCH(int exp, int& current, int& next);
    // Gold as the gold font draws it: digits, or ten-thousands followed by ";".
    static std::string changeGoldToString(int n);

    // Blob access: exactly size bytes are read (zeros where the stored blob is absent or short).
    static void GetDataForKey(const char* key, unsigned char* out, int size);
    static void SetDataForKey(const char* key, const unsigned char* data, int size);

    int getCanGetGoldValue() const { return m_CanGetGold; }

private:
    PersonData() = default;
    void init();
    void SaveCrarckGuide();
    void SaveBrokeGold();
    void SaveGuanKa();
    int fortuneStep() const { return m_HaveFortuneGod == 2 ? 1000 : 500; }
    int fortuneCap() const { return m_HaveFortuneGod == 2 ? 19999 : 9999; }

    bool m_bPlayMusic = false;
    bool m_bPlayEffect = false;
    bool m_bShake = false;
    bool m_bSex = false;
    int m_nAge = 0;
    int m_nLastPlayGame = 0;
    int m_nRunTimes = 0;
    bool m_bGuideNote = false;
    bool m_bBuyNewPlayer = false;
    bool m_bBuyLimited = false;
    bool m_bBuyFestival = false;
    bool show_box = false;
    float m_fUIScale = 1.0f;
    bool m_bPayType = false;

    int32_t m_nNoteCardLastTime = 0;
    int32_t m_nNoteCardRemain = 0;

    int32_t m_HaveFortuneGod = 0;
    int32_t m_LastGetGoldTime = 0;
    int32_t m_TodayGetGold = 0;
    int32_t m_nFortuneSnapshot = 0;
    int32_t m_nPendingTodayGold = 0;
    int m_CanGetGold = 0;

    int32_t m_nCrarckGuide = 0;
    int32_t m_nBrokeGold = 0;
    int32_t m_nFirstPassEndGame = 0;
    int32_t m_nFirstGetLuck = 0;
    int32_t m_GuanKa[10] = {};
};
