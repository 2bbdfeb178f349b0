// Any stored record reaches the game: its fields (gold, counters, flags, level states, times)
// and its text form come from the input, are stored in the record's database, loaded by the
// start-up and played through a few hands. Nothing may crash or overflow, the gold read is
// always in its range, a text the decoder rejects is kept before it is written over, and what
// the last save stored is the record the game holds.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Game.h"
#include "Manage_PlayUserInfo.h"
#include "SingleGame.h"
#include "ddzProject.h"
#include "temp_dir.h"

namespace {

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Puts the value into the record row as text (or as a blob), the way another writer might.
bool storeRow(const std::string& dbPath, const std::string& value, bool asBlob) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_open(dbPath.c_str(), &db) == SQLITE_OK &&
              exec(db, "DROP TABLE IF EXISTS table2001_unreadable") &&
              sqlite3_prepare_v2(db, "UPDATE table2001 SET md5=? WHERE guid=?", -1, &st, nullptr) ==
                  SQLITE_OK;
    if (ok) {
        if (asBlob) {
            sqlite3_bind_blob(st, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text(st, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
        }
        sqlite3_bind_text(st, 2, kRecordKey, -1, SQLITE_STATIC);
        ok = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

int keptRows(const std::string& dbPath) {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM table2001_unreadable", -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        rows = sqlite3_column_int(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

std::string recordText(Manage_PlayUserInfo& record) {
    char text[1024];
    if (record.GetFlushDatatoSqlitedbSQL(text, sizeof text, kSqlRecordText, kRecordBuildVersion) !=
        0) {
        std::abort();
    }
    return text;
}

bool bid(SingleGame* g) {
    int seat = ddzProject::GetGrabLandlordFrist();
    if (seat < 0 || seat > 2) std::abort();
    for (int turn = 0; turn < 4; ++turn) {
        if (seat == 1) {
            ddzProject::SetMyGrabLandlord(g->DecisionGrabLord(1));
        } else {
            ddzProject::GetAICallLord(seat);
        }
        if (ddzProject::CheckisDecideLord() != -1) return true;
        if (g->CheckisDecideLord() == -1) return false;  // nobody called
        seat = (seat + 1) % 3;
    }
    std::abort();
}

void playHand(SingleGame* g) {
    if (ddzProject::NewGame() != 0) std::abort();
    if (!bid(g)) return;
    for (int seat = 0; seat < 3; ++seat) {
        if (seat != 1) ddzProject::DecisionCallDouble(seat);
    }
    for (int actions = 0; ddzProject::CheckCurrentPlayEnd() == -1; ++actions) {
        if (actions > 200) std::abort();
        const int seat = ddzProject::GetWhoCurrentPlay();
        CCard cards[20];
        int count = 0;
        if (ddzProject::PlayingCards(&count, cards, seat == 1 ? 1002 : seat, -1) < 0) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // One folder for the whole run; it goes when the run ends.
    static const tempdir::TempDir folder("ddz-record-fuzz-");
    const std::filesystem::path& dir = folder.path();
    const uint8_t shape = data[0];
    const uint8_t room = data[1];
    data += 2;
    size -= 2;

    // A first start-up makes the database; the stored row then becomes the input's record.
    const std::string dbPath = (dir / "reruvavu").string();
    if (ddzProject::Init(dir.c_str()) != 0) std::abort();
    Manage_PlayUserInfo source;
    // The fields after the two texts come from the input; marker and key stay those of a
    // record of this game unless the shape says otherwise.
    unsigned char* bytes =
        reinterpret_cast<unsigned char*>(static_cast<Player_Manarger_DB_Base*>(&source));
    const size_t fieldStart = (shape & 1) != 0 ? 0 : 84;
    for (size_t i = 0; i < size && fieldStart + i < size_t(kRecordBytes); ++i) {
        bytes[fieldStart + i] = data[i];
    }
    std::string text = recordText(source);
    switch ((shape >> 1) % 6) {
        case 1:  // lower-case
            for (char& c : text) c = char(c >= 'A' && c <= 'F' ? c + 32 : c);
            break;
        case 2:  // too long or space-padded
            text += (shape & 0x80) != 0 ? " " : "00";
            break;
        case 3:  // cut short
            text.resize(size_t(shape) % text.size());
            break;
        default:
            break;
    }
    const bool asBlob = (shape >> 1) % 6 == 4;
    if (!storeRow(dbPath, text, asBlob)) std::abort();

    // Start-up loads it (or keeps it aside); then a few hands, each saved at its end.
    if (ddzProject::Init(dir.c_str()) != 0) std::abort();
    SingleGame* g = ddzProject::currentGame();
    Manage_PlayUserInfo decoded;
    const bool readable =
        !asBlob && decoded.SetFlushDbDatatoClassSQL(text.c_str(), kRecordBuildVersion) == 0;
    const bool placeholder = !asBlob && text == "NULL";
    if (!readable && !text.empty() && !placeholder && keptRows(dbPath) != 1) std::abort();
    if (g->GetPlayerGold() < 0 || g->GetPlayerGold() > kRecordMaxGold) std::abort();
    if (readable && g->GetPlayerGold() != decoded.GetPlayerGold()) std::abort();

    static const int kRooms[8] = {1010, 1020, 1030, 1040, 8001, 8002, 8003, 8004};
    const int mode = kRooms[room % 8];
    ddzModeToDoCheckInfo info;
    ddzProject::getGameInfo(mode, &info);
    if (g->GetPlayerGold() < info.m_nMinGold) {
        ddzProject::manager_DataEntryTryGold(info.m_nMinGold - g->GetPlayerGold());
    }
    if (ddzProject::manager_SetCurrentPlayMode(mode) == 0) {
        for (int hand = 0; hand < 2; ++hand) playHand(g);
    }
    if (g->GetPlayerGold() < 0 || g->GetPlayerGold() > kRecordMaxGold) std::abort();

    // The last save stored exactly what the game holds.
    if (ddzProject::manager_DataEntryTryGold(0) != 0) std::abort();
    Manage_PlayUserInfo reloaded;
    if (reloaded.CreateMySqliteDataBase() != 0 || reloaded.MyFlushSqliteDataToThis() != 0) {
        std::abort();
    }
    if (recordText(reloaded) != recordText(*g)) std::abort();
    return 0;
}
