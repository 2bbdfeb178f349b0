#pragma once
// The profile page ("personinfolayer"): two tabs switched by visibility, the player's
// information (name, sex, level and experience, title, win rate and record) and the props
// (card counter, fortune god, walkthroughs) with their buy buttons into the shop. The name
// changes only through the host's editor, whose answer arrives in setUserInfo. All members
// static; the node pointers are valid only while the page is open. Game thread only.

#include <string>

#include "DialogFactory/Dialog.h"

namespace eng {
class Label;
class MenuItem;
class Sprite;
}  // namespace eng

class PersonInfoDialog : public Dialog {
public:
    // The back button and key close the page and run the callback.
    static void Show(Dialog::Callback callback);
    static void showPerInfo();
    static void showProp();
    // Shows the gold again and recomputes the props rows.
    static void changePropInfo();
    // 0 information, 1 props.
    static void setBtnStatus(int tab);
    // Chooses a sex (1 male, 0 female); with force 0 an unchanged choice changes nothing.
    static void publicFunc(int male, int force);
    // "progress/cap", the cap shortened to thousands or ten-thousands.
    static std::string getExpProgress(int progress, int cap);
    // The answer of the host's name editor: status 0 empty, 1 invalid, anything else accepted.
    // Does nothing while the page is not open.
    static void setUserInfo(std::string name, int status);
    // A name as it may be stored: valid UTF-8 without control characters, at most
    // kMaxNameChars characters; "" when nothing usable is left.
    static std::string cleanName(const std::string& name);
    // The card counter's remaining time: days, hours and minutes, each only when above 0.
    static std::string remainTime(int seconds);

    static eng::Node* perInfoNode;
    static eng::Node* propNode;
    static eng::MenuItem* perInfoMenuItem;
    static eng::MenuItem* propMenuItem;
    static bool isPerInfoSelected;
    static bool isPropSelected;
    static eng::MenuItem* maleMenuItem;
    static eng::MenuItem* femaleMenuItem;
    static eng::Sprite* maleIcon;
    static eng::Sprite* femaleIcon;
    static eng::Label* progressLb;
    static eng::Label* moneyLb;
    static float screenWidth;
    static float screenHeight;
    static float height;

    static constexpr const char* kLayerName = "personinfolayer";
    static constexpr const char* kInfoNodeName = "personinfonode";
    static constexpr const char* kPanelName = "personinfobg";
    static constexpr const char* kPhotoName = "personinfophotoshake";
    static constexpr const char* kNameBox = "PERSONUSERPARENT";
    static constexpr const char* kNameLabel = "PERSONUSERNAME";
    static constexpr const char* kBackButton = "backbtn";
    static constexpr const char* kEditButton = "editbtn";
    static constexpr const char* kTitleLabel = "title";
    static constexpr const char* kRateLabel = "winrate";
    static constexpr const char* kRecordLabel = "record";
    static constexpr int kBarBgTag = 101;
    static constexpr int kProgressTag = 102;
    static constexpr int kPropListTag = 1001;
    static constexpr int kMaxNameChars = 16;
};
