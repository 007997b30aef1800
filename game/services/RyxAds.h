#pragma once
// The cross-promotion display: the maker's other games drawn over every screen, as the promotion
// service (AdsQz) configures them. Button entries make a row of small pictures whose position
// depends on the game state group (GameR::gameState); full-screen entries show a centred picture
// with a close button, at most `showcount` times per entry and `showinterval` seconds apart.
// Pressing a promotion opens its store page (U3dCall::OpenDownload) or, for a package that begins
// with "http", the link in the browser (U3dCall::OpenURL).
//
// Contract:
// - One display per process, on the object kept by LoadLevelUnDestroyRyx. Its Start owns the
//   process's only configuration request (AdsQz::StartUp: the cache first, then getAds).
// - Everything is sized against an 800-pixel-wide reference screen. The scale is measured once, at
//   Start: a later window resize keeps the pictures and row positions of the starting size (the
//   pictures are scaled once per load, not per frame); the full-screen picture stays centred in the
//   window as it is now.
// - Drawing and pressing happen only in the engine's immediate pass (OnGUI), above every widget. A
//   press goes to the promotion drawn topmost at its point (a close button over another entry's
//   picture closes), and takes effect in the pass it completes in; the pictures of that pass are
//   drawn as laid out before it.
// Main thread only.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Picture.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Rect.h"
#include "game/core/GameR.h"
#include "game/services/AdsQz.h"
#include "game/services/GameQz.h"

class RyxAds : public engine::Behaviour {
public:
    static RyxAds* ryxAds;  // the instance, set at its start; null before and after
    static AdsQz adsQz;     // the promotion service (all its state is static; kept as the game names it)
    static float xScale, yScale;  // display scale: screen width / 800 after start (0 before)

    // Reference sizes of the placeholder and of the close button, in 800-wide units.
    static constexpr int kGameImgSize = 60;
    static constexpr int kGameCloseWidth = 45;
    static constexpr int kGameCloseHeight = 46;

    std::shared_ptr<engine::Picture> gameImg;  // set in the scene: placeholder for an entry without a picture
    std::shared_ptr<engine::Picture> gameClose;     // set in the scene: the full-screen close button
    std::shared_ptr<engine::Picture> gameImgTmp;    // gameImg scaled to 60 x 60 reference units
    std::shared_ptr<engine::Picture> gameCloseTmp;  // gameClose scaled to 45 x 46 reference units

    float startx = 20, starty = 10;  // window pixels: where the next button of the row goes
    float space = 10;                // window pixels between two buttons
    bool bSwitchPage = true;         // a full-screen showing may start
    float preShowTime = 0;           // game seconds of the last full-screen start or close; 0: never
    bool bShowFullAds = false;       // full-screen promotions are being drawn

    // Starts one picture download (FileManager::DownloadFile) per configured entry, from its `img` to
    // its file in the game's file folder. Called after a successful configuration answer; nothing
    // happens before the display has started.
    static void DownloadImg();

    // The row position (reference units) of the game state's group.
    static engine::Vector2 RowPosition(GameStateRyx state);

    void Start() override;
    void OnDestroy() override;
    // The immediate pass: reloads pictures after a download, lays out the row, runs the full-screen
    // cycle, hands presses to what is drawn topmost at their point, and draws every entry the state
    // shows.
    void OnGUI() override;

    // One entry as a button at (startx, starty) in this pass; moves startx past it.
    void ShowAdsBtn(GameQz& entry);
    // One entry full-screen in this pass, with its close button at the picture's top-right corner.
    void ShowAdsFullads(GameQz& entry);

private:
    // One picture of the pass, with what a press on it does.
    struct Placed {
        enum class Press { Open, Close };
        engine::Rect rect;  // window pixels, top-left origin
        std::shared_ptr<engine::Picture> picture;
        Press press = Press::Open;
        std::size_t entry = 0;  // index in AdsQz::gameQzManager.gameQzS (its size: none)
    };
    void Place(const engine::Rect& rect, const std::shared_ptr<engine::Picture>& picture, Placed::Press press,
               const GameQz& entry);
    std::vector<Placed> pass;  // the pass's pictures in drawing order (later on top)

    // Opens the entry's web link or its store page.
    static void Open(const GameQz& entry);
    // A copy of `picture` scaled bilinearly to the reference size; null when there is no picture.
    static std::shared_ptr<engine::Picture> ScaledCopy(const std::shared_ptr<engine::Picture>& picture,
                                                       int referenceWidth, int referenceHeight);
};
