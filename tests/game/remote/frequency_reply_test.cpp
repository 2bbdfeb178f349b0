/*
 * Tests the parser that turns a four-member JSON reply into eight hits/period records, and the
 * defaults of HttpData. The helpers build a body from raw member texts and hand it over with its
 * length. The rule behind most cases is all or nothing: a good reply sets every record, and a
 * rejected one leaves the caller's records untouched. To prove this, tests plant a marker value
 * before parsing and look for it afterwards.
 */
#include "frequency_reply.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "HttpData.h"

using frequencyreply::Frequencies;

namespace {

// Members are raw JSON text, so a test can pass a wrong type; a null pointer leaves that member
// out, and the comma logic keeps the rest well formed.
std::string reply(const char* m1, const char* m2, const char* m3, const char* m4) {
    std::string s = "{";
    const char* members[] = {m1, m2, m3, m4};
    bool first = true;
    for (int n = 0; n < 4; ++n) {
        if (members[n] == nullptr) continue;
        if (!first) s += ",";
        first = false;
        s += "\"Freedom_" + std::to_string(n + 1) + "\":" + members[n];
    }
    return s + "}";
}

bool parse(const std::string& body, Frequencies& out) {
    return frequencyreply::parse(body.data(), body.size(), out);
}

}  // namespace

TEST(FrequencyReply, FillsEachMemberIntoItsTwoRooms) {
    Frequencies out{};
    // The third member has its keys in another order and an extra "x"; neither may matter.
    ASSERT_TRUE(parse(reply(R"({"w":"1","c":"10"})", R"({"w":"2","c":"20"})",
                            R"({"c":"30","w":"3","x":5})", R"({"w":"4","c":"40"})"),
                      out));
    // Member n+1 fills records n and n+4: Freedom_3 puts 3 and 30 into out[2] and out[6].
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(out[n].hits, n + 1);
        EXPECT_EQ(out[n].period, (n + 1) * 10);
        EXPECT_EQ(out[n + 4].hits, n + 1);
        EXPECT_EQ(out[n + 4].period, (n + 1) * 10);
    }
}

TEST(FrequencyReply, AnyFaultRejectsTheWholeReply) {
    const char* good = R"({"w":"2","c":"30"})";
    struct Case {
        const char* name;
        std::string body;
    };
    // The truncated body ends inside the second member's name, after a complete first member, so a
    // parser that stored members as it read them would be caught.
    const Case cases[] = {
        {"member 3 missing", reply(good, good, nullptr, good)},
        {"hits as a number", reply(R"({"w":2,"c":"30"})", good, good, good)},
        {"period missing", reply(good, good, good, R"({"w":"2"})")},
        {"member not an object", reply(good, "[1,2]", good, good)},
        {"root an array", "[" + reply(good, good, good, good) + "]"},
        {"not json", "<html>busy</html>"},
        {"truncated", reply(good, good, good, good).substr(0, 40)},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frequencies out{};
        // The marker sits in the record that the first member fills, where an early write would
        // show first.
        out[0].hits = 99;
        EXPECT_FALSE(parse(c.body, out));
        EXPECT_EQ(out[0].hits, 99) << "a rejected reply leaves the records as they were";
    }
}

TEST(FrequencyReply, BodyIsReadByItsLengthAndCapped) {
    const std::string good = reply(R"({"w":"2","c":"30"})", R"({"w":"2","c":"30"})",
                                   R"({"w":"2","c":"30"})", R"({"w":"2","c":"30"})");
    Frequencies out{};
    // Bytes past the given length (no terminating NUL) are never looked at.
    std::string withTail = good + "garbage";
    EXPECT_TRUE(frequencyreply::parse(withTail.data(), good.size(), out));
    EXPECT_EQ(out[7].period, 30);

    std::string padded = good;
    // Spaces after the opening brace keep the JSON valid, so only the size can cause the
    // rejection.
    padded.insert(1, frequencyreply::kMaxBodyBytes, ' ');
    EXPECT_FALSE(parse(padded, out)) << "bodies above the cap are ignored unread";
    EXPECT_FALSE(frequencyreply::parse(nullptr, 10, out));

    // Exactly as long as the cap, so the size check lets it through and the nesting reaches the
    // parser.
    const std::string deep(frequencyreply::kMaxBodyBytes, '[');
    EXPECT_FALSE(parse(deep, out)) << "deep nesting within the cap parses without a crash";
}

TEST(FrequencyReply, NumbersAreLeadingIntegersAndOutOfRangeIsAbsent) {
    struct Case {
        const char* text;
        int value;
    };
    // Text without leading digits and values outside int both give 0. 2147483648 is one too many,
    // while -2147483648 still fits; it is written as a subtraction because its positive literal
    // does not fit an int.
    const Case cases[] = {
        {"25", 25},
        {" 7", 7},
        {"12abc", 12},
        {"+3", 3},
        {"-4", -4},
        {"abc", 0},
        {"", 0},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", -2147483647 - 1},
        {"99999999999999999999", 0},
        {"3.9", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(frequencyreply::leadingInt(c.text), c.value);
    }
}

TEST(HttpData, DefaultsBeforeTheHostListArrives) {
    HttpData* d = HttpData::getInstance();
    // The instance is shared by the whole process, so the reset keeps earlier tests from affecting
    // the result.
    d->resetToDefaults();
    EXPECT_EQ(d, HttpData::m_httpData);
    EXPECT_FALSE(d->getIsReturn());
    EXPECT_FALSE(d->getIsShowKey());
    EXPECT_TRUE(d->getIsShowGold());
    EXPECT_EQ(d->getIsShowStart(), 2);
    EXPECT_TRUE(d->getIsShowIcon());
    EXPECT_TRUE(d->getIsShowBuy());
    EXPECT_EQ(d->getIsShowEnd(), 0);
    EXPECT_EQ(d->getIsShowRecmd(), 0);
    EXPECT_EQ(d->getIsShowFen(), 0);
    EXPECT_EQ(d->getIsShowJieRi(), 0);
    EXPECT_EQ(d->getIsShowQrnz(), 0);
}

TEST(FrequencyReply, ArbitraryBytesNeverCrashAndNeverHalfApply) {
    // Setting DDZ_SEED to the value printed with a failure repeats the same bodies; without it the
    // seed is fixed.
    const char* env = std::getenv("DDZ_SEED");
    const unsigned seed = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20240310u;
    SCOPED_TRACE("DDZ_SEED=" + std::to_string(seed));
    std::mt19937 rng(seed);
    const std::string good = reply(R"({"w":"2","c":"30"})", R"({"w":"2","c":"30"})",
                                   R"({"w":"2","c":"30"})", R"({"w":"2","c":"30"})");
    for (int i = 0; i < 2000; ++i) {
        std::string body = good;
        // Damage a few bytes of a good reply, or cut it, or make it up entirely.
        const int kind = static_cast<int>(rng() % 3);
        if (kind == 0) {
            // The bound is drawn anew on each pass, so between one and four bytes are written.
            for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k)
                body[rng() % body.size()] = static_cast<char>(rng() % 256);
        } else if (kind == 1) {
            // The remainder is below the full size, so the cut always removes at least one byte.
            body.resize(rng() % body.size());
        } else {
            body.resize(rng() % 300);
            for (char& c : body) c = static_cast<char>(rng() % 256);
        }
        Frequencies out{};
        out[3].period = -5;
        // Both outcomes are allowed, since damage to a digit, for example, can leave a valid
        // reply; only a mixture of old and new records fails.
        if (parse(body, out)) {
            for (const auto& f : out) ASSERT_NE(f.period, -5) << "all eight records are set";
        } else {
            ASSERT_EQ(out[3].period, -5) << "a rejected reply leaves everything";
        }
    }
}
