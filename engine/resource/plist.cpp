/*
 * Converts property list XML into a tree of PlistValue objects and offers lenient typed access to
 * it. Text goes through tinyxml2, then parseElement walks the elements recursively, building
 * values with the make functions and passing the first error straight up. Parsing is strict about
 * structure, whereas the accessors never fail: a wrong type or a missing key gives a default, an
 * empty container or the shared None value. The file readers at the end add name lookup and error
 * context on top of parsePlist.
 */
#include "engine/resource/plist.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstdlib>

#include "engine/base/log.h"
#include "engine/resource/file_utils.h"

namespace eng {
namespace {

// A single static instance, because operator[] returns a reference that has to stay valid after
// the call.
const PlistValue& noneValue() {
    static const PlistValue v;
    return v;
}

// Nesting deeper than this is rejected (hostile files must not exhaust the stack).
constexpr int kMaxDepth = 64;

Result<PlistValue> parseElement(const tinyxml2::XMLElement* e, int depth) {
    // The root element has depth 0, so containers may nest until an element would reach depth 65.
    if (depth > kMaxDepth) return Status::error("plist nested too deeply");
    const std::string tag = e->Name();
    const char* text = e->GetText();
    // Empty elements have no text node and GetText returns null, hence the fallback to an empty
    // string.
    if (tag == "string" || tag == "date" || tag == "data")
        return PlistValue::makeString(text ? text : "");
    if (tag == "integer") {
        if (!text)
            return Status::error("empty <integer> at line " + std::to_string(e->GetLineNum()));
        char* end = nullptr;
        long long v = std::strtoll(text, &end, 10);
        // end stays at text only when no number could be read at all; digits followed by other
        // characters are accepted up to the first non-digit.
        if (end == text)
            return Status::error("bad <integer> at line " + std::to_string(e->GetLineNum()));
        return PlistValue::makeInteger(v);
    }
    if (tag == "real") {
        if (!text) return Status::error("empty <real> at line " + std::to_string(e->GetLineNum()));
        return PlistValue::makeReal(std::strtod(text, nullptr));
    }
    if (tag == "true") return PlistValue::makeBool(true);
    if (tag == "false") return PlistValue::makeBool(false);
    if (tag == "array") {
        PlistValue::Array arr;
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            auto v = parseElement(c, depth + 1);
            // One bad element abandons the whole array, and the error travels up unchanged through
            // each enclosing container.
            if (!v.isOk()) return v.status();
            arr.push_back(v.take());
        }
        return PlistValue::makeArray(std::move(arr));
    }
    if (tag == "dict") {
        PlistValue::Dict dict;
        // Children are consumed in key and value pairs. The body moves c on to the value, and the
        // loop step then moves it to the next key.
        for (auto* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
            if (std::string(c->Name()) != "key")
                return Status::error("expected <key> at line " + std::to_string(c->GetLineNum()));
            const char* k = c->GetText();
            auto* valueEl = c->NextSiblingElement();
            if (!valueEl)
                return Status::error("<key> without value at line " +
                                     std::to_string(c->GetLineNum()));
            auto v = parseElement(valueEl, depth + 1);
            if (!v.isOk()) return v.status();
            // A repeated key overwrites the earlier value, and an empty key element is stored
            // under "".
            dict[k ? k : ""] = v.take();
            c = valueEl;
        }
        return PlistValue::makeDict(std::move(dict));
    }
    return Status::error("unknown plist element <" + tag + "> at line " +
                         std::to_string(e->GetLineNum()));
}

}  // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.m_type = Type::String;
    v.m_text = std::move(s);
    return v;
}
// Both numeric fields are filled, so asInt, asReal and asBool can read either number type without
// converting.
PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.m_type = Type::Integer;
    v.m_int = i;
    v.m_real = double(i);
    return v;
}
PlistValue PlistValue::makeReal(double r) {
    PlistValue v;
    v.m_type = Type::Real;
    v.m_real = r;
    // The integer view drops the fraction toward zero: 2.9 becomes 2 and -2.9 becomes -2.
    v.m_int = (long long)r;
    return v;
}
PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.m_type = Type::Bool;
    v.m_bool = b;
    return v;
}
PlistValue PlistValue::makeArray(Array a) {
    PlistValue v;
    v.m_type = Type::Array;
    // The container sits behind a shared_ptr, so copying a PlistValue shares its elements instead
    // of cloning the subtree.
    v.m_array = std::make_shared<Array>(std::move(a));
    return v;
}
PlistValue PlistValue::makeDict(Dict d) {
    PlistValue v;
    v.m_type = Type::Dict;
    v.m_dict = std::make_shared<Dict>(std::move(d));
    return v;
}

std::string PlistValue::asString() const {
    switch (m_type) {
        case Type::String:
            return m_text;
        case Type::Integer:
            return std::to_string(m_int);
        case Type::Real: {
            char buf[64];
            // %g keeps six significant digits, so 0.5 gives "0.5" but 1234567 gives "1.23457e+06".
            std::snprintf(buf, sizeof buf, "%g", m_real);
            return buf;
        }
        case Type::Bool:
            return m_bool ? "true" : "false";
        default:
            return "";
    }
}

// A string converts by its leading number, so "12px" gives 12; def comes back when there is none,
// and for arrays, dicts and None.
long long PlistValue::asInt(long long def) const {
    switch (m_type) {
        case Type::Integer:
        case Type::Real:
            return m_int;
        case Type::Bool:
            return m_bool ? 1 : 0;
        case Type::String: {
            char* end = nullptr;
            long long v = std::strtoll(m_text.c_str(), &end, 10);
            return end == m_text.c_str() ? def : v;
        }
        default:
            return def;
    }
}

double PlistValue::asReal(double def) const {
    switch (m_type) {
        case Type::Integer:
        case Type::Real:
            return m_real;
        case Type::Bool:
            return m_bool ? 1 : 0;
        case Type::String: {
            char* end = nullptr;
            double v = std::strtod(m_text.c_str(), &end);
            return end == m_text.c_str() ? def : v;
        }
        default:
            return def;
    }
}

bool PlistValue::asBool(bool def) const {
    if (m_type == Type::Bool) return m_bool;
    if (m_type == Type::Integer || m_type == Type::Real) return m_real != 0;
    // Strings never fall back to def: anything other than exactly "true" or "1" is false,
    // including "YES" and "".
    if (m_type == Type::String) return m_text == "true" || m_text == "1";
    return def;
}

const PlistValue::Array& PlistValue::asArray() const {
    // Callers get a reference even from a value that is no array, so a range loop over the result
    // simply runs zero times.
    static const Array empty;
    return m_array ? *m_array : empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
    static const Dict empty;
    return m_dict ? *m_dict : empty;
}

// Lookups can be chained without checks: if "a" is missing, v["a"]["b"] asks the None value, which
// has no dict and yields None again.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    if (!m_dict) return noneValue();
    auto it = m_dict->find(key);
    return it == m_dict->end() ? noneValue() : it->second;
}

bool PlistValue::has(const std::string& key) const { return m_dict && m_dict->count(key) != 0; }

Result<PlistValue> parsePlist(const std::string& xml) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return Status::error(std::string("malformed XML: ") + doc.ErrorStr());
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return Status::error("empty plist");
    // The plist wrapper is optional; a document whose root is directly a dict or another value
    // element parses too. Only the first element inside the wrapper is read.
    if (std::string(root->Name()) == "plist") root = root->FirstChildElement();
    // A wrapper with nothing in it counts as an empty dict, not as an error.
    if (!root) return PlistValue::makeDict({});
    return parseElement(root, 0);
}

Result<PlistValue> readPlistFile(const std::string& name) {
    const std::string data = FileUtils::getInstance().getDataFromFile(name);
    // getDataFromFile returns "" for both a missing and an empty file, so the two share this
    // message.
    if (data.empty()) return Status::error("cannot read plist \"" + name + "\"");
    auto r = parsePlist(data);
    if (!r.isOk()) return Status::error("plist \"" + name + "\": " + r.status().message());
    return r;
}

std::map<std::string, std::string> readStringDictionary(const std::string& name) {
    std::map<std::string, std::string> out;
    auto r = readPlistFile(name);
    if (!r.isOk()) {
        logWarn("%s", r.status().message().c_str());
        return out;
    }
    // A top level that is not a dict gives an empty map without a warning. Numbers and bools are
    // turned into text, and nested containers become "".
    for (const auto& [k, v] : r.value().asDict()) out[k] = v.asString();
    return out;
}

// Blanks in the pattern match any run of whitespace or none, so "{1,2}" and "{ 1 , 2 }" both work.
// On failure x may already be overwritten: "{5}" sets x to 5 and returns false.
bool parsePlistPoint(const std::string& text, float& x, float& y) {
    return std::sscanf(text.c_str(), " { %f , %f }", &x, &y) == 2;
}

bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h) {
    // The count must be 4, so "{{2,3},{40,50}}" succeeds, while a text that breaks off after the
    // first pair returns false with x and y already changed.
    return std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", &x, &y, &w, &h) == 4;
}

}  // namespace eng
