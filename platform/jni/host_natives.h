#pragma once
// The VM and the host activity's class, kept when the library is loaded (JNI_OnLoad): the
// class is looked up there because a thread the VM did not start sees only the system class
// loader, which on a phone does not know the application's classes.

#include <jni.h>

namespace platform::jni {

JavaVM* vm();
// A global reference to the host activity's class, or null when the VM has none.
jclass hostClass();

}  // namespace platform::jni
