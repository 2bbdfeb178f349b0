/*
 * Turns each HostApp request into a call of a Java method on the running activity. The one-line
 * wrappers at the end pick a Java name and one of callText, callVoid, callInt or callWithText.
 * Those four share one order of steps: get this thread's JNIEnv, open a LocalFrame, let find
 * obtain the activity and the method, call it, then clear a pending exception. A step that fails
 * ends the call early. missingMethods walks the same path up to find but stops before the call.
 */
#include "platform/jni/jni_host.h"

#include "platform/analytics.h"
#include "platform/utf8_text.h"

namespace platform {
namespace {

// A call makes at most three references in its frame: the activity, its class and one string.
constexpr jint kLocalRefs = 8;

// Pops the call's local frame on every path, so that a game thread that never returns to Java
// does not pile up references.
class LocalFrame {
public:
    explicit LocalFrame(JNIEnv* e) : m_env(e), m_pushed(e->PushLocalFrame(kLocalRefs) == 0) {
        // PushLocalFrame leaves an OutOfMemoryError pending when it fails; it is cleared here so
        // that the next JNI call does not start with it.
        if (!m_pushed) clearJavaException(e, "PushLocalFrame");
    }
    ~LocalFrame() {
        // Without a frame of its own, popping would drop the frame of whoever called. Null means
        // no reference outlives the frame, so results must be copied out first.
        if (m_pushed) m_env->PopLocalFrame(nullptr);
    }
    bool ok() const { return m_pushed; }

private:
    JNIEnv* m_env;
    bool m_pushed;
};

}  // namespace

std::string jstringToUtf8(JNIEnv* e, jstring text) {
    if (text == nullptr) return std::string();
    const jsize length = e->GetStringUTFLength(text);
    const char* chars = e->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) {
        clearJavaException(e, "GetStringUTFChars");
        return std::string();
    }
    // The length counts bytes of modified UTF-8, not characters. The text is converted into out
    // before the release, since chars is not valid afterwards.
    std::string out = hostTextToUtf8(chars, static_cast<std::size_t>(length));
    e->ReleaseStringUTFChars(text, chars);
    return out;
}

bool clearJavaException(JNIEnv* e, const char* during) {
    if (!e->ExceptionCheck()) return false;
    // The trace is printed while the exception is still pending, and the event is logged only
    // after the clear.
    e->ExceptionDescribe();
    e->ExceptionClear();
    analytics::logEvent("host_exception", during);
    return true;
}

JniHost::JniHost(JavaVM* vm, jclass hostClass) : m_vm(vm), m_hostClass(hostClass) {}

JNIEnv* JniHost::env() {
    if (m_vm == nullptr) return nullptr;
    JNIEnv* e = nullptr;
    // A JNIEnv belongs to one thread, so it is asked for on each call and not kept in a member.
    const jint got = m_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (got == JNI_OK) return e;
    if (got != JNI_EDETACHED) return nullptr;
    // A game thread the VM did not start joins it once and stays joined.
    if (m_vm->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr) != JNI_OK) return nullptr;
    return e;
}

bool JniHost::find(JNIEnv* e, const char* name, const char* signature, jobject& activity,
                   jmethodID& method) {
    if (m_hostClass == nullptr) return false;
    jmethodID getInstance =
        e->GetStaticMethodID(m_hostClass, "getInstance", "()Ljava/lang/Object;");
    // The exception test stands first here and below: a failed lookup gives null and also throws,
    // and testing null first would return with the exception still pending.
    if (clearJavaException(e, "getInstance") || getInstance == nullptr) return false;
    activity = e->CallStaticObjectMethod(m_hostClass, getInstance);
    if (clearJavaException(e, "getInstance") || activity == nullptr) return false;
    // The method is looked up on the activity's own class, which may be a subclass.
    jclass cls = e->GetObjectClass(activity);
    method = cls != nullptr ? e->GetMethodID(cls, name, signature) : nullptr;
    if (clearJavaException(e, name) || method == nullptr) return false;
    return true;
}

std::string JniHost::callText(const char* name) {
    JNIEnv* e = env();
    if (e == nullptr) return std::string();
    LocalFrame frame(e);
    if (!frame.ok()) return std::string();
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!find(e, name, "()Ljava/lang/String;", activity, method)) return std::string();
    auto answer = static_cast<jstring>(e->CallObjectMethod(activity, method));
    if (clearJavaException(e, name)) return std::string();
    // The text is copied before frame is destroyed, which would invalidate answer.
    return jstringToUtf8(e, answer);
}

void JniHost::callVoid(const char* name) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    LocalFrame frame(e);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    // frame.ok() is tested first, so find creates its references only inside a pushed frame.
    if (!frame.ok() || !find(e, name, "()V", activity, method)) return;
    e->CallVoidMethod(activity, method);
    clearJavaException(e, name);
}

void JniHost::callInt(const char* name, int value) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    LocalFrame frame(e);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.ok() || !find(e, name, "(I)V", activity, method)) return;
    e->CallVoidMethod(activity, method, static_cast<jint>(value));
    clearJavaException(e, name);
}

void JniHost::callWithText(const char* name, const std::string& text) {
    JNIEnv* e = env();
    if (e == nullptr) return;
    LocalFrame frame(e);
    jobject activity = nullptr;
    jmethodID method = nullptr;
    if (!frame.ok() || !find(e, name, "(Ljava/lang/String;)V", activity, method)) return;
    const std::u16string utf16 = utf8ToUtf16(text);
    // NewString takes a count of 16-bit units, so a NUL inside the text does not cut it short.
    jstring arg = e->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                               static_cast<jsize>(utf16.size()));
    if (clearJavaException(e, "NewString") || arg == nullptr) return;
    e->CallVoidMethod(activity, method, arg);
    clearJavaException(e, name);
}

std::vector<std::string> JniHost::missingMethods() {
    // Names and signatures must match what the wrappers below ask for; a method added there needs
    // a row here to be checked.
    static const char* const kMethods[][2] = {
        {"buyDiamondSend", "(I)V"},
        {"getChannelID", "()Ljava/lang/String;"},
        {"getVersionName", "()Ljava/lang/String;"},
        {"GetPhoneName", "()Ljava/lang/String;"},
        {"GetOldVerInfo", "()Ljava/lang/String;"},
        {"callPhone", "()V"},
        {"getPowerPercent", "()Ljava/lang/String;"},
        {"startVibrator", "(I)V"},
        {"stopVibrator", "()V"},
        {"showExitDialog", "()V"},
        {"showMoreGame", "()V"},
        {"showMoregameDialog", "()V"},
        {"showToast", "(Ljava/lang/String;)V"},
        {"showSetUserInfo", "(Ljava/lang/String;)V"},
    };
    std::vector<std::string> missing;
    JNIEnv* e = env();
    for (const auto& m : kMethods) {
        bool found = false;
        if (e != nullptr) {
            LocalFrame frame(e);
            jobject activity = nullptr;
            jmethodID method = nullptr;
            found = frame.ok() && find(e, m[0], m[1], activity, method);
        }
        if (!found) missing.push_back(std::string(m[0]) + " " + m[1]);
    }
    return missing;
}

// JNI lookup is case-sensitive, so the Java spelling is kept even where it differs from the C++
// name, as with GetPhoneName and showMoregameDialog.
std::string JniHost::getPhoneName() { return callText("GetPhoneName"); }
std::string JniHost::getOldVerInfo() { return callText("GetOldVerInfo"); }
std::string JniHost::getChannelId() { return callText("getChannelID"); }
std::string JniHost::getVersionName() { return callText("getVersionName"); }
std::string JniHost::getPowerPercent() { return callText("getPowerPercent"); }
void JniHost::startVibrator(int ms) { callInt("startVibrator", ms); }
void JniHost::stopVibrator() { callVoid("stopVibrator"); }
void JniHost::buyGoods(int goodsId) { callInt("buyDiamondSend", goodsId); }
void JniHost::callPhone() { callVoid("callPhone"); }
void JniHost::showExitDialog() { callVoid("showExitDialog"); }
void JniHost::showMoreGame() { callVoid("showMoreGame"); }
void JniHost::showMoreGameDialog() { callVoid("showMoregameDialog"); }
void JniHost::showToast(const std::string& text) { callWithText("showToast", text); }
void JniHost::showSetUserInfo(const std::string& name) { callWithText("showSetUserInfo", name); }

}  // namespace platform
