#pragma once
// The one seam between the game core and its host application. The game reaches the host only
// through PFJava, which calls the installed Host; hosts speak plain C++ types and keep their
// platform details (JNI, windows, logs) to themselves.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace host {

// Host method signatures, in the JVM's notation, since that is what a phone host speaks.
inline constexpr std::string_view kVoidSignature = "()V";
inline constexpr std::string_view kLongSignature = "()J";
inline constexpr std::string_view kTextLongsSignature = "(Ljava/lang/String;JJ)V";
// "(J)V", "(JJ)V", ... for a method taking `count` longs.
std::string longs_signature(std::size_t count);

// Every call is synchronous on the calling thread. A method the host does not have does nothing.
class Host {
public:
    virtual ~Host() = default;
    // A "()V" method.
    virtual void call_void(std::string_view method) = 0;
    // A "()J" method; nullopt when the host has no such method or it failed.
    virtual std::optional<std::int64_t> call_long(std::string_view method) = 0;
    // A method taking only longs, returning nothing ("(J)V", "(JJ)V", "(JJJJ)V").
    virtual void call_longs(std::string_view method, std::span<const std::int64_t> args) = 0;
    // A "(Ljava/lang/String;JJ)V" method. The text is UTF-8; invalid bytes reach the host as
    // U+FFFD.
    virtual void call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                                 std::int64_t b) = 0;
};

// The process-wide active host, not owned; set at start-up by the program. Returns the previous
// one. With none installed every call does nothing and every check answers no.
Host* install(Host* active);
Host* installed();

// Installs a host for one scope (tests), restoring the previous one afterwards.
class ScopedInstall {
public:
    explicit ScopedInstall(Host& active) : previous_(install(&active)) {}
    ~ScopedInstall() { install(previous_); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Host* previous_;
};

}  // namespace host
