// ddz-tool bench: a fixed workload whose signature changes exactly when the game's decisions
// do (searches over fixed deals, then fixed-seed self-play through the facade), and its
// throughput.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "SingleGame.h"
#include "command.h"
#include "sim_harness.h"

namespace {

// Both the deal count and the seed feed the signature, so editing either changes it although the
// game decides nothing differently. The hand count does the same for --signature runs and for the
// default run.
constexpr int kDeals = 200;
constexpr int kDefaultHands = 500;
constexpr uint64_t kSeed = 7;

// FNV-1a over the eight bytes of v, lowest byte first, so the result does not depend on the host's
// byte order. The multiplication wraps modulo 2^64, and the order of calls matters: the same
// values mixed in another order give another signature.
void mix(uint64_t& h, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= 1099511628211ull;
    }
}

// Every search type against a low table value over the hands of fixed deals.
uint64_t searchSignature() {
    // One game and one generator serve the whole loop, so a deal depends on the draws made for the
    // deals before it. An extra rng() call anywhere shifts each later deal.
    SingleGame g;
    std::mt19937_64 rng(kSeed);
    uint64_t h = 1469598103934665603ull;
    // Cards asked for, indexed by the type code; slot 0 is a filler because the loop starts at 1.
    // Type 13, for example, asks for 10 cards.
    static const int kWanted[15] = {0, 1, 2, 3, 4, 5, 6, 6, 8, 6, 4, 2, 5, 10, 8};
    for (int d = 0; d < kDeals; ++d) {
        g.ResetAllCards();
        // A hand-written Fisher-Yates shuffle: mt19937_64 yields the same numbers with any
        // standard library, while std::shuffle may use them differently and would break comparison
        // between builds.
        for (int i = kDeckCards - 1; i > 0; --i) {
            const int j = static_cast<int>(rng() % static_cast<uint64_t>(i + 1));
            const CCard t = g.m_AllCards[i];
            g.m_AllCards[i] = g.m_AllCards[j];
            g.m_AllCards[j] = t;
        }
        // Even deals have no wildcard. Odd ones take 3 + d % 12, so d = 1 gives 4, d = 11 gives 14
        // and d = 13 gives 4 again.
        g.m_current_laiziValue = (d % 2) ? 3 + d % 12 : 0;
        for (int seat = 0; seat < 3; ++seat) {
            CCard hand[kMaxHandCards];
            // The seats take cards 0-16, 17-33 and 34-50; those from index 51 on are in no
            // searched hand.
            std::memcpy(hand, g.m_AllCards + 17 * seat, sizeof(CCard) * 17);
            g.SortCards(17, hand, g.m_current_laiziValue);
            for (int type = 1; type <= 14; ++type) {
                CCard out[kMaxHandCards] = {};
                const int r = g.SearchCardByTypeforPrompt(type, 17, hand, kWanted[type], out, 0);
                // Misses are hashed too: -1 becomes 1 and 0 becomes 2, so a search that starts or
                // stops finding a play shows up even without cards.
                mix(h, static_cast<uint64_t>(r + 2));
                if (r > 0) {
                    for (int i = 0; i < kWanted[type]; ++i) {
                        mix(h, static_cast<uint64_t>(out[i].m_nSuit * 32 + out[i].m_nValue));
                    }
                }
            }
        }
    }
    return h;
}

int runBench(int argc, char** argv) {
    bool signatureOnly = false, save = true;
    int hands = kDefaultHands;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--signature")) {
            signatureOnly = true;
        } else if (!std::strcmp(argv[i], "--no-save")) {
            save = false;  // the hands alone: the record is not written at the hand ends
        } else if (!std::strcmp(argv[i], "--hands") && i + 1 < argc) {
            // atoi gives 0 for text that does not start with a number, so such a value is refused
            // by the same test as 0.
            hands = std::atoi(argv[++i]);
            if (hands < 1) {
                std::fprintf(stderr, "ddz-tool bench: --hands needs a count from 1\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "ddz-tool bench: unknown argument: %s\n", argv[i]);
            return 2;
        }
    }
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t searches = searchSignature();
    const auto t1 = std::chrono::steady_clock::now();
    SimOptions o;
    // --signature ignores --hands, which keeps its output comparable between runs. In a speed run,
    // another hand count gives another signature.
    o.hands = signatureOnly ? kDefaultHands : hands;
    o.seed = kSeed;
    o.checks = false;
    SimSummary s;
    Manage_PlayUserInfo::SetRecordSaving(save);
    const int rc = runSimulation(o, s);
    // Saving is a process-wide switch, so it is turned back on before rc is looked at and the
    // early return cannot leave it off.
    Manage_PlayUserInfo::SetRecordSaving(true);
    if (rc != 0) return rc;
    uint64_t sig = searches;
    mix(sig, s.signature);
    if (signatureOnly) {
        std::printf("%016llx\n", static_cast<unsigned long long>(sig));
        return 0;
    }
    // The interval covers shuffling, sorting and hashing as well as the 200 * 3 * 14 = 8400
    // searches.
    const double searchSecs = std::chrono::duration<double>(t1 - t0).count();
    std::printf("signature %016llx\n", static_cast<unsigned long long>(sig));
    std::printf("searches  %d in %.3f s (%.0f per second)\n", kDeals * 3 * 14, searchSecs,
                kDeals * 3 * 14 / (searchSecs > 0 ? searchSecs : 1));
    std::printf("hands     %d in %.3f s (%.0f per second, %s)\n", s.hands, s.seconds,
                s.hands / (s.seconds > 0 ? s.seconds : 1),
                save ? "record saved every hand" : "no saves");
    return 0;
}

const ToolCommand kBench("bench",
                         "bench [--signature] [--hands N] [--no-save]   fixed workload: signature, speed",
                         runBench, [] {
                             return std::string(
                                 "A fixed workload: searches over fixed deals, then fixed-seed\n"
                                 "self-play. --signature prints only its decision signature (it\n"
                                 "changes exactly when a decision of the game does); otherwise\n"
                                 "the signature and the speed. --hands N sets the self-play\n"
                                 "hands of the speed run (default 500); --no-save skips writing\n"
                                 "the record at the hand ends, to time the hands alone.\n");
                         });

}  // namespace
