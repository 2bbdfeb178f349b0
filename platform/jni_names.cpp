/*
 * Builds the symbol names under which the VM looks for the host class's native methods, by
 * mangling the class and the method name separately and joining them with plain underscores.
 */
#include "platform/jni_names.h"

#include <cstdio>

#ifndef DDZ_JNI_HOST_CLASS
#error "DDZ_JNI_HOST_CLASS must name the host activity's class"
#endif

namespace platform {

const char* jniHostClass() { return DDZ_JNI_HOST_CLASS; }

std::string jniMangle(const std::string& name) {
    std::string out;
    for (unsigned char c : name) {
        if (c == '/' || c == '.') {
            out += '_';
        } else if (c == '_') {
            out += "_1";
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            // A '$' (0x24) becomes "_00024"; the unsigned loop variable keeps bytes above 0x7F
            // from being sign-extended.
            std::snprintf(buf, sizeof buf, "_0%04x", c);
            out += buf;
        }
    }
    return out;
}

std::string jniExportedName(const std::string& method) {
    return "Java_" + jniMangle(jniHostClass()) + "_" + jniMangle(method);
}

}  // namespace platform
