#pragma once
// The host application reached through JNI: every call obtains the running activity from the
// host class's static "getInstance" ("()Ljava/lang/Object;"), looks the method up on it by
// name and signature, and calls it. When the activity or the method is missing nothing is
// called (a text answer is empty). Every Java exception is checked and cleared after each
// call; texts from the host arrive in its modified UTF-8 and leave as real UTF-8, texts to the
// host are made from UTF-16 so that characters above U+FFFF survive. Game thread only.

#include <jni.h>

#include <string>
#include <vector>

#include "platform/host_app.h"

namespace platform {

class JniHost : public HostApp {
public:
    // hostClass: a global reference to the host activity's class (null: the host is absent).
    JniHost(JavaVM* vm, jclass hostClass);

    std::string getPhoneName() override;
    std::string getOldVerInfo() override;
    std::string getChannelId() override;
    std::string getVersionName() override;
    std::string getPowerPercent() override;
    void startVibrator(int ms) override;
    void stopVibrator() override;
    void buyGoods(int goodsId) override;
    void callPhone() override;
    void showExitDialog() override;
    void showMoreGame() override;
    void showMoreGameDialog() override;
    void showToast(const std::string& text) override;
    void showSetUserInfo(const std::string& name) override;

    // Bring-up check of a host: "name signature" of every host method the running activity
    // lacks (all of them when there is no activity). Nothing is called but getInstance.
    std::vector<std::string> missingMethods();

private:
    JNIEnv* env();
    // Steps 1 and 2 in a local frame the caller pops: the activity and the method, or false.
    bool find(JNIEnv* e, const char* name, const char* signature, jobject& activity,
              jmethodID& method);
    std::string callText(const char* name);
    void callVoid(const char* name);
    void callInt(const char* name, int value);
    void callWithText(const char* name, const std::string& text);

    JavaVM* m_vm;
    jclass m_hostClass;
};

// A pending exception is cleared (and noted in the event log under the method's name);
// returns whether there was one.
bool clearJavaException(JNIEnv* e, const char* during);
// A text from the host as real UTF-8 (null: empty).
std::string jstringToUtf8(JNIEnv* e, jstring text);

}  // namespace platform
