#include "host/jni/jni_thread_env.h"

namespace host {
namespace {

// Detaches a thread that jni_thread_env attached, when the thread ends. Threads the JVM made,
// or attached by someone else, are never detached here.
class AttachedThread {
public:
    void attached_to(JavaVM* vm) { vm_ = vm; }
    ~AttachedThread() {
        if (vm_) vm_->DetachCurrentThread();
    }

private:
    JavaVM* vm_ = nullptr;
};

thread_local AttachedThread t_attached;

}  // namespace

JNIEnv* jni_thread_env(JavaVM* vm) {
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    char name[] = "morvek-host";
    JavaVMAttachArgs args{JNI_VERSION_1_6, name, nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
    t_attached.attached_to(vm);
    return static_cast<JNIEnv*>(env);
}

}  // namespace host
