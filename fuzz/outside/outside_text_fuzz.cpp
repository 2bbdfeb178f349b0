// What reaches the game from outside: the remote server's frequency reply (parsed, then
// handed to the match as the switches would) and texts from the host. Nothing may crash, a
// reply is applied whole or not at all, and host texts always come out as valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Game.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "frequency_reply.h"
#include "platform/utf8_text.h"
#include "temp_dir.h"

namespace {

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// 0..53 for the 54 cards, 63 for anything else (which the check then counts as missing).
int cardIndex(const CCard& c) {
    if (c.m_nValue == 16 || c.m_nValue == 17) return c.m_nSuit == 4 ? 52 + c.m_nValue - 16 : 63;
    if (c.m_nSuit < 0 || c.m_nSuit > 3 || c.m_nValue < 3 || c.m_nValue > 15) return 63;
    return (c.m_nValue - 3) * 4 + c.m_nSuit;
}

// One match for the whole run, in a folder of its own that goes when the run ends.
bool startMatch() {
    static const tempdir::TempDir folder("ddz-fuzz-");
    return ddzProject::Init(folder.path().c_str()) == 0;
}

void checkReply(const char* data, size_t size, int room) {
    frequencyreply::Frequencies before{};
    before[0].hits = 77;
    frequencyreply::Frequencies out = before;
    if (!frequencyreply::parse(data, size, out)) {
        if (out[0].hits != 77) std::abort();  // a rejected reply leaves nothing behind
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (out[i].hits != out[i + 4].hits || out[i].period != out[i + 4].period) std::abort();
    }
    // The match takes any numbers the reply holds and still deals whole hands.
    static const bool ready = startMatch();
    if (!ready) std::abort();
    ddzManagerShuffleCards records[8];
    for (int i = 0; i < 8; ++i) {
        records[i].m_nHitCount = out[i].hits;
        records[i].m_nPeriod = out[i].period;
    }
    if (ddzProject::SetGameShuffleCardsProb(records) != 0) std::abort();
    static const int kRooms[8] = {1010, 1020, 1030, 1040, 8001, 8002, 8003, 8004};
    const int mode = kRooms[room % 8];
    ddzModeToDoCheckInfo info;
    ddzProject::getGameInfo(mode, &info);
    SingleGame* g = ddzProject::currentGame();
    if (g->GetPlayerGold() < info.m_nMinGold) {
        ddzProject::manager_DataEntryTryGold(info.m_nMinGold - g->GetPlayerGold());
    }
    ddzProject::manager_SetCurrentPlayMode(mode);
    for (int hand = 0; hand < 3; ++hand) {
        ddzProject::NewGame();
        CCard *left, *center, *right, *bottom;
        ddzProject::GetCards(&left, &center, &right);
        ddzProject::GetLandlordCards(&bottom);
        uint64_t seen = 0;
        for (const CCard* part : {left, center, right}) {
            for (int i = 0; i < 17; ++i) {
                seen |= uint64_t(1) << cardIndex(part[i]);
            }
        }
        for (int i = 0; i < 3; ++i) seen |= uint64_t(1) << cardIndex(bottom[i]);
        if (__builtin_popcountll(seen) != 54) std::abort();
    }
}

void checkHostText(const char* data, size_t size) {
    const std::string once = platform::hostTextToUtf8(data, size);
    if (!validUtf8(once)) std::abort();
    // Valid UTF-8 passes through unchanged (a NUL from C0 80 would end the text).
    if (once.find('\0') == std::string::npos &&
        platform::hostTextToUtf8(once.data(), once.size()) != once) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool reply = (data[0] & 1) == 0;
    const int room = data[0] >> 1;
    const char* text = reinterpret_cast<const char*>(data + 1);
    if (reply) {
        checkReply(text, size - 1, room);
    } else {
        checkHostText(text, size - 1);
    }
    return 0;
}
