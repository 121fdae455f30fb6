/*
 * Wraps the JSON library's parsing and dumping so that parse errors come back as text, and
 * supplies the number and error wording used by the typed readers and writers in the header.
 * Floats pass through FloatToJsonDouble before they are stored, so that they print in their short
 * form.
 */
#include "engine/Json.h"

#include <charconv>
#include <cmath>

namespace engine {

bool ParseJson(std::string_view text, Json& out, std::string* error) {
    try {
        // A parse error throws before the assignment, which is what leaves `out` as it was.
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const std::exception& e) {
        if (error) {
            // Drop nlohmann's "[json.exception.parse_error.101] " tag.
            std::string_view what = e.what();
            if (what.starts_with("[json.exception.")) {
                auto close = what.find("] ");
                if (close != std::string_view::npos) what.remove_prefix(close + 2);
            }
            *error = std::string(what);
        }
        return false;
    }
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

// Prints the float in its shortest form and parses that as a double. Plain widening of 0.1f would
// print as 0.10000000149011612; this gives 0.1.
double FloatToJsonDouble(float v) {
    if (!std::isfinite(v)) return v;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    // Never trade exactness for looks.
    return static_cast<float>(d) == v ? d : static_cast<double>(v);
}

namespace json_detail {

std::string Describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return j.dump();
        default:
            return "an unreadable value";
    }
}

// For example, true and 32 give "an integer in int32 range".
std::string IntegerRange(bool isSigned, int bits) {
    return Cat("an integer in ", isSigned ? "int" : "uint", bits, " range");
}

// At the top level the path is empty, so the key stands alone without a leading dot.
std::string Join(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : Cat(path, ".", key);
}

}  // namespace json_detail

}  // namespace engine
