#include "desktop_prompts.h"

#include <string>

#include "DialogFactory/TipsDialog.h"
#include "DialogFactory/ToastDialog.h"
#include "GameHostCallbacks.h"
#include "YInternationWords.h"
#include "engine/director/director.h"
#include "engine/scene/scene.h"
#include "platform/desktop_host.h"

namespace desktopprompt {

void install() {
    platform::DesktopHost::setExitHandler([] {
        // One question at a time, however often the back key asks.
        eng::Scene* running = eng::Director::getInstance().getRunningScene();
        if (running == nullptr || running->getChildByName(TipsDialog::kLayerName) != nullptr)
            return;
        // A yes/no question: confirming answers as a phone host does, then ends the game;
        // cancel or the back key keeps playing.
        TipsDialog::Show(
            YInternationWords::getTips(kExitQuestion), 24,
            [](eng::Node*) {
                GameHostCallbacks::instance().exitConfirm();
                eng::Director::getInstance().end();
            },
            0);
    });
    platform::DesktopHost::setToastHandler([](const std::string& text) {
        ToastDialog::show(text, GameHostCallbacks::kToastFontSize);
    });
}

}  // namespace desktopprompt
