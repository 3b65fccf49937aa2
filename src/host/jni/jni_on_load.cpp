/*
 * Owns the one process-wide JniHost and keeps it in step with the installed pointer: a new host is
 * installed before the old one is freed, and unloading uninstalls before freeing.
 */
#include "host/jni/jni_on_load.h"

#include <memory>

#include "host/jni/jni_host.h"

namespace host {
namespace {

std::unique_ptr<JniHost>& active_jni_host() {
    static std::unique_ptr<JniHost> active;
    return active;
}

jint replace_host(std::unique_ptr<JniHost> next) {
    std::unique_ptr<JniHost>& active = active_jni_host();
    install(next.get());
    active = std::move(next);  // the old host is freed only once nothing can reach it
    return JNI_VERSION_1_6;
}

}  // namespace

jint jni_on_load(JavaVM* vm, const char* class_name) {
    return replace_host(std::make_unique<JniHost>(JniHost::find(vm, class_name)));
}

jint jni_on_load(JavaVM* vm, jclass bridge_class) {
    return replace_host(std::make_unique<JniHost>(vm, bridge_class));
}

void jni_on_unload() {
    std::unique_ptr<JniHost>& active = active_jni_host();
    // A different host installed since then is left in place.
    if (installed() == active.get()) install(nullptr);
    active.reset();
}

}  // namespace host
