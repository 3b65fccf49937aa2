#include "engine/readers/json_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/resource_names.h"

namespace engine {

// Counts in one pass without checking that brackets pair up, which is left to the parser.
// {"a":[1,"]"]} gives 2, since the bracket inside the string is passed over.
int json_nesting_depth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            // Skips the character after a backslash, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// With the path root.size the error reads "root.size: expected a number"; with an empty path it is
// the bare message.
bool JsonFieldReader::fail(const std::string& path, std::string_view what) {
    if (error_.empty()) error_ = path.empty() ? std::string(what) : path + ": " + std::string(what);
    return false;
}

std::string JsonFieldReader::at(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonFieldReader::item(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

bool JsonFieldReader::number_value(const json& v, const std::string& path, float& out) {
    if (!v.is_number()) return fail(path, "expected a number");
    const double d = v.get<double>();
    // Casting a double beyond float's range is undefined, so the size is checked first.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        return fail(path, "number out of range");
    out = static_cast<float>(d);
    return true;
}

bool JsonFieldReader::number(const json& obj, const char* key, const std::string& path,
                             float& out) {
    // contains() comes first because operator[] on a const object needs the key to exist.
    return !obj.contains(key) || number_value(obj[key], at(path, key), out);
}

bool JsonFieldReader::integer_value(const json& v, const std::string& path, int& out) {
    float f = 0;
    if (!number_value(v, path, f)) return false;
    // Read again as double because a float would turn 16777217 into 16777216. The 2e9 bound stays
    // under int's maximum of 2147483647, so the cast fits.
    const double d = v.get<double>();
    if (d != std::floor(d) || std::fabs(d) > 2e9) return fail(path, "expected an integer");
    out = static_cast<int>(d);
    return true;
}

bool JsonFieldReader::integer(const json& obj, const char* key, const std::string& path,
                              int& out) {
    return !obj.contains(key) || integer_value(obj[key], at(path, key), out);
}

bool JsonFieldReader::boolean(const json& obj, const char* key, const std::string& path,
                              bool& out) {
    if (!obj.contains(key)) return true;
    if (!obj[key].is_boolean()) return fail(at(path, key), "expected true or false");
    out = obj[key].get<bool>();
    return true;
}

bool JsonFieldReader::text(const json& obj, const char* key, const std::string& path,
                           std::string& out) {
    if (!obj.contains(key)) return true;
    if (!obj[key].is_string()) return fail(at(path, key), "expected a string");
    out = obj[key].get<std::string>();
    return true;
}

bool JsonFieldReader::resource_name(const json& obj, const char* key, const std::string& path,
                                    std::string& out) {
    std::string name;
    if (!text(obj, key, path, name)) return false;
    if (!name.empty() && !is_contained_name(name))
        return fail(at(path, key), "\"" + name + "\" names a file outside the resources");
    out = std::move(name);
    return true;
}

bool JsonFieldReader::nullable_text(const json& obj, const char* key, const std::string& path,
                                    std::string& out) {
    // Null has to be tested first, because text() would refuse it as not a string.
    if (obj.contains(key) && obj[key].is_null()) return true;
    return text(obj, key, path, out);
}

bool JsonFieldReader::required_text(const json& obj, const char* key, const std::string& path,
                                    std::string& out) {
    if (!obj.contains(key)) return fail(at(path, key), "missing");
    return text(obj, key, path, out);
}

}  // namespace engine
