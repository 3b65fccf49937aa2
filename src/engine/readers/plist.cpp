#include "engine/readers/plist.h"

#include <pugixml.hpp>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <version>

#include "engine/core/log.h"
#include "engine/readers/reader_log.h"
#include "engine/readers/text_scan.h"

namespace engine {

namespace {

// Lives until the program ends, so a lookup that misses can return it by reference.
const PlistValue& empty_value() {
    static const PlistValue value;
    return value;
}

const std::string& empty_text() {
    static const std::string text;
    return text;
}

// The whole trimmed text must be one decimal integer: " +42 " gives 42, while "4.0", "" and
// numbers outside int64 fail.
bool parse_int64(std::string_view text, std::int64_t& out) {
    text = trim(text);
    // from_chars does not accept a leading plus, so it is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

bool parse_finite_double(std::string_view text, double& out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
#if defined(__cpp_lib_to_chars)
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end && std::isfinite(out);
#else
    // A library without from_chars for doubles (the browser build's libc++): strtod takes
    // the same decimal forms once its extras (signs, hexadecimal, words) are kept out. The
    // program never changes the C locale.
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) ||
                          text.front() == '-' || text.front() == '.')) {
        return false;
    }
    if (text.size() > 1 && (text[1] == '+' || text[1] == '-')) return false;
    if (text.find_first_of("xXiInN") != std::string_view::npos) return false;
    const std::string copy(text);
    char* stop = nullptr;
    errno = 0;
    out = std::strtod(copy.c_str(), &stop);
    return errno == 0 && stop == copy.c_str() + copy.size() && std::isfinite(out);
#endif
}

// Gives the digit's value from 0 to 63, or -1 for other characters, '=' included.
int base64_digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Whitespace is allowed anywhere (property lists wrap long data); padding only at the end.
bool decode_base64(std::string_view text, std::string& out) {
    // Digits are shifted in from the right and old bits are not cleared. That works because at
    // most 12 bits are unread at a time, unsigned shifts drop the high ones, and the mask below
    // cuts the rest.
    unsigned bits = 0;
    int bit_count = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        const int digit = base64_digit(c);
        if (digit < 0 || padded) return false;
        bits = (bits << 6) | static_cast<unsigned>(digit);
        bit_count += 6;
        // For "TW" the digits 19 and 22 make 1238 in 12 bits; shifting right by 4 gives 77, the
        // byte 'M', and 4 bits wait for the next digit.
        if (bit_count >= 8) {
            bit_count -= 8;
            out.push_back(static_cast<char>((bits >> bit_count) & 0xFFu));
        }
    }
    // Fewer than 8 leftover bits are dropped and padding is not counted, so "TQ" and "TQ==" both
    // decode to "M".
    return true;
}

// Converts one document. Each read method returns false on failure with the reason in error_, and
// every caller passes that straight up. The output may then be half filled and must be discarded.
class Reader {
public:
    Reader(std::string_view source, int max_depth) : source_(source), max_depth_(max_depth) {}

    bool read(const pugi::xml_node& node, int depth, PlistValue& out) {
        // The root has depth 0, so with a limit of 1 an array of strings passes, but a string
        // inside an array inside an array fails. This also bounds the recursion.
        if (depth > max_depth_) return fail("nested deeper than the limit");
        const std::string_view name = node.name();
        if (name == "dict") return read_dict(node, depth, out);
        if (name == "array") return read_array(node, depth, out);
        // pugixml gives "" for an element without text, so an empty string element becomes a
        // string value, which is not the same as the empty value.
        if (name == "string") return assign(PlistValue::make_string(node.text().get()), out);
        if (name == "date") {
            return assign(PlistValue::make_string(node.text().get(), PlistValue::Kind::date), out);
        }
        if (name == "integer") return read_integer(node, out);
        if (name == "real") return read_real(node, out);
        if (name == "true") return assign(PlistValue::make_boolean(true), out);
        if (name == "false") return assign(PlistValue::make_boolean(false), out);
        if (name == "data") return read_data(node, out);
        return fail("unknown element <" + std::string(name) + ">");
    }

    const std::string& error() const { return error_; }

private:
    // Always returns false, so a caller can record the reason and leave in one statement.
    bool fail(std::string what) {
        error_ = std::move(what);
        return false;
    }

    static bool assign(PlistValue value, PlistValue& out) {
        out = std::move(value);
        return true;
    }

    // Keys and values must alternate. have_key tells which is due, so two keys in a row, a value
    // without a key and a key at the end are all errors.
    bool read_dict(const pugi::xml_node& node, int depth, PlistValue& out) {
        out = PlistValue::make_dict();
        std::string key;
        bool have_key = false;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Comments and stray text between elements are skipped.
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                if (have_key) return fail("key \"" + key + "\" has no value");
                key = child.text().get();
                have_key = true;
                continue;
            }
            if (!have_key) return fail("dict value without a key");
            PlistValue value;
            if (!read(child, depth + 1, value)) return false;
            // A repeated key replaces the earlier value but keeps its position. key is moved from
            // here and is not read again until the next key element assigns it.
            out.set(std::move(key), std::move(value));
            have_key = false;
        }
        if (have_key) return fail("key \"" + key + "\" has no value");
        return true;
    }

    // Items keep document order, and one bad item rejects the whole array.
    bool read_array(const pugi::xml_node& node, int depth, PlistValue& out) {
        out = PlistValue::make_array();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            if (!read(child, depth + 1, value)) return false;
            out.push(std::move(value));
        }
        return true;
    }

    bool read_integer(const pugi::xml_node& node, PlistValue& out) {
        std::int64_t value = 0;
        if (!parse_int64(node.text().get(), value)) {
            return fail("bad integer \"" + std::string(node.text().get()) + "\"");
        }
        return assign(PlistValue::make_integer(value), out);
    }

    bool read_real(const pugi::xml_node& node, PlistValue& out) {
        double value = 0;
        if (!parse_finite_double(node.text().get(), value)) {
            return fail("bad real \"" + std::string(node.text().get()) + "\"");
        }
        return assign(PlistValue::make_real(value), out);
    }

    bool read_data(const pugi::xml_node& node, PlistValue& out) {
        std::string bytes;
        if (!decode_base64(node.text().get(), bytes)) return fail("bad base64 data");
        return assign(PlistValue::make_data(std::move(bytes)), out);
    }

    std::string_view source_;
    int max_depth_;
    std::string error_;
};

// Steps over the declaration, doctype and comments. The result tests false when there is no
// element.
pugi::xml_node first_element(const pugi::xml_node& parent) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) return child;
    }
    return {};
}

void report(std::string_view source, std::string_view what) {
    log_warning("plist", std::string(source) + ": " + std::string(what));
}

}  // namespace

PlistValue PlistValue::make_dict() {
    PlistValue value;
    value.kind_ = Kind::dict;
    return value;
}

PlistValue PlistValue::make_array() {
    PlistValue value;
    value.kind_ = Kind::array;
    return value;
}

// Any kind other than date becomes string, so this cannot make a value whose kind disagrees with
// its text.
PlistValue PlistValue::make_string(std::string text, Kind kind) {
    PlistValue value;
    value.kind_ = kind == Kind::date ? Kind::date : Kind::string;
    value.text_ = std::move(text);
    return value;
}

PlistValue PlistValue::make_integer(std::int64_t integer) {
    PlistValue value;
    value.kind_ = Kind::integer;
    value.integer_ = integer;
    return value;
}

PlistValue PlistValue::make_real(double real) {
    PlistValue value;
    value.kind_ = Kind::real;
    value.real_ = real;
    return value;
}

// Stored as 0 or 1 in integer_, which is why the number accessors can treat booleans and integers
// alike.
PlistValue PlistValue::make_boolean(bool flag) {
    PlistValue value;
    value.kind_ = Kind::boolean;
    value.integer_ = flag ? 1 : 0;
    return value;
}

// The bytes may include zeros, so read them by the string's size and not as a C string.
PlistValue PlistValue::make_data(std::string bytes) {
    PlistValue value;
    value.kind_ = Kind::data;
    value.text_ = std::move(bytes);
    return value;
}

// The reference points into this value, so it must not be kept across a later set() or the end of
// the value.
const PlistValue& PlistValue::get(std::string_view key) const {
    if (kind_ != Kind::dict) return empty_value();
    // Later keys win, so search from the back.
    for (std::size_t i = keys_.size(); i-- > 0;) {
        if (keys_[i] == key) return items_[i];
    }
    return empty_value();
}

// A key stored with an empty value counts as absent. The reader never stores one, since each
// successful read gives the value a kind.
bool PlistValue::contains(std::string_view key) const {
    return !get(key).empty();
}

const PlistValue& PlistValue::at(std::size_t index) const {
    return index < items_.size() ? items_[index] : empty_value();
}

// Arrays have no keys, so they give empty text for every index.
const std::string& PlistValue::key_at(std::size_t index) const {
    return index < keys_.size() ? keys_[index] : empty_text();
}

std::int64_t PlistValue::as_int(std::int64_t fallback) const {
    switch (kind_) {
        case Kind::integer:
        case Kind::boolean:
            return integer_;
        case Kind::real: {
            // Casting a double outside int64 is undefined, so the range is cut slightly below
            // 2^63, about 9.223e18. A real of 9.21e18 therefore already gives the maximum.
            constexpr double limit = 9.2e18;  // inside int64 on both sides
            if (real_ >= limit) return std::numeric_limits<std::int64_t>::max();
            if (real_ <= -limit) return std::numeric_limits<std::int64_t>::min();
            return static_cast<std::int64_t>(real_);
        }
        default:
            return fallback;
    }
}

double PlistValue::as_double(double fallback) const {
    switch (kind_) {
        case Kind::integer:
        case Kind::boolean:
            // Integers beyond 2^53 may be rounded, as a double cannot hold them all exactly.
            return static_cast<double>(integer_);
        case Kind::real:
            return real_;
        default:
            return fallback;
    }
}

float PlistValue::as_float(float fallback) const {
    // Kinds without a number leave here, because as_double() is called below without the caller's
    // fallback.
    if (!is_number() && kind_ != Kind::boolean) return fallback;
    const double value = as_double();
    constexpr double limit = std::numeric_limits<float>::max();
    // Values beyond float range are clamped before the cast, so 1e39 gives the largest float and
    // not infinity.
    if (value > limit) return std::numeric_limits<float>::max();
    if (value < -limit) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

bool PlistValue::as_bool(bool fallback) const {
    if (kind_ == Kind::boolean || kind_ == Kind::integer) return integer_ != 0;
    // Any nonzero real is true, so 0.5 reads as true here although as_int() gives 0.
    if (kind_ == Kind::real) return real_ != 0.0;
    return fallback;
}

const std::string& PlistValue::as_string() const {
    return kind_ == Kind::string || kind_ == Kind::date || kind_ == Kind::data ? text_
                                                                               : empty_text();
}

std::int64_t PlistValue::get_int(std::string_view key, std::int64_t fallback) const {
    return get(key).as_int(fallback);
}

double PlistValue::get_double(std::string_view key, double fallback) const {
    return get(key).as_double(fallback);
}

float PlistValue::get_float(std::string_view key, float fallback) const {
    return get(key).as_float(fallback);
}

bool PlistValue::get_bool(std::string_view key, bool fallback) const {
    return get(key).as_bool(fallback);
}

// Returns a copy, and unlike as_string() gives the fallback for data. A string that is present but
// empty is returned as it is, not replaced by the fallback.
std::string PlistValue::get_string(std::string_view key, std::string_view fallback) const {
    const PlistValue& value = get(key);
    if (value.kind_ != Kind::string && value.kind_ != Kind::date) return std::string(fallback);
    return value.text_;
}

// Keeps keys_ and items_ the same length, which get() relies on to index one by the other. Does
// nothing on a value that is not a dict. Each call scans the existing keys, so cost grows with the
// size of the dict.
void PlistValue::set(std::string key, PlistValue value) {
    if (kind_ != Kind::dict) return;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return;
        }
    }
    keys_.push_back(std::move(key));
    items_.push_back(std::move(value));
}

// Ignored for other kinds; adding to a dict this way would break the pairing of keys and items.
void PlistValue::push(PlistValue value) {
    if (kind_ == Kind::array) items_.push_back(std::move(value));
}

PlistValue parse_plist(std::string_view text, std::string_view source, PlistLimits limits) {
    // Checked before pugixml sees the text, so an oversized document costs no parsing.
    if (text.size() > limits.max_bytes) {
        report(source, "larger than " + std::to_string(limits.max_bytes) + " bytes");
        return {};
    }
    pugi::xml_document document;
    // pugixml works on its own copy of the text. Nodes are handles into document, so it must
    // outlive the reader; the finished values own their strings.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        report(source, std::string("not XML: ") + parsed.description() + " at byte " +
                           std::to_string(parsed.offset));
        return {};
    }
    pugi::xml_node root = first_element(document);
    // The plist wrapper is optional: a bare dict or array as the root is read too. Only the first
    // element inside is used.
    if (root && std::strcmp(root.name(), "plist") == 0) root = first_element(root);
    if (!root) {
        report(source, "no property-list value");
        return {};
    }
    Reader reader(source, limits.max_depth);
    PlistValue value;
    if (!reader.read(root, 0, value)) {
        report(source, reader.error());
        return {};
    }
    return value;
}

PlistValue load_plist(const std::string& path, PlistLimits limits) {
    std::string text;
    if (!read_resource_text("plist", path, limits.max_bytes, text)) return {};
    return parse_plist(text, path, limits);
}

namespace {

// Refuses numbers beyond float range, where as_float() would clamp them. out is unchanged on
// failure.
bool parse_float_field(std::string_view text, float& out) {
    double value = 0;
    if (!parse_finite_double(text, value)) return false;
    if (std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

// "{a,b}" → a and b; the braces must enclose the whole text.
bool parse_pair(std::string_view text, std::string_view& first, std::string_view& second) {
    text = trim(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}') return false;
    text = text.substr(1, text.size() - 2);
    // Splits at the first comma outside inner braces. "{{1,2},{3,4}}" loses its outer pair, the
    // comma in "{1,2}" is skipped at depth 1, and the next one, at depth 0, gives "{1,2}" and
    // "{3,4}".
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        // Catches outer braces that do not belong together: "{1},{2}" becomes "1},{2", where the
        // first closing brace takes the depth to -1.
        if (text[i] == '}' && --depth < 0) return false;
        if (text[i] == ',' && depth == 0) {
            first = text.substr(0, i);
            // The rest is not examined here: "{1,2,3}" gives "2,3" as the second part, which the
            // number parser then refuses. Both parts are views into the caller's text.
            second = text.substr(i + 1);
            return true;
        }
    }
    return false;
}

}  // namespace

// Spaces around the braces and numbers are allowed, so "{ 3 , -4.5 }" gives 3 and -4.5.
std::optional<PlistPoint> parse_plist_point(std::string_view text) {
    std::string_view a, b;
    PlistPoint point;
    if (!parse_pair(text, a, b)) return std::nullopt;
    if (!parse_float_field(a, point.x) || !parse_float_field(b, point.y)) return std::nullopt;
    return point;
}

// Both halves have the point form, so "{{1,2},{3,4}}" gives x 1, y 2, width 3 and height 4.
// Negative sizes are passed on as written.
std::optional<PlistRect> parse_plist_rect(std::string_view text) {
    std::string_view origin, size;
    if (!parse_pair(text, origin, size)) return std::nullopt;
    const auto o = parse_plist_point(origin);
    const auto s = parse_plist_point(size);
    if (!o || !s) return std::nullopt;
    return PlistRect{o->x, o->y, s->x, s->y};
}

}  // namespace engine
