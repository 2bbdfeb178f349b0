// After the Java host's run: the game it ran kept exactly what was paid for. Opens the first
// run's folder as the game would at its next start and compares with a fresh player.
//   ddz_java_host_check RESOURCES RUN
#include <cstdio>
#include <string>

#include "PersonData.h"
#include "game_test_support.h"

namespace {

int failures = 0;

void expect(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "java host check: FAILED: %s\n", what);
        ++failures;
    }
}

struct Owned {
    int gold;
    int noteCard;
    int fortuneGod;
    int guides;
    bool newPlayerPack;
    std::string name;
};

Owned open(const std::string& res, const std::string& writable) {
    gametest::EngineSetup engine(res, writable, false, true);
    PersonData* p = PersonData::getInstance();
    return {p->getGoldCount(), p->getNoteCardIsUse(), p->getFortuneGod(), p->getCrarckGuide(),
            p->getBuyNewPlayer(), p->getName()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ddz_java_host_check RESOURCES RUN\n");
        return 2;
    }
    const std::string res = argv[1], run = argv[2];
    gametest::TempDir fresh;
    const Owned start = open(res, fresh.str() + "/");
    const Owned paid = open(res, run + "/paid/");
    // Goods 1 (paid before the game was ready) is 60000 gold; the card counter, the fortune
    // god and the walkthroughs add no gold; nothing out of range, nothing after exit. The
    // lobby's sign-in page, when the run reached it, adds the first day's 800.
    const int kFirstSignIn = 800;
    expect(paid.gold == start.gold + 60000 || paid.gold == start.gold + 60000 + kFirstSignIn,
           "gold: the fresh player's plus goods 1 (and the first sign-in) only");
    expect(paid.noteCard > 0, "the card counter runs");
    expect(paid.fortuneGod == 1, "one fortune god");
    expect(paid.guides == start.guides + 3, "three walkthroughs from the late delivery");
    expect(paid.newPlayerPack, "the new-player pack counts as bought");
    expect(paid.name == "\xE5\xBC\xA0\xE4\xB8\x89\xF0\x9F\x98\x80",
           "the edited name arrived as real UTF-8");
    std::printf("java host check: gold %d (fresh %d), name %s: %s\n", paid.gold, start.gold,
                paid.name.c_str(), failures == 0 ? "all as paid" : "FAILED");
    return failures == 0 ? 0 : 1;
}
