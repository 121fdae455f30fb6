#pragma once
// JSON on nlohmann::ordered_json (keys keep their order), and strict record reading.
//
// A record has one Read and one Write function next to it, found by argument-dependent
// lookup, listing its fields in declaration order:
//
//     struct Favourite { std::string idF; };
//     struct GameData {
//         int coins = 0; double stamp = 0; bool sound = true;
//         std::vector<Favourite> favourites;
//     };
//
//     void Read(engine::JsonIn& in, Favourite& f) { in.Field("idF", f.idF); }
//     void Write(engine::JsonOut& out, const Favourite& f) { out.Field("idF", f.idF); }
//     void Read(engine::JsonIn& in, GameData& d) {
//         in.Field("coins", d.coins); in.Field("stamp", d.stamp);
//         in.Field("sound", d.sound); in.Field("favourites", d.favourites);
//     }
//     void Write(engine::JsonOut& out, const GameData& d) { /* the same fields, in the same order */ }
//
//     GameData data;
//     std::string error;
//     if (!engine::FromJsonText(text, data, &error)) Debug::LogError(error);   // data untouched
//     std::string saved = engine::ToJsonText(data);
//
// Declare Read/Write before the first FromJson/ToJson of the type is compiled.
//
// Reading rules:
// - A missing key keeps the field's current value (its default); unknown keys are ignored.
// - Types must match, nothing is converted: a bool wants true/false, a string wants a string,
//   an integer field wants an integer literal that fits (3.5, 1e20, -1 for unsigned, 300 for
//   uint8_t are errors), a float/double field takes any number (a float must fit its range).
//   null is only accepted by std::optional fields (giving nullopt).
// - Supported fields: bool, integer types, float, double, std::string, std::optional<T>,
//   std::vector<T>, records, and Json itself (taken as is). A list replaces the default list.
// - The first error stops the read; Error() names where it is ("favourites[2].idF: ...").
// Writing: numbers as the platform writes them (shortest round trip; a float as its shortest
// float text, 0.1f is 0.1). JSON has no NaN or infinity: those are written as null.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Format.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Never throws. On failure `out` is untouched and `error` (if given) says where.
bool ParseJson(std::string_view text, Json& out, std::string* error);
// Compact (indent < 0) or indented text; invalid UTF-8 in strings becomes U+FFFD. Never throws.
std::string DumpJson(const Json& value, int indent = -1);
// The double whose shortest text is the float's shortest text (0.1f -> 0.1), so the
// float reads back exactly and prints as written.
double FloatToJsonDouble(float v);
// True if `d` rounds to a finite float. FLT_MAX's shortest text, 3.4028235e+38, is above
// FLT_MAX as a double yet rounds back to it; the limit is the midpoint to 2^128.
constexpr bool FitsFloat(double d) {
    return d < 0x1.ffffffp+127 && d > -0x1.ffffffp+127;
}

class JsonIn;
class JsonOut;

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                  !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;
template <class T>
concept ReadableRecord = std::is_class_v<T> && requires(JsonIn& in, T& v) {
    Read(in, v);
};
template <class T>
concept WritableRecord = std::is_class_v<T> && requires(JsonOut& out, const T& v) {
    Write(out, v);
};

std::string Describe(const Json& j);  // "a string", "3.5", "null" ... for error texts
std::string IntegerRange(bool isSigned, int bits);
std::string Join(const std::string& path, std::string_view key);

template <class T>
bool ReadValue(const Json& j, T& v, const std::string& path, std::string& error);
template <class T>
Json WriteValue(const T& v);

}  // namespace json_detail

// Reads the fields of one JSON object. See the rules at the top.
class JsonIn {
  public:
    explicit JsonIn(const Json& object, std::string path = {}) : object_(object), path_(std::move(path)) {
        if (!object_.is_object())
            Fail(Cat(path_.empty() ? "" : path_ + ": ", "expected an object, got ",
                     json_detail::Describe(object_)));
    }

    template <class T>
    void Field(const char* key, T& value) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        std::string error;
        if (!json_detail::ReadValue(*it, value, json_detail::Join(path_, key), error)) Fail(std::move(error));
    }

    bool Has(const char* key) const { return object_.is_object() && object_.contains(key); }
    // For checks a record makes itself; the first failure is the one kept.
    void Fail(std::string message) {
        if (!ok_) return;
        ok_ = false;
        error_ = std::move(message);
    }
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    const Json& Object() const { return object_; }
    const std::string& Path() const { return path_; }

  private:
    const Json& object_;
    std::string path_;
    bool ok_ = true;
    std::string error_;
};

// Builds one JSON object; keys in the order of the Field calls.
class JsonOut {
  public:
    template <class T>
    void Field(const char* key, const T& value) {
        object_[key] = json_detail::WriteValue(value);
    }
    const Json& Object() const { return object_; }
    Json Take() { return std::move(object_); }

  private:
    Json object_ = Json::object();
};

// Reads any supported type (usually a record or a list of records). On failure `out` is
// untouched and `error` (if given) names the field.
template <class T>
bool FromJson(const Json& j, T& out, std::string* error = nullptr) {
    T tmp = out;
    std::string err;
    if (!json_detail::ReadValue(j, tmp, std::string(), err)) {
        if (error) *error = std::move(err);
        return false;
    }
    out = std::move(tmp);
    return true;
}

template <class T>
bool FromJsonText(std::string_view text, T& out, std::string* error = nullptr) {
    Json j;
    if (!ParseJson(text, j, error)) return false;
    return FromJson(j, out, error);
}

template <class T>
Json ToJson(const T& value) {
    return json_detail::WriteValue(value);
}

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    return DumpJson(ToJson(value), indent);
}

namespace json_detail {

template <class T>
bool ReadValue(const Json& j, T& v, const std::string& path, std::string& error) {
    auto fail = [&](std::string_view expected) {
        error = Cat(path.empty() ? "" : path + ": ", "expected ", expected, ", got ", Describe(j));
        return false;
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return fail("true or false");
        v = j.get<bool>();
    } else if constexpr (Integer<T>) {
        auto failRange = [&] {
            return fail(
                IntegerRange(std::is_signed_v<T>, std::numeric_limits<T>::digits + std::is_signed_v<T>));
        };
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (!std::in_range<T>(u)) return failRange();
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            auto s = j.get<std::int64_t>();
            if (!std::in_range<T>(s)) return failRange();
            v = static_cast<T>(s);
        } else {
            return failRange();
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) return fail("a number");
        double d = j.get<double>();
        if (std::is_same_v<T, float> && !FitsFloat(d)) return fail("a number in float range");
        v = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return fail("a string");
        v = j.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, Json>) {
        v = j;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            typename T::value_type inner = v.value_or(typename T::value_type{});
            if (!ReadValue(j, inner, path, error)) return false;
            v = std::move(inner);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return fail("a list");
        T list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            if (!ReadValue(j[i], item, Cat(path, "[", i, "]"), error)) return false;
            list.push_back(std::move(item));
        }
        v = std::move(list);
    } else if constexpr (ReadableRecord<T>) {
        if (!j.is_object()) return fail("an object");
        JsonIn in(j, path);
        Read(in, v);
        if (!in.Ok()) {
            error = in.Error();
            return false;
        }
    } else {
        static_assert(sizeof(T) == 0,
                      "JsonIn: unsupported field type (declare Read(JsonIn&, T&) for a record)");
    }
    return true;
}

template <class T>
Json WriteValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || Integer<T> || std::is_same_v<T, std::string> ||
                  std::is_same_v<T, Json>) {
        return Json(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(FloatToJsonDouble(v));
    } else if constexpr (std::is_same_v<T, double>) {
        return Json(v);
    } else if constexpr (IsOptional<T>::value) {
        return v ? WriteValue(*v) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json list = Json::array();
        for (const auto& item : v)
            list.push_back(WriteValue(static_cast<const typename T::value_type&>(item)));
        return list;
    } else if constexpr (WritableRecord<T>) {
        JsonOut out;
        Write(out, v);
        return out.Take();
    } else {
        static_assert(sizeof(T) == 0,
                      "JsonOut: unsupported field type (declare Write(JsonOut&, const T&) for a record)");
    }
}

}  // namespace json_detail

}  // namespace engine
