#include "game/services/RyxAds.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/image/TextureScale.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Rect.h"
#include "game/services/FileManager.h"
#include "game/services/U3dCall.h"

RyxAds* RyxAds::ryxAds = nullptr;
AdsQz RyxAds::adsQz;
float RyxAds::xScale = 0;
float RyxAds::yScale = 0;

static engine::StaticReset resetRyxAds([] {
    RyxAds::ryxAds = nullptr;
    RyxAds::xScale = 0;
    RyxAds::yScale = 0;
});

namespace {

constexpr const char* kTag = "promo";

}  // namespace

void RyxAds::Start() {
    // The display scales uniformly by the width of an 800-pixel reference screen.
    xScale = static_cast<float>(engine::Screen::width()) / 800.0f;
    yScale = static_cast<float>(engine::Screen::height()) / 480.0f;
    yScale = xScale;
    ryxAds = this;
    // The cache, then the process's one request (later displays, if any, start nothing).
    AdsQz::StartUp(*this);
    gameImgTmp = ScaledCopy(gameImg, kGameImgSize, kGameImgSize);
    gameCloseTmp = ScaledCopy(gameClose, kGameCloseWidth, kGameCloseHeight);
}

void RyxAds::OnDestroy() {
    if (ryxAds == this) ryxAds = nullptr;
}

std::shared_ptr<engine::Picture> RyxAds::ScaledCopy(const std::shared_ptr<engine::Picture>& picture,
                                                    int referenceWidth, int referenceHeight) {
    if (!picture || !picture->valid()) {
        engine::Log::Warning(kTag, "the display has no placeholder or close picture set");
        return nullptr;
    }
    auto copy = std::make_shared<engine::Picture>(*picture);
    const int w = static_cast<int>(static_cast<float>(referenceWidth) * xScale);
    const int h = static_cast<int>(static_cast<float>(referenceHeight) * yScale);
    engine::image::TextureScale::Bilinear(*copy, w, h);
    return copy;
}

engine::Vector2 RyxAds::RowPosition(GameStateRyx state) {
    const GameQzManager& m = AdsQz::gameQzManager;
    switch (state) {
        case GameStateRyx::PAUSE:
        case GameStateRyx::GAMEPLAY:
        case GameStateRyx::GAMEOVER:
            return m.playShowPos;
        case GameStateRyx::EXIT:
            return m.exitShowPos;
        case GameStateRyx::MENU:
            return m.menuShowPos;
        default:
            return m.storeShowPos;
    }
}

namespace {

// Whether a button entry shows in the state's group.
bool ShownIn(const GameQz& entry, GameStateRyx state) {
    switch (state) {
        case GameStateRyx::PAUSE:
        case GameStateRyx::GAMEPLAY:
        case GameStateRyx::GAMEOVER:
            return entry.bPlayShow;
        case GameStateRyx::EXIT:
            return entry.bExitShow;
        case GameStateRyx::MENU:
            return entry.bMenuShow;
        default:
            return entry.bStoreShow;
    }
}

}  // namespace

void RyxAds::OnGUI() {
    // Pictures replaced on disk since the last pass: one reload serves every completed download.
    if (AdsQz::bUpdateImageToBtn) {
        AdsQz::gameQzManager.loadTextures();
        AdsQz::bUpdateImageToBtn = false;
    }

    const GameStateRyx state = GameR::gameState;
    const engine::Vector2 row = RowPosition(state);
    startx = row.x * xScale;
    starty = row.y * yScale;
    space = 5 * xScale;

    // Lay out every entry the state shows, in list order (later ones on top).
    pass.clear();
    std::vector<GameQz>& entries = AdsQz::gameQzManager.gameQzS;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GameQz& entry = entries[i];
        if (entry.adtype == 1) {
            if (state == GameStateRyx::GAMEPLAY || !entry.texture) continue;
            // The cycle's flags and time are shared by every full-screen entry: one start shows them
            // all, and only the entry that started it counts the showing.
            const float now = engine::Time::time();
            const bool intervalOver =
                preShowTime == 0 || now - preShowTime > static_cast<float>(entry.showinterval);
            if (bSwitchPage && intervalOver && entry.hasShowCount < entry.showcount) {
                bShowFullAds = true;
                bSwitchPage = false;
                preShowTime = now;
                ++entry.hasShowCount;
            }
            if (bShowFullAds) ShowAdsFullads(entry);
        } else if (entry.adtype == 0) {
            if (ShownIn(entry, state)) ShowAdsBtn(entry);
        }
    }

    // Presses go to what the player sees at the point: the press areas are asked topmost first (the
    // immediate layer gives a press to the first area asked), so a close button drawn over another
    // promotion's picture closes instead of opening the page beneath it.
    std::vector<const Placed*> pressed;
    for (auto it = pass.rbegin(); it != pass.rend(); ++it)
        if (engine::GUI::Button(it->rect)) pressed.push_back(&*it);
    for (const Placed* p : pressed) {
        if (p->press == Placed::Press::Close) {
            preShowTime = engine::Time::time();
            bShowFullAds = false;
            bSwitchPage = true;
        } else if (p->entry < entries.size()) {
            Open(entries[p->entry]);
        }
    }

    for (const Placed& p : pass) engine::GUI::DrawTexture(p.rect, *p.picture);
}

void RyxAds::ShowAdsBtn(GameQz& entry) {
    const std::shared_ptr<engine::Picture>& picture = entry.texture ? entry.texture : gameImgTmp;
    if (!picture) return;
    const float w = static_cast<float>(picture->width);
    const float h = static_cast<float>(picture->height);
    Place({startx, starty, w, h}, picture, Placed::Press::Open, entry);
    startx += w + space;
}

void RyxAds::ShowAdsFullads(GameQz& entry) {
    if (!entry.texture) return;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const float w = static_cast<float>(entry.texture->width);
    const float h = static_cast<float>(entry.texture->height);
    const float x = (W - w) * 0.5f;
    const float y = (H - h) * 0.5f;
    // The close button sits on the picture's top-right corner, drawn above it.
    Place({x, y, w, h}, entry.texture, Placed::Press::Open, entry);
    if (gameCloseTmp) {
        const float cw = static_cast<float>(gameCloseTmp->width);
        const float ch = static_cast<float>(gameCloseTmp->height);
        Place({x + w - cw, y, cw, ch}, gameCloseTmp, Placed::Press::Close, entry);
    }
}

void RyxAds::Place(const engine::Rect& rect, const std::shared_ptr<engine::Picture>& picture,
                   Placed::Press press, const GameQz& entry) {
    // By index, found by address: an entry that is not in the list (none) opens nothing.
    const std::vector<GameQz>& entries = AdsQz::gameQzManager.gameQzS;
    std::size_t index = 0;
    while (index < entries.size() && &entries[index] != &entry) ++index;
    pass.push_back({rect, picture, press, index});
}

void RyxAds::Open(const GameQz& entry) {
    if (entry.package.starts_with("http"))
        U3dCall::OpenURL(entry.package);
    else
        U3dCall::OpenDownload(entry.package);
}

void RyxAds::DownloadImg() {
    if (!ryxAds) return;
    for (const GameQz& entry : AdsQz::gameQzManager.gameQzS)
        ryxAds->StartCoroutine(FileManager::DownloadFile(entry.img, FileManager::PathForFile(entry.filename)),
                               "DownloadFile");
}
