#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/readers/reader_limits.h"

namespace engine {

// One value of an Apple property list (XML form). Lookups never fail: a missing key, a wrong
// kind or an index out of range gives an empty value or the caller's default.
class PlistValue {
public:
    enum class Kind { none, dict, array, string, integer, real, boolean, data, date };

    PlistValue() = default;
    static PlistValue make_dict();
    static PlistValue make_array();
    static PlistValue make_string(std::string text, Kind kind = Kind::string);
    static PlistValue make_integer(std::int64_t value);
    static PlistValue make_real(double value);
    static PlistValue make_boolean(bool value);
    static PlistValue make_data(std::string bytes);

    Kind kind() const { return kind_; }
    bool empty() const { return kind_ == Kind::none; }
    bool is_dict() const { return kind_ == Kind::dict; }
    bool is_array() const { return kind_ == Kind::array; }
    bool is_number() const { return kind_ == Kind::integer || kind_ == Kind::real; }

    // Entries of a dict or items of an array; 0 for every other kind.
    std::size_t size() const { return items_.size(); }
    // Dict lookup; the empty value when this is no dict or has no such key.
    const PlistValue& get(std::string_view key) const;
    bool contains(std::string_view key) const;
    // Array item or dict value by position.
    const PlistValue& at(std::size_t index) const;
    // Dict key by position (document order); empty text out of range.
    const std::string& key_at(std::size_t index) const;

    // Scalars: integer and real convert into each other (real truncates toward zero, saturating);
    // a boolean reads as 0/1. Anything else gives the default.
    std::int64_t as_int(std::int64_t fallback = 0) const;
    double as_double(double fallback = 0.0) const;
    float as_float(float fallback = 0.0f) const;
    bool as_bool(bool fallback = false) const;
    // Text of a string or date; the decoded bytes of data.
    const std::string& as_string() const;

    // Shortcuts for get(key).as_...().
    std::int64_t get_int(std::string_view key, std::int64_t fallback = 0) const;
    double get_double(std::string_view key, double fallback = 0.0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    bool get_bool(std::string_view key, bool fallback = false) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;

    // Building (the reader and tests). set() replaces an existing key.
    void set(std::string key, PlistValue value);
    void push(PlistValue value);

private:
    Kind kind_ = Kind::none;
    std::vector<std::string> keys_;  // dict keys, parallel to items_
    std::vector<PlistValue> items_;  // dict values or array items
    std::string text_;               // string, date or data bytes
    std::int64_t integer_ = 0;
    double real_ = 0.0;
};

// Parses a property-list document. A damaged document logs one line naming `source` and
// gives the empty value.
PlistValue parse_plist(std::string_view text, std::string_view source, PlistLimits limits = {});

// Reads and parses a file; a missing or damaged file logs one line and gives the empty value.
PlistValue load_plist(const std::string& path, PlistLimits limits = {});

struct PlistPoint {
    float x = 0;
    float y = 0;
};

struct PlistRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The "{x,y}" form of points and sizes; nullopt when the text is not of that form.
std::optional<PlistPoint> parse_plist_point(std::string_view text);
// The "{{x,y},{w,h}}" form of rectangles; nullopt when the text is not of that form.
std::optional<PlistRect> parse_plist_rect(std::string_view text);

}  // namespace engine
