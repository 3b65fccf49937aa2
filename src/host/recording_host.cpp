/*
 * Stands in for a real host by storing calls and giving preset answers. All four call methods
 * build a HostCall and pass it to record, which drops it if the method is marked missing;
 * call_long then looks up its answer. describe turns a stored call into one line of ASCII text,
 * provided its method name is ASCII.
 */
#include "host/recording_host.h"

#include <cstdio>

#include "host/utf16.h"

namespace host {
namespace {

void append_quoted(std::string& out, std::string_view text) {
    out += '"';
    for (char16_t unit : utf8_to_utf16(text)) {
        if (unit == u'"' || unit == u'\\') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            // An escape takes six characters and the ending null, seven in all.
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(unit));
            out += buf;
        }
    }
    out += '"';
}

}  // namespace

std::string describe(const HostCall& call) {
    std::string out = call.method + " " + call.signature;
    if (call.text) {
        out += ' ';
        append_quoted(out, *call.text);
    }
    for (std::int64_t v : call.longs) out += " " + std::to_string(v);
    return out;
}

std::ostream& operator<<(std::ostream& out, const HostCall& call) {
    return out << describe(call);
}

void RecordingHost::set_answer(const std::string& method, std::int64_t value) {
    // The latest setting wins: giving an answer makes a missing method present again.
    missing_.erase(method);
    answers_[method] = value;
}

void RecordingHost::set_missing(const std::string& method) {
    // A stored answer stays but is not reached, since record refuses the call first.
    missing_.insert(method);
}

std::vector<std::string> RecordingHost::methods() const {
    std::vector<std::string> names;
    names.reserve(calls_.size());
    for (const HostCall& c : calls_) names.push_back(c.method);
    return names;
}

bool RecordingHost::record(HostCall call) {
    if (missing_.contains(call.method)) return false;
    calls_.push_back(std::move(call));
    return true;
}

void RecordingHost::call_void(std::string_view method) {
    record({std::string(method), std::string(kVoidSignature), std::nullopt, {}});
}

std::optional<std::int64_t> RecordingHost::call_long(std::string_view method) {
    if (!record({std::string(method), std::string(kLongSignature), std::nullopt, {}})) {
        return std::nullopt;
    }
    auto it = answers_.find(method);
    return it == answers_.end() ? 0 : it->second;
}

void RecordingHost::call_longs(std::string_view method, std::span<const std::int64_t> args) {
    record({std::string(method), longs_signature(args.size()), std::nullopt,
            std::vector<std::int64_t>(args.begin(), args.end())});
}

void RecordingHost::call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                                    std::int64_t b) {
    record({std::string(method), std::string(kTextLongsSignature), std::string(text), {a, b}});
}

}  // namespace host
