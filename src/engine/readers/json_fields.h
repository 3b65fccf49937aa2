#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Typed reads of the fields of JSON objects, shared by the JSON document readers (layouts,
// skeletons). A field read leaves its output alone and returns true when the key is absent;
// when the key is there but wrong it keeps the first error, "<path>: <what>", and returns
// false, so a reader can stop at once and log one line naming where the document is bad.
// Deepest nesting of JSON brackets outside strings. Readers check it before parsing, so a
// hostile document cannot make the JSON reader or a walk over its result recurse without bound.
int json_nesting_depth(std::string_view text);

class JsonFieldReader {
public:
    using json = nlohmann::json;

    const std::string& error() const { return error_; }

protected:
    // Always false. The first failure wins: later ones are consequences of it.
    bool fail(const std::string& path, std::string_view what);
    // "path.key", or "key" at the top.
    static std::string at(const std::string& path, std::string_view key);
    static std::string item(const std::string& path, std::size_t index);

    // Finite and within float's range.
    bool number_value(const json& v, const std::string& path, float& out);
    bool number(const json& obj, const char* key, const std::string& path, float& out);
    // A whole number of at most 2e9 in size.
    bool integer_value(const json& v, const std::string& path, int& out);
    bool integer(const json& obj, const char* key, const std::string& path, int& out);
    bool boolean(const json& obj, const char* key, const std::string& path, bool& out);
    bool text(const json& obj, const char* key, const std::string& path, std::string& out);
    // Like text, but a null value counts as absent.
    bool nullable_text(const json& obj, const char* key, const std::string& path,
                       std::string& out);
    // A file name that must stay inside the resources (is_contained_name); "" is allowed.
    bool resource_name(const json& obj, const char* key, const std::string& path,
                       std::string& out);
    // Like text, but the key must be there.
    bool required_text(const json& obj, const char* key, const std::string& path,
                       std::string& out);

private:
    std::string error_;
};

}  // namespace engine
