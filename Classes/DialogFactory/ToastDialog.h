#pragma once
// A message banner that slides in from the top, stays 2.5 s and slides out, above every dialog
// (z-order 1000). It is not modal: the dialog below keeps its buttons. Game thread only.

#include <string>

class ToastDialog {
public:
    static void show(const std::string& text, int fontSize);

    static constexpr int kZOrder = 1000;
    static constexpr const char* kLayerName = "TOAST_LAYER";
};
