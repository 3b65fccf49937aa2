#pragma once
// Start-up of the bridge in a phone build. The app's native library calls one of these from its
// JNI_OnLoad, where the app's class loader is in reach:
//
//     JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
//         return host::jni_on_load(vm, "com/example/app/QuennixPub");
//     }
//
// The process-wide JNI host is then installed for PFJava, and any thread may call through it.

#include <jni.h>

namespace host {

// Finds the bridge class by binary name and installs the JNI host. A missing class installs a
// host that does nothing. Returns the JNI version the library needs, for JNI_OnLoad to return.
jint jni_on_load(JavaVM* vm, const char* class_name);
// The same with a class reference the app already holds (a local or global reference).
jint jni_on_load(JavaVM* vm, jclass bridge_class);
// Uninstalls and frees the JNI host; call before the VM goes away (JNI_OnUnload).
void jni_on_unload();

}  // namespace host
