#pragma once
// The host of a phone build: static methods of the app's bridge class, called through JNI on
// the calling thread. Each call looks its method up by name and signature; a missing class or
// method, or a Java exception thrown by the host, does nothing (a check then has no answer) and
// leaves no exception pending.

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace host {

class JniHost : public Host {
public:
    // Keeps a global reference to bridge_class (any kind of reference, or null for a host that
    // answers nothing). Call on a thread the VM knows or may attach.
    JniHost(JavaVM* vm, jclass bridge_class);
    // Finds the class by its binary name ("com/example/app/QuennixPub") on the calling thread.
    // FindClass from a native thread sees only the system class loader, so call this where the
    // app's classes are visible: in JNI_OnLoad or on a thread that came from Java.
    static JniHost find(JavaVM* vm, const char* class_name);
    ~JniHost() override;
    JniHost(JniHost&& other) noexcept;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;
    JniHost& operator=(JniHost&&) = delete;

    bool has_class() const { return bridge_class_ != nullptr; }

    void call_void(std::string_view method) override;
    std::optional<std::int64_t> call_long(std::string_view method) override;
    void call_longs(std::string_view method, std::span<const std::int64_t> args) override;
    void call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                         std::int64_t b) override;

private:
    struct Target {
        JNIEnv* env = nullptr;
        jmethodID id = nullptr;
    };
    // The environment and method for one call; id is null when the lookup failed.
    Target lookup(std::string_view method, std::string_view signature) const;

    JavaVM* vm_;
    jclass bridge_class_ = nullptr;  // global reference
};

}  // namespace host
