#pragma once
// PlistValue: an XML property list (dict, array, string, integer, real, true/false, data as
// its base64 text, date as text). Parse errors are returned as a Status with a line number.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/status.h"

namespace eng {

class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Bool, Array, Dict };
    using Array = std::vector<PlistValue>;
    using Dict = std::map<std::string, PlistValue>;

    PlistValue() = default;
    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool v);
    static PlistValue makeArray(Array a);
    static PlistValue makeDict(Dict d);

    Type type() const { return m_type; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }
    bool isString() const { return m_type == Type::String; }
    // Text of strings; numbers and bools as text; "" otherwise.
    std::string asString() const;
    // Numbers, numeric strings and bools; def otherwise.
    long long asInt(long long def = 0) const;
    double asReal(double def = 0) const;
    bool asBool(bool def = false) const;
    const Array& asArray() const;
    const Dict& asDict() const;
    // Member of a dict, or a None value.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

private:
    Type m_type = Type::None;
    std::string m_text;
    long long m_int = 0;
    double m_real = 0;
    bool m_bool = false;
    std::shared_ptr<Array> m_array;
    std::shared_ptr<Dict> m_dict;
};

// Parses plist XML text.
Result<PlistValue> parsePlist(const std::string& xml);
// Reads and parses a file resolved through FileUtils.
Result<PlistValue> readPlistFile(const std::string& name);
// Reads a top-level dict of strings (key -> text), e.g. strings.plist; empty on error
// (logged).
std::map<std::string, std::string> readStringDictionary(const std::string& name);
// Parses "{x,y}" and "{{x,y},{w,h}}" (false on malformed text).
bool parsePlistPoint(const std::string& text, float& x, float& y);
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace eng
