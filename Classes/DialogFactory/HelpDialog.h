#pragma once
// The help page ("helplayer"): three tabs, common questions, the rules and customer service,
// switched by visibility; the service tab's button asks the host to dial (the number is the
// host's). Open once; selectInex starts at 0 at each opening. All members static; the node
// pointers are valid only while the page is open. Game thread only.

#include "DialogFactory/Dialog.h"

namespace eng {
class Label;
}

class HelpDialog : public Dialog {
public:
    // The back button and key close the page and run the callback.
    static void Show(Dialog::Callback callback);
    // Creates the tab buttons on its first call; every call shows the selected tab.
    static void showHelpTab();
    static void showIssue(float width);
    static void showRule(float width);
    static void showService(float width);
    static void close();
    static bool isOpen();

    static int selectInex;
    static eng::Node* issueNode;
    static eng::Node* ruleNode;
    static eng::Node* serviceNode;
    static eng::Label* moneyLb;
    static float screenWidth;
    static float screenHeight;

    static constexpr const char* kLayerName = "helplayer";
    static constexpr const char* kPanelName = "helpbg";
    static constexpr const char* kBackButton = "backbtn";
    static constexpr const char* kCallButton = "callbtn";
    static constexpr float kLeft = 29;
    static constexpr float kTop = 91;
};
