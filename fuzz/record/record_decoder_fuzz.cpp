// Any stored text reaches the record decoder: it must accept exactly the well-formed record
// texts, leave the record untouched otherwise, and read back what it accepted.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Manage_PlayUserInfo.h"

namespace {

bool wellFormed(const std::string& text) {
    if (text.size() != size_t(kRecordTextChars)) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the shape of the text, so that well-formed records (and records
    // one character away from it) are reached as often as raw text.
    if (size == 0) return 0;
    const uint8_t shape = data[0] % 3;
    ++data;
    --size;
    std::string text;
    if (shape == 0) {
        // A stored value is a text: it ends at its first NUL.
        text.assign(reinterpret_cast<const char*>(data),
                    strnlen(reinterpret_cast<const char*>(data), size));
    } else {
        static const char kHex[] = "0123456789ABCDEF";
        // Shape 1 keeps the marker and the key of a record of this game, so that the fields
        // behind them are what varies.
        unsigned char head[44] = {};
        head[0] = uint8_t(kRecordMarker);
        std::memcpy(head + 4, kRecordKey, std::strlen(kRecordKey));
        for (int i = 0; i < kRecordBytes; ++i) {
            uint8_t b = size_t(i) < size ? data[i] : 0;
            if (shape == 1 && i < 44) b = head[i];
            text += kHex[b >> 4];
            text += kHex[b & 15];
        }
        if (shape == 2 && size > size_t(kRecordBytes) + 2) {
            const size_t at =
                (size_t(data[kRecordBytes]) << 8 | data[kRecordBytes + 1]) % (text.size() + 1);
            const char c = char(data[kRecordBytes + 2]);
            if (c == '\0' || at == text.size()) {
                text.erase(at, 1);
            } else {
                text[at] = c;
            }
        }
    }
    static Manage_PlayUserInfo record;
    record.ResetAllDataForCreateDBase();
    char before[1024];
    if (record.GetFlushDatatoSqlitedbSQL(before, sizeof before, kSqlRecordText,
                                         kRecordBuildVersion) != 0)
        std::abort();

    const int loaded = record.SetFlushDbDatatoClassSQL(text.c_str(), kRecordBuildVersion);
    char after[1024];
    if (record.GetFlushDatatoSqlitedbSQL(after, sizeof after, kSqlRecordText,
                                         kRecordBuildVersion) != 0)
        std::abort();
    if (loaded != (wellFormed(text) ? 0 : -1)) std::abort();
    if (loaded != 0 && std::strcmp(before, after) != 0) std::abort();
    if (loaded == 0) {
        if (record.m_nMarker != kRecordMarker || record.m_szGuid[39] != '\0' ||
            record.m_szDeviceId[39] != '\0') {
            std::abort();
        }
        // Apart from the marker and the forced terminators the text comes back unchanged.
        std::string expected = text;
        std::memcpy(&expected[0], "99000000", 8);
        expected[(4 + 39) * 2] = expected[(4 + 39) * 2 + 1] = '0';
        expected[(44 + 39) * 2] = expected[(44 + 39) * 2 + 1] = '0';
        if (expected != after) std::abort();
    }

    // An older installation's text gives its gold only when it is a record of this game
    // whose gold is in range; the gold read is always in range.
    if (record.GetPlayerGold() < 0 || record.GetPlayerGold() > kRecordMaxGold) std::abort();
    bool takesGold = false;
    int64_t oldGold = 0;
    unsigned char oldBytes[kRecordBytes];
    int oldLength = kRecordBytes;
    if (wellFormed(text) &&
        DecryptionData(text.data(), int(text.size()), oldBytes, &oldLength) == 0) {
        char key[kRecordKeyBytes] = {};
        std::memcpy(key, kRecordKey, std::strlen(kRecordKey));
        int32_t marker, stored;
        std::memcpy(&marker, oldBytes, 4);
        std::memcpy(&stored, oldBytes + 92, 4);
        oldGold = int64_t(stored) - g_randMinData;
        takesGold = marker == kRecordMarker && std::memcmp(oldBytes + 4, key, sizeof key) == 0 &&
                    oldGold >= 0 && oldGold <= kRecordMaxGold;
    }
    const int gold = record.GetPlayerGold();
    const int taken = record.SetOldVerToNewVer(text.c_str());
    if (taken != (takesGold ? 0 : -1)) std::abort();
    if (record.GetPlayerGold() != (takesGold ? oldGold : gold)) std::abort();

    unsigned char bytes[512];
    int produced = int(sizeof bytes);
    if (DecryptionData(text.data(), int(text.size()), bytes, &produced) == 0 &&
        (produced < 0 || produced > int(sizeof bytes))) {
        std::abort();
    }
    return 0;
}
