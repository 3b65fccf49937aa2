// Drives the JNI host against a real JVM and the recording bridge classes in java/.
// One JVM per process: every JNI test lives in this one executable, run as one CTest test.

#include <jni.h>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "host/jni/jni_host.h"
#include "host/jni/jni_on_load.h"
#include "host/pf_java.h"
#include "host_call_table.h"

namespace {

// Both names are in the slash form that FindClass takes. The full class serves the tests in which
// each call must arrive; the partial one lacks some methods, declares one with another signature
// and has one that throws.
constexpr const char* kFullClass = "morvek/test/QuennixPub";
constexpr const char* kPartialClass = "morvek/test/partial/QuennixPub";
constexpr const char* kRecordClass = "morvek/test/Record";

// JvmEnvironment::SetUp fills both before the first test. A JNIEnv is valid only on its own
// thread, so g_env serves the test thread alone and must not be used from a thread that a test
// starts.
JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The options array holds a pointer into this string, so the string has to stay alive and
        // unchanged until JNI_CreateJavaVM returns.
        std::string class_path = std::string("-Djava.class.path=") + MORVEK_HOST_TEST_JAR;
        JavaVMOption options[] = {{class_path.data(), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // With JNI_FALSE an option the JVM does not know makes creation fail, so the run cannot go
        // on quietly without -Xcheck:jni.
        args.ignoreUnrecognized = JNI_FALSE;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, &env, &args), JNI_OK);
        g_env = static_cast<JNIEnv*>(env);
    }
    void TearDown() override {
        // g_vm is still null if creation failed, and then there is nothing to destroy.
        if (g_vm) g_vm->DestroyJavaVM();
        g_vm = nullptr;
    }
};

// The initialiser runs before main and so registers the environment ahead of the test run.
// googletest takes ownership of the object and deletes it.
const auto* const g_jvm_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// ExceptionDescribe prints the exception and also clears it, so the JNI calls that follow are
// legal again after the failure is noted.
void expect_no_exception() {
    if (!g_env->ExceptionCheck()) return;
    g_env->ExceptionDescribe();
    ADD_FAILURE() << "Java exception in the test's own call";
}

// Raw JNI for the test's own reads of the record; failures here are test failures.
jclass record_class() {
    jclass cls = g_env->FindClass(kRecordClass);
    EXPECT_NE(cls, nullptr);
    // This is a local reference that the caller has to delete; each helper below does so before it
    // returns.
    return cls;
}

std::string to_std(jstring s) {
    // The characters come in modified UTF-8, where U+0000 takes two bytes, so the copy into
    // std::string does not stop early. The buffer may be released only after that copy.
    const char* chars = g_env->GetStringUTFChars(s, nullptr);
    std::string out(chars);
    g_env->ReleaseStringUTFChars(s, chars);
    return out;
}

std::string call_record_string(const char* method) {
    jclass cls = record_class();
    jmethodID id = g_env->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
    auto s = static_cast<jstring>(g_env->CallStaticObjectMethod(cls, id));
    expect_no_exception();
    std::string out = to_std(s);
    g_env->DeleteLocalRef(s);
    g_env->DeleteLocalRef(cls);
    return out;
}

// Splits the record into lines and expects Java to empty it on each call, since the tests compare
// each drain with just the calls made since the last one. An empty record gives an empty vector,
// not one empty line.
std::vector<std::string> drain() {
    std::vector<std::string> lines;
    std::istringstream in(call_record_string("drain"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The answer crosses as a 64-bit Java long, so values beyond 32 bits reach the bridge class whole.
void set_answer(const std::string& method, jlong value) {
    jclass cls = record_class();
    jmethodID id = g_env->GetStaticMethodID(cls, "setAnswer", "(Ljava/lang/String;J)V");
    jstring name = g_env->NewStringUTF(method.c_str());
    g_env->CallStaticVoidMethod(cls, id, name, value);
    expect_no_exception();
    g_env->DeleteLocalRef(name);
    g_env->DeleteLocalRef(cls);
}

int count_threads(const char* name) {
    jclass cls = record_class();
    jmethodID id = g_env->GetStaticMethodID(cls, "countThreads", "(Ljava/lang/String;)I");
    jstring s = g_env->NewStringUTF(name);
    const jint n = g_env->CallStaticIntMethod(cls, id, s);
    expect_no_exception();
    g_env->DeleteLocalRef(s);
    g_env->DeleteLocalRef(cls);
    return n;
}

// Turns the expected calls into the text that the Java record uses, so one call table can check
// both this host and the recording one.
std::vector<std::string> described(const std::vector<host::HostCall>& calls) {
    std::vector<std::string> lines;
    for (const host::HostCall& c : calls) lines.push_back(host::describe(c));
    return lines;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_env, nullptr);
        // The record lives in the one shared JVM, so lines left by an earlier test are thrown away
        // here.
        drain();
    }
    // A pending exception would make most JNI calls of the next test illegal, so it is reported
    // against the test that left it.
    void TearDown() override { EXPECT_FALSE(g_env->ExceptionCheck()); }
};

TEST_F(JniHostTest, EveryWrapperAndMethodReachesTheBridgeClass) {
    host::JniHost jni = host::JniHost::find(g_vm, kFullClass);
    ASSERT_TRUE(jni.has_class());
    // PFJava's static calls go to jni until this object leaves scope. It is declared after jni so
    // that it is destroyed first and the installed pointer never outlives the host.
    host::ScopedInstall installed(jni);
    for (const auto& cases :
         {host_test::void_method_cases(), host_test::wrapper_cases(), host_test::text_cases()}) {
        for (const host_test::CallCase& c : cases) {
            SCOPED_TRACE(c.name);
            c.action();
            // Draining after each case ties the lines to that case and keeps them out of the next
            // comparison.
            EXPECT_EQ(drain(), described(c.expected));
        }
    }
}

TEST_F(JniHostTest, TextsArriveAsJavaStrings) {
    host::JniHost jni = host::JniHost::find(g_vm, kFullClass);
    host::ScopedInstall installed(jni);
    // U+1F352 lies above U+FFFF and has to become a surrogate pair: 0x1F352 - 0x10000 = 0xF352,
    // whose top ten bits 0x3C give D83C and low ten bits 0x352 give DF52.
    PFJava::of_static_call_umeng_use("\xF0\x9F\x8D\x92 \xC3\xA9", 1, 1);
    // The explicit length 3 keeps the byte after the nul, which a plain literal would lose. 0xFF
    // never occurs in UTF-8 and arrives as U+FFFD.
    PFJava::of_static_call_umeng_use(std::string("a\0\xFF", 3), 1, 1);
    EXPECT_EQ(drain(), (std::vector<std::string>{
                           R"(of_umeng_use (Ljava/lang/String;JJ)V "\uD83C\uDF52 \u00E9" 1 1)",
                           R"(of_umeng_use (Ljava/lang/String;JJ)V "a\u0000\uFFFD" 1 1)"}));
}

TEST_F(JniHostTest, ChecksAreYesOnlyForExactlyOne) {
    host::JniHost jni = host::JniHost::find(g_vm, kFullClass);
    host::ScopedInstall installed(jni);
    // The last value has 1 in its low 32 bits, so a check that narrowed the answer to an int would
    // wrongly say yes.
    const std::vector<std::pair<jlong, bool>> answers = {
        {0, false}, {1, true}, {2, false}, {-1, false}, {(1LL << 32) + 1, false}};
    for (const std::string& method : host_test::check_methods()) {
        for (auto [value, yes] : answers) {
            SCOPED_TRACE(method + " answers " + std::to_string(value));
            set_answer(method, value);
            EXPECT_EQ(PFJava::of_static_call_check(method), yes);
            EXPECT_EQ(PFJava::of_static_call_long(method), value);
            // Two equal lines, because the check and the long call both go through the same ()J
            // method.
            EXPECT_EQ(drain(), std::vector<std::string>(2, method + " ()J"));
        }
    }
}

TEST_F(JniHostTest, MissingOrBrokenMethodsAreHarmlessAndLeaveNothingPending) {
    host::JniHost jni = host::JniHost::find(g_vm, kPartialClass);
    ASSERT_TRUE(jni.has_class());
    host::ScopedInstall installed(jni);

    for (const auto& cases : {host_test::void_method_cases(), host_test::wrapper_cases()}) {
        for (const host_test::CallCase& c : cases) c.action();
    }
    EXPECT_FALSE(PFJava::of_static_call_check("of_vedio_can_play"));    // "()I" only
    EXPECT_FALSE(PFJava::of_static_call_check("of_gift_ad_can_play"));  // throws
    EXPECT_FALSE(PFJava::of_static_call_check("of_oriad_can_play"));    // missing
    EXPECT_EQ(PFJava::of_static_call_long("of_gift_ad_can_play"), 0);
    EXPECT_FALSE(PFJava::of_static_call_check("not a method"));
    EXPECT_FALSE(PFJava::of_static_call_check(""));

    // Each failure above was cleared, so the methods that exist still work.
    EXPECT_TRUE(PFJava::of_static_call_check("of_iconad_can_play"));
    // Of the whole table only of_exit exists here with a matching signature, so it leaves the only
    // line; the successful check above adds none.
    EXPECT_EQ(drain(), std::vector<std::string>{"partial.of_exit ()V"});
}

TEST_F(JniHostTest, MissingClassIsHarmless) {
    host::JniHost jni = host::JniHost::find(g_vm, "morvek/test/NoSuchBridge");
    EXPECT_FALSE(jni.has_class());
    // A host without a class can still be installed, and it then has to swallow each call.
    host::ScopedInstall installed(jni);
    for (const auto& cases : {host_test::void_method_cases(), host_test::wrapper_cases()}) {
        for (const host_test::CallCase& c : cases) c.action();
    }
    for (const std::string& m : host_test::check_methods()) {
        EXPECT_FALSE(PFJava::of_static_call_check(m));
    }
    EXPECT_TRUE(drain().empty());
}

TEST_F(JniHostTest, NativeThreadIsAttachedForTheCallAndDetachedWhenItEnds) {
    host::JniHost jni = host::JniHost::find(g_vm, kFullClass);
    host::ScopedInstall installed(jni);
    // The new thread has no JNIEnv of its own. The join has to come before the checks, since the
    // count of 0 below is expected only once the thread has ended.
    std::thread([] { PFJava::of_static_call_pubfun_void("of_pause_game"); }).join();
    EXPECT_EQ(drain(), std::vector<std::string>{"of_pause_game ()V"});
    EXPECT_EQ(call_record_string("lastThread"), "morvek-host");
    EXPECT_EQ(count_threads("morvek-host"), 0);
}

TEST_F(JniHostTest, ManyCallsLeaveNoLocalReferencesBehind) {
    host::JniHost jni = host::JniHost::find(g_vm, kFullClass);
    host::ScopedInstall installed(jni);
    // -Xcheck:jni warns once this thread holds more local references than its capacity.
    for (int i = 0; i < 200; ++i) {
        PFJava::of_gift_ad_play();
        PFJava::of_static_call_check("of_vedio_can_play");
    }
    // Each round leaves three lines, one from the check and two from of_gift_ad_play: 200 * 3 =
    // 600.
    EXPECT_EQ(drain().size(), 600u);
}

TEST_F(JniHostTest, OnLoadInstallsTheBridgeAndUnloadRemovesIt) {
    EXPECT_EQ(host::jni_on_load(g_vm, kFullClass), JNI_VERSION_1_6);
    PFJava::of_static_call_umeng_fail(3);
    jclass partial = g_env->FindClass(kPartialClass);
    // A second load, this time by class object, takes the place of the first without an unload
    // between: the next of_exit lands in the partial class.
    EXPECT_EQ(host::jni_on_load(g_vm, partial), JNI_VERSION_1_6);
    g_env->DeleteLocalRef(partial);  // the host keeps its own global reference
    PFJava::of_static_call_pubfun_void("of_exit");
    host::jni_on_unload();
    EXPECT_EQ(host::installed(), nullptr);
    // With no host installed this call vanishes, so the record below holds a single of_exit line.
    PFJava::of_static_call_pubfun_void("of_exit");
    EXPECT_EQ(drain(), (std::vector<std::string>{"of_umeng_fail (J)V 3", "partial.of_exit ()V"}));
}

}  // namespace
