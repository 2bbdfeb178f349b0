#pragma once
// The first scene: the payment-channel splash (when the pay type is set), the game splash
// (which starts the remote-switch request), then the loading screen that preloads the 22
// sprite sheets behind a progress bar and replaces itself with the lobby. A sheet that fails
// to load counts as done (logged), so a missing file never holds the bar. Game thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace eng {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace eng

class Loading : public eng::LayerColor {
public:
    Loading() : eng::LayerColor(eng::Color4B(255, 255, 255, 255)) {}
    ~Loading() override;

    static std::unique_ptr<eng::Scene> createScene();
    bool init() override;

    void intitMMLogo();
    void initLogo();
    void doGetHttpParams();
    void initStart();
    void loadImage();
    void updateProgress(float dt);
    void onEnter() override;

    // The preload list, in loading order.
    static const std::vector<std::string>& sheetNames();
    int loadedCount() const { return m_nLoadedCount; }
    bool allLoaded() const { return m_bAllLoaded; }
    float percentage() const;

    static constexpr const char* kLayerName = "loadinglayer";

    // What follows the loading screen: the lobby unless set (the command line opens a table
    // directly).
    static std::function<std::unique_ptr<eng::Scene>()>& nextScene();

private:
    void sheetLoaded(int index, const std::vector<std::string>& names, bool ok);

    eng::ProgressTimer* m_pProgress = nullptr;
    eng::Label* m_pPercentLabel = nullptr;
    eng::Sprite* m_pLogo = nullptr;
    int m_nLoadedCount = 0;
    bool m_bAllLoaded = false;
    bool m_bScreenBuilt = false;
};
