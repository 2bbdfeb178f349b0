#pragma once
// The host activity's Java class (a build setting, DDZ_JNI_HOST_CLASS, in slash form such as
// "org/ddzgame/host/HostActivity") and the names its natives are exported under.

#include <string>

namespace platform {

// The class in the slash form FindClass takes.
const char* jniHostClass();
// "Java_" + the mangled class + "_" + method: the exported name of one of its natives.
std::string jniExportedName(const std::string& method);
// The JNI mangling of a class name or method name ('/' and '.' -> '_', '_' -> "_1",
// characters outside ASCII letters and digits -> "_0xxxx").
std::string jniMangle(const std::string& name);

}  // namespace platform
