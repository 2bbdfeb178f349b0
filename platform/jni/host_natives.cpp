// The host activity's natives, exported under the JNI names of its class (the build setting
// DDZ_JNI_HOST_CLASS, mangled into DDZ_JNI_HOST_MANGLED). Each converts what the VM hands over
// into plain values at once (the references are only valid during the call) and passes it to
// platform::hostcb, which takes it to the game thread.

#include "platform/jni/host_natives.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host_callbacks.h"
#include "platform/jni/jni_host.h"
#include "platform/jni_names.h"

#ifndef DDZ_JNI_HOST_MANGLED
#error "DDZ_JNI_HOST_MANGLED must be the mangled host activity class"
#endif

#define DDZ_CAT3(a, b, c) a##b##c
#define DDZ_NAME3(a, b, c) DDZ_CAT3(a, b, c)
#define DDZ_HOST_NATIVE(method) \
    extern "C" JNIEXPORT void JNICALL DDZ_NAME3(Java_, DDZ_JNI_HOST_MANGLED, _##method)

namespace platform::jni {
namespace {

JavaVM* g_vm = nullptr;
jclass g_hostClass = nullptr;

// The switch list is read by position; only the entries the game reads are copied.
constexpr jsize kSwitchesRead = 10;

// A copy of the first entries: nothing of the VM's array is held, so nothing is left to
// release on any path; a missing array is an empty list.
std::vector<std::int32_t> switches(JNIEnv* e, jintArray values) {
    std::vector<std::int32_t> out;
    if (values == nullptr) return out;
    const jsize n = std::min(e->GetArrayLength(values), kSwitchesRead);
    if (n <= 0) return out;
    std::vector<jint> buf(static_cast<std::size_t>(n));
    e->GetIntArrayRegion(values, 0, n, buf.data());
    if (clearJavaException(e, "dealParamList")) return out;
    out.assign(buf.begin(), buf.end());
    return out;
}

}  // namespace

JavaVM* vm() { return g_vm; }
jclass hostClass() { return g_hostClass; }

}  // namespace platform::jni

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* e = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    platform::jni::g_vm = vm;
    jclass local = e->FindClass(platform::jniHostClass());
    if (local == nullptr) {
        // A VM without the host: every call into it finds nothing and does nothing.
        platform::clearJavaException(e, "FindClass");
    } else {
        platform::jni::g_hostClass = static_cast<jclass>(e->NewGlobalRef(local));
        e->DeleteLocalRef(local);
    }
    return JNI_VERSION_1_6;
}

DDZ_HOST_NATIVE(orderSuccess)(JNIEnv*, jobject, jint goods) {
    platform::hostcb::orderSuccess(goods);
}
DDZ_HOST_NATIVE(wxBudanSuccess)(JNIEnv*, jobject, jint goods) {
    platform::hostcb::wxBudanSuccess(goods);
}
DDZ_HOST_NATIVE(orderfaild)(JNIEnv*, jobject) { platform::hostcb::orderFailed(); }
DDZ_HOST_NATIVE(payShowAll)(JNIEnv*, jobject) { platform::hostcb::payShowAll(); }
DDZ_HOST_NATIVE(payFailed)(JNIEnv*, jobject) { platform::hostcb::payFailed(); }
DDZ_HOST_NATIVE(woInit)(JNIEnv*, jobject) { platform::hostcb::woInit(); }
DDZ_HOST_NATIVE(exitConfirm)(JNIEnv*, jobject) { platform::hostcb::exitConfirm(); }
DDZ_HOST_NATIVE(mmInit)(JNIEnv*, jobject) { platform::hostcb::mmInit(); }
DDZ_HOST_NATIVE(dxInit)(JNIEnv*, jobject) { platform::hostcb::dxInit(); }
DDZ_HOST_NATIVE(stopSound)(JNIEnv*, jobject) { platform::hostcb::stopSound(); }
DDZ_HOST_NATIVE(dismissMoreGame)(JNIEnv*, jobject) { platform::hostcb::dismissMoreGame(); }
DDZ_HOST_NATIVE(showUserEdit)(JNIEnv* e, jobject, jstring name, jint status) {
    platform::hostcb::showUserEdit(platform::jstringToUtf8(e, name), status);
}
DDZ_HOST_NATIVE(dealParamList)(JNIEnv* e, jobject, jintArray values) {
    platform::hostcb::dealParamList(platform::jni::switches(e, values));
}
