// Writes the fixture database of the record-store tests into the folder given as argument.
#include <cstdio>

#include "Clock.h"
#include "Manage_PlayUserInfo.h"
#include "record_fixture_values.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    ManualClock clock(fixtureTime(), kFixtureUtcOffset);
    ScopedClock scoped(clock);
    SetMySqliteDbFolder(argv[1]);
    Manage_PlayUserInfo record;
    if (record.CreateMySqliteDataBase() != 1) {
        std::fprintf(stderr, "the folder already holds a record database\n");
        return 1;
    }
    fillFixtureRecord(record);
    return record.MyFlushDatatoSqlite() == 0 ? 0 : 1;
}
