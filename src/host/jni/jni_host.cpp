/*
 * Calls static Java methods by name and signature through JNI. Each call goes through lookup,
 * which yields the calling thread's environment and a method ID, and then clears whatever
 * exception the Java side threw. The class is held as a global reference because a local one would
 * be valid only on its own thread and until its native call returned. The object owns that
 * reference and frees it on destruction.
 */
#include "host/jni/jni_host.h"

#include <limits>
#include <vector>

#include "host/jni/jni_thread_env.h"
#include "host/utf16.h"

namespace host {
namespace {

// Only plain Java identifiers are looked up: anything else could never name a host method and
// need not reach the VM's name parser.
bool is_identifier(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '$';
        if (!ok) return false;
    }
    // Digits may follow but not lead: "a1" passes, "1a" does not.
    return !(name[0] >= '0' && name[0] <= '9');
}

// True when an exception was pending, which is now cleared: a pending exception would make the
// next JNI call of the engine thread undefined.
bool clear_exception(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

jclass global_class(JavaVM* vm, jclass cls) {
    JNIEnv* env = jni_thread_env(vm);
    if (!env || !cls) return nullptr;
    return static_cast<jclass>(env->NewGlobalRef(cls));
}

}  // namespace

JniHost::JniHost(JavaVM* vm, jclass bridge_class)
    : vm_(vm), bridge_class_(global_class(vm, bridge_class)) {}

JniHost JniHost::find(JavaVM* vm, const char* class_name) {
    JNIEnv* env = jni_thread_env(vm);
    if (!env || !class_name) return JniHost(vm, nullptr);
    jclass local = env->FindClass(class_name);
    // A failed FindClass returns null and leaves an exception pending.
    clear_exception(env);
    // The constructor takes its own global reference, so the local one can be dropped next.
    JniHost found(vm, local);
    if (local) env->DeleteLocalRef(local);
    return found;
}

// The source gives up its reference, so only one destructor deletes it.
JniHost::JniHost(JniHost&& other) noexcept : vm_(other.vm_), bridge_class_(other.bridge_class_) {
    other.bridge_class_ = nullptr;
}

JniHost::~JniHost() {
    if (!bridge_class_) return;
    // The environment is that of the destroying thread, which may differ from the creating one.
    if (JNIEnv* env = jni_thread_env(vm_)) env->DeleteGlobalRef(bridge_class_);
}

JniHost::Target JniHost::lookup(std::string_view method, std::string_view signature) const {
    if (!bridge_class_ || !is_identifier(method)) return {};
    JNIEnv* env = jni_thread_env(vm_);
    if (!env) return {};
    // A string_view need not end in a null byte, which JNI's C strings require.
    const std::string name(method);
    const std::string sig(signature);
    jmethodID id = env->GetStaticMethodID(bridge_class_, name.c_str(), sig.c_str());
    // An unknown method raises NoSuchMethodError; clearing it turns the failure into a null id.
    if (clear_exception(env)) id = nullptr;
    return {env, id};
}

void JniHost::call_void(std::string_view method) {
    Target t = lookup(method, kVoidSignature);
    if (!t.id) return;
    t.env->CallStaticVoidMethod(bridge_class_, t.id);
    clear_exception(t.env);
}

std::optional<std::int64_t> JniHost::call_long(std::string_view method) {
    Target t = lookup(method, kLongSignature);
    if (!t.id) return std::nullopt;
    const jlong value = t.env->CallStaticLongMethod(bridge_class_, t.id);
    // After an exception the returned value means nothing, so it is dropped.
    if (clear_exception(t.env)) return std::nullopt;
    return value;
}

void JniHost::call_longs(std::string_view method, std::span<const std::int64_t> args) {
    Target t = lookup(method, longs_signature(args.size()));
    if (!t.id) return;
    // The argument count is known only at run time, so the array form of the call is used; two
    // values match "(JJ)V".
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) values[i].j = args[i];
    t.env->CallStaticVoidMethodA(bridge_class_, t.id, values.data());
    clear_exception(t.env);
}

void JniHost::call_text_longs(std::string_view method, std::string_view text, std::int64_t a,
                              std::int64_t b) {
    Target t = lookup(method, kTextLongsSignature);
    if (!t.id) return;
    // UTF-16 through NewString: NewStringUTF would want the VM's modified UTF-8 and has no
    // defined behaviour for bytes that are not.
    const std::u16string units = utf8_to_utf16(text);
    if (units.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max())) return;
    jstring str = t.env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                   static_cast<jsize>(units.size()));
    if (clear_exception(t.env) || !str) return;
    t.env->CallStaticVoidMethod(bridge_class_, t.id, str, static_cast<jlong>(a),
                                static_cast<jlong>(b));
    clear_exception(t.env);
    // On an attached native thread local references last until it detaches, so repeated calls
    // would pile them up.
    t.env->DeleteLocalRef(str);
}

}  // namespace host
