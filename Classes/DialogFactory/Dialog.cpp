/*
 * Implements what the pop-ups share: creating the layer, claiming input, closing, and tapping a
 * default button. createLayer sets the caller's open flag and leaves its address in the layer, so
 * that close() or onExit() can clear it. One callback slot serves the whole program; it is tied to
 * an owner and emptied when that owner closes. pressDefault finds the front dialog and queues a
 * touch at its default node, which then takes the same route as a player's tap.
 */
#include "Dialog.h"

#include "AudioManager.h"
#include "engine/action/action.h"
#include "engine/director/director.h"
#include "engine/event/event.h"
#include "engine/sprite/sprite.h"

namespace {

// The owner reference goes empty when the dialog is destroyed, while the address stays for
// comparing. A null address means the callback was stored without an owner, which differs from an
// owner that is gone.
struct SharedSlot {
    Dialog::Callback callback;
    eng::NodeRef<Dialog> owner;
    const Dialog* ownerAddress = nullptr;
};

SharedSlot& slot() {
    static SharedSlot s;
    return s;
}

std::function<void(const std::string&)>& openObserver() {
    static std::function<void(const std::string&)> observer;
    return observer;
}

}  // namespace

void Dialog::doCallback() {
    SharedSlot& s = slot();
    if (!s.callback) return;
    if (s.ownerAddress != nullptr && !s.owner) {
        s = SharedSlot();  // its dialog is gone
        return;
    }
    // Copy first: the callback may open a dialog that replaces the slot.
    Callback run = s.callback;
    // The slot stays filled after the run, so a second event runs the callback again unless the
    // owner has closed or the slot was replaced.
    run(nullptr);
}

void Dialog::doCallbackOf(const Dialog* owner) {
    // An equal address alone is not enough, as a new dialog may occupy the memory of an old one;
    // doCallback also checks that the stored owner is alive.
    if (owner == nullptr || slot().ownerAddress != owner) return;
    doCallback();
}

void Dialog::setSharedCallback(Callback callback, Dialog* owner) {
    SharedSlot& s = slot();
    s.callback = std::move(callback);
    s.owner = owner ? owner->ref<Dialog>() : eng::NodeRef<Dialog>();
    s.ownerAddress = owner;
}

void Dialog::clearSharedCallback(const Dialog* owner) {
    SharedSlot& s = slot();
    // A dialog that closes late leaves the slot alone if another one has taken it over since.
    if (s.ownerAddress == owner) s = SharedSlot();
}

bool Dialog::hasSharedCallback() {
    const SharedSlot& s = slot();
    return s.callback && (s.ownerAddress == nullptr || s.owner);
}

Dialog* Dialog::createLayer(const std::string& name, uint8_t dim, bool* openFlag, int z) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) return nullptr;
    if (openFlag != nullptr && *openFlag) return nullptr;  // already open: build nothing
    auto layer = std::make_unique<Dialog>(eng::Color4B(0, 0, 0, dim));
    // The flag is still untouched here, so a failed init does not block later attempts to open.
    if (!layer->init()) return nullptr;
    layer->setName(name);
    // The layer keeps this pointer until it closes or leaves the scene, so the flag must live at
    // least that long.
    layer->m_openFlag = openFlag;
    if (openFlag != nullptr) *openFlag = true;
    Dialog* added = scene->add(std::move(layer), z);
    // The observer runs before the caller has filled the layer with its content.
    if (openObserver()) openObserver()(name);
    return added;
}

void Dialog::setOpenObserver(std::function<void(const std::string&)> observer) {
    openObserver() = std::move(observer);
}

void Dialog::popIn(eng::Node* layer) {
    layer->runAction(
        eng::Sequence::make(eng::ScaleTo::create(0.15f, 1.15f), eng::ScaleTo::create(0.1f, 1.0f)));
}

// Flips the axis, since the mock-up counts y downwards and the panel upwards. With left 109, top
// 101 and a panel height of 500, (480, 330) gives (371, 271). Without a panel the height counts as
// 0.
eng::Vec2 Dialog::middlePos(const eng::Node* panel, float left, float top, float x, float y) {
    const float height = panel ? panel->getContentSize().height : 0;
    return eng::Vec2(x - left, top - y + height);
}

void Dialog::claimTouches(std::function<void(eng::Vec2)> onTouchEnded) {
    auto touch = eng::TouchListener::create();
    touch->setSwallowTouches(true);
    // Returning true claims the touch; together with swallowing, this keeps it from listeners
    // below.
    touch->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    if (onTouchEnded) {
        touch->onTouchEnded = [ended = std::move(onTouchEnded)](eng::Touch* t, eng::Event*) {
            auto run = ended;  // the handler may remove the dialog holding it
            run(t->getLocation());
        };
    }
    addEventListener(std::move(touch));
}

void Dialog::makeModal(std::function<void()> onBack, std::function<void(eng::Vec2)> onTouchEnded) {
    claimTouches(std::move(onTouchEnded));

    auto keys = eng::KeyboardListener::create();
    keys->onKeyReleased = [back = std::move(onBack)](eng::KeyCode code, eng::Event* event) {
        if (code != eng::KeyCode::Back) return;
        // The key is stopped even without a handler, so a dialog given a null onBack still blocks
        // it from the scene below. Other keys pass on.
        event->stopPropagation();
        if (back) back();
    };
    addEventListener(std::move(keys));
}

void Dialog::close() {
    if (m_openFlag != nullptr) *m_openFlag = false;
    // Forgetting the flag keeps the onExit that follows removal from clearing it again, after a
    // new dialog may have set it.
    m_openFlag = nullptr;
    clearSharedCallback(this);
    // Kept last, because removal may destroy this object.
    if (getParent() != nullptr) removeFromParent();
}

void Dialog::onExit() {
    // Leaving the scene by any path (a scene change included) frees the dialog for reopening.
    if (m_openFlag != nullptr) *m_openFlag = false;
    m_openFlag = nullptr;
    clearSharedCallback(this);
    if (m_onExit) {
        // Moved out and emptied before the call, so the handler runs once even if it leads back
        // here.
        auto run = std::move(m_onExit);
        m_onExit = nullptr;
        run();
    }
    eng::LayerColor::onExit();
}

void Dialog::setDefaultNode(eng::Node* node) {
    m_default = node ? node->ref<eng::Node>() : eng::NodeRef<eng::Node>();
}

Dialog* Dialog::frontDialog() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (scene == nullptr) return nullptr;
    // Only direct children of the scene are searched, from the last drawn backwards; hidden
    // dialogs are skipped.
    const std::vector<eng::Node*> children = scene->getChildren();  // drawing order
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* dialog = dynamic_cast<Dialog*>(*it);
        if (dialog != nullptr && dialog->isVisible()) return dialog;
    }
    return nullptr;
}

eng::Node* Dialog::frontDefaultNode() {
    Dialog* dialog = frontDialog();
    // Running actions include the 0.25 seconds of popIn, during which the node is still changing
    // size on screen.
    if (dialog == nullptr || dialog->getNumberOfRunningActions() != 0) return nullptr;
    eng::Node* node = dialog->defaultNode();
    if (node == nullptr || !node->isVisibleInTree()) return nullptr;
    // A node that is not a widget has no enabled state to check and is accepted once visible.
    if (auto* widget = dynamic_cast<eng::Widget*>(node);
        widget != nullptr && (!widget->isEnabled() || !widget->isTouchEnabled()))
        return nullptr;
    return node;
}

bool Dialog::pressDefault() {
    eng::Node* node = frontDefaultNode();
    if (node == nullptr) return false;
    const eng::Size size = node->getContentSize();
    const eng::Vec2 centre = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    eng::Director& director = eng::Director::getInstance();
    director.queueTouch(eng::TouchPhase::Began, centre);
    director.queueTouch(eng::TouchPhase::Ended, centre);
    // True means only that the tap was queued; the button reacts when the director handles it.
    return true;
}

std::string Dialog::pressedCaptionName(const std::string& caption) {
    const std::string ext = ".png";
    // The length test comes first because the subtraction is unsigned and would wrap for names
    // shorter than four characters. "img_zi_back.png" becomes "img_zi_back01.png"; a name without
    // the extension just gets "01" appended.
    if (caption.size() >= ext.size() &&
        caption.compare(caption.size() - ext.size(), ext.size(), ext) == 0)
        return caption.substr(0, caption.size() - ext.size()) + "01" + ext;
    return caption + "01";
}

eng::Button* Dialog::addCaptionButton(eng::Node* parent, const std::string& normal,
                                      const std::string& pressed, const std::string& caption,
                                      std::function<void()> onEnded, bool backSound,
                                      const std::string& pressedName) {
    eng::Button* button = parent->add(eng::Button::create(normal, pressed, ""));
    button->setTouchEnabled(true);
    const eng::Size size = button->getContentSize();
    eng::Sprite* label = button->add(eng::Sprite::createWithSpriteFrameName(caption), 1, "caption");
    label->setPosition(size.width / 2, size.height / 2);
    const std::string pressedCaption =
        pressedName.empty() ? pressedCaptionName(caption) : pressedName;
    // The caption is captured as a plain pointer, which holds because it is a child of the button
    // that owns this listener.
    button->addTouchEventListener(
        [label, caption, pressedCaption, backSound, ended = std::move(onEnded)](
            eng::Widget*, eng::TouchEventType type) {
            switch (type) {
                case eng::TouchEventType::Began:
                    label->setSpriteFrame(pressedCaption);
                    break;
                case eng::TouchEventType::Moved:
                    break;
                case eng::TouchEventType::Canceled:
                    label->setSpriteFrame(caption);
                    break;
                case eng::TouchEventType::Ended: {
                    // Restored before the handler runs, since the handler may destroy the caption
                    // along with the dialog.
                    label->setSpriteFrame(caption);
                    if (backSound) {
                        AudioManager::getInstance()->btnBackSound();
                    } else {
                        AudioManager::getInstance()->btnSound();
                    }
                    // Copy: the handler usually removes the dialog holding this lambda.
                    auto run = ended;
                    if (run) run();
                    break;
                }
            }
        });
    return button;
}
