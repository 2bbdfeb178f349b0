/*
 * Turns a JSON body into eight hits/period pairs. parse checks the size, then the JSON shape, then
 * the two strings of each member, which leadingInt converts. Results gather in a local array that
 * reaches the caller only after the fourth member has passed.
 */
#include "frequency_reply.h"

#include <rapidjson/document.h>

#include <charconv>
#include <string>

namespace frequencyreply {

// "12abc" gives 12 and " -7" gives -7, while "abc" and a lone "+" give 0.
int leadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == i) return 0;
    // Parse with the sign attached so INT_MIN still fits.
    std::string digits = negative ? "-" : "";
    // A leading '+' is left out because std::from_chars does not accept one.
    digits.append(text.substr(i, end - i));
    int value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // "2147483648" is out of range for a 32-bit int and ends here as 0.
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return 0;
    return value;
}

bool parse(const char* data, std::size_t length, Frequencies& out) {
    if (data == nullptr || length == 0 || length > kMaxBodyBytes) return false;
    rapidjson::Document doc;
    // Iterative parsing: a hostile body of nested brackets must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(data, length);
    if (doc.HasParseError() || !doc.IsObject()) return false;

    Frequencies read{};
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "Freedom_" + std::to_string(n);
        const auto member = doc.FindMember(name.c_str());
        if (member == doc.MemberEnd() || !member->value.IsObject()) return false;
        const auto& room = member->value;
        const auto w = room.FindMember("w");
        const auto c = room.FindMember("c");
        if (w == room.MemberEnd() || !w->value.IsString()) return false;
        if (c == room.MemberEnd() || !c->value.IsString()) return false;
        Frequency f;
        // A string without a leading number does not reject the reply; it is stored as 0, so users
        // of the result must expect a period of 0.
        f.hits = leadingInt({w->value.GetString(), w->value.GetStringLength()});
        f.period = leadingInt({c->value.GetString(), c->value.GetStringLength()});
        // Member 1 fills indexes 0 and 4, member 4 fills 3 and 7.
        read[n - 1] = f;
        read[n + 3] = f;
    }
    out = read;
    return true;
}

}  // namespace frequencyreply
