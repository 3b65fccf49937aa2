#pragma once
// The JNIEnv of the calling thread. Host calls may come from a native thread the JVM has never
// seen; such a thread is attached as a daemon (so it never holds up the VM's shutdown) and
// detached when it ends.

#include <jni.h>

namespace host {

// Null when the VM is null or refuses to attach the thread.
JNIEnv* jni_thread_env(JavaVM* vm);

}  // namespace host
