// MD5 against the test suite of RFC 1321, and the streaming state across block boundaries.
#include "MD5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MD5, Rfc1321TestSuite) {
    struct Case {
        const char* text;
        const char* digest;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases) {
        // Room for 32 hex digits and the terminating null; the expected digests are upper case and
        // EXPECT_STREQ is case-sensitive.
        char out[33];
        // Stops the test on failure, so an unfilled buffer is never compared as a string.
        ASSERT_EQ(GetMD5String(c.text, out), 0);
        EXPECT_STREQ(out, c.digest) << '"' << c.text << '"';
    }
    char out[33];
    EXPECT_EQ(GetMD5String(nullptr, out), -1);
    EXPECT_EQ(GetMD5String("a", nullptr), -1);
}

TEST(MD5, PiecewiseUpdatesMatchOneUpdate) {
    std::string data;
    // The remainder is taken before the addition: a, h, o, v, then c for i = 4 (28 % 26 = 2). The
    // pattern repeats every 26 bytes, which does not divide 64, so neighbouring blocks differ and
    // a skipped or repeated block changes the input.
    for (int i = 0; i < 1000; ++i) data += char('a' + i * 7 % 26);
    unsigned char whole[16];
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    MD5Final(whole, &context);
    // Pieces of 1, 55, 56, 63, 64 and 65 bytes cross the 64-byte blocks in every way.
    for (size_t piece : {1u, 55u, 56u, 63u, 64u, 65u, 333u}) {
        SCOPED_TRACE(piece);
        // Each piece size needs a fresh start, as the context still holds the state of the
        // previous digest.
        MD5Init(&context);
        for (size_t at = 0; at < data.size(); at += piece) {
            // The last piece may be short: 333 leaves 1 byte after three full pieces.
            const size_t n = std::min(piece, data.size() - at);
            MD5Update(&context, reinterpret_cast<const unsigned char*>(data.data() + at), n);
        }
        unsigned char split[16];
        MD5Final(split, &context);
        // The length is explicit because a raw digest may contain zero bytes.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(split), 16),
                  std::string(reinterpret_cast<char*>(whole), 16));
    }
}

}  // namespace
