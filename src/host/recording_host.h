#pragma once
// A host for tests: answers each "()J" check as the test says and keeps every call in order.

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

// One call as the host received it.
struct HostCall {
    std::string method;
    std::string signature;
    std::optional<std::string> text;  // the string argument, when the signature has one
    std::vector<std::int64_t> longs;

    bool operator==(const HostCall&) const = default;
};

// `name signature "text" 1 2`: printable, and the same form the test bridge class records.
// Text characters outside printable ASCII appear as \uXXXX (UTF-16 units), quotes as \" and \\.
std::string describe(const HostCall& call);
std::ostream& operator<<(std::ostream& out, const HostCall& call);

class RecordingHost : public Host {
public:
    // What a "()J" method answers; unset checks answer 0.
    void set_answer(const std::string& method, std::int64_t value);
    // The host lacks the method: calls to it are not recorded, checks get no answer.
    void set_missing(const std::string& method);

    const std::vector<HostCall>& calls() const { return calls_; }
    // The method names of calls(), in order.
    std::vector<std::string> methods() const;
    void clear() { calls_.clear(); }

    void call_void(std::string_view method) override;
    std::optional<std::int64_t> call_long(std::string_view method) override;
    void call_longs(std::string_view method, std::span<const std::int64_t> args) override;
    void call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                         std::int64_t b) override;

private:
    bool record(HostCall call);

    std::map<std::string, std::int64_t, std::less<>> answers_;
    std::set<std::string, std::less<>> missing_;
    std::vector<HostCall> calls_;
};

}  // namespace host
