#pragma once
// The cross-promotion display. Only what the promotion service needs of it lives here today: the
// display scale and the picture downloads, and the start-up that applies the cache and sends the
// request once per process. The drawing of the promotions fills in the rest of this class.

#include "engine/core/Behaviour.h"

class RyxAds : public engine::Behaviour {
public:
    static RyxAds* ryxAds;        // the instance, set at its start; null before and after
    static float xScale, yScale;  // display scale: screen width / 800 after start (0 before)

    // Starts one picture download (FileManager::DownloadFile) per configured entry, from its `img` to
    // its file in the game's file folder. Called after a successful configuration answer.
    static void DownloadImg();

    void Start() override;
    void OnDestroy() override;
};
