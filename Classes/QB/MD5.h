#pragma once
// The MD5 message digest (RFC 1321).

#include <cstddef>
#include <cstdint>

struct MD5_CTX {
    uint32_t state[4];
    uint64_t bitCount;
    unsigned char buffer[64];
};

void MD5Init(MD5_CTX* context);
void MD5Update(MD5_CTX* context, const unsigned char* input, size_t length);
void MD5Final(unsigned char digest[16], MD5_CTX* context);

// The digest of the text's bytes (up to its NUL) as 32 upper-case hexadecimal digits and a
// NUL into out (33 bytes). Returns 0, or -1 when text or out is null.
int GetMD5String(const char* text, char* out);
