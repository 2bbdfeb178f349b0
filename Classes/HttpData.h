#pragma once
// The remote switches handed in by the host (its switch list) with their built-in defaults.
// One process-wide record, created on first use and never freed; game thread only. Values are
// not stored: every start begins with the defaults.

class HttpData {
public:
    static HttpData* getInstance();

    virtual bool getIsReturn() { return m_bIsReturn; }
    virtual void setIsReturn(bool v) { m_bIsReturn = v; }
    virtual bool getIsShowKey() { return m_bIsShowKey; }
    virtual void setIsShowKey(bool v) { m_bIsShowKey = v; }
    virtual bool getIsShowGold() { return m_bIsShowGold; }
    virtual void setIsShowGold(bool v) { m_bIsShowGold = v; }
    virtual int getIsShowStart() { return m_nIsShowStart; }
    virtual void setIsShowStart(int v) { m_nIsShowStart = v; }
    virtual bool getIsShowIcon() { return m_bIsShowIcon; }
    virtual void setIsShowIcon(bool v) { m_bIsShowIcon = v; }
    virtual bool getIsShowBuy() { return m_bIsShowBuy; }
    virtual void setIsShowBuy(bool v) { m_bIsShowBuy = v; }
    virtual int getIsShowEnd() { return m_nIsShowEnd; }
    virtual void setIsShowEnd(int v) { m_nIsShowEnd = v; }
    virtual int getIsShowRecmd() { return m_nIsShowRecmd; }
    virtual void setIsShowRecmd(int v) { m_nIsShowRecmd = v; }
    virtual int getIsShowFen() { return m_nIsShowFen; }
    virtual void setIsShowFen(int v) { m_nIsShowFen = v; }
    virtual int getIsShowJieRi() { return m_nIsShowJieRi; }
    virtual void setIsShowJieRi(int v) { m_nIsShowJieRi = v; }
    virtual int getIsShowQrnz() { return m_nIsShowQrnz; }
    virtual void setIsShowQrnz(int v) { m_nIsShowQrnz = v; }

    // Back to the built-in defaults (tests; a real start begins with them anyway).
    void resetToDefaults() { *this = HttpData(); }

    static HttpData* m_httpData;

protected:
    HttpData() = default;
    virtual ~HttpData() = default;
    HttpData(const HttpData&) = default;
    HttpData& operator=(const HttpData&) = default;

private:
    bool m_bIsReturn = false;
    bool m_bIsShowKey = false;
    bool m_bIsShowGold = true;
    int m_nIsShowStart = 2;
    bool m_bIsShowIcon = true;
    bool m_bIsShowBuy = true;
    int m_nIsShowEnd = 0;
    int m_nIsShowRecmd = 0;
    int m_nIsShowFen = 0;
    int m_nIsShowJieRi = 0;
    int m_nIsShowQrnz = 0;
};
