#include "game/services/RyxAds.h"

#include "engine/core/Screen.h"
#include "engine/core/StaticReset.h"
#include "game/services/AdsQz.h"
#include "game/services/FileManager.h"

RyxAds* RyxAds::ryxAds = nullptr;
float RyxAds::xScale = 0;
float RyxAds::yScale = 0;

static engine::StaticReset resetRyxAds([] {
    RyxAds::ryxAds = nullptr;
    RyxAds::xScale = 0;
    RyxAds::yScale = 0;
});

void RyxAds::Start() {
    // The display scales uniformly by the width of an 800-pixel reference screen.
    xScale = static_cast<float>(engine::Screen::width()) / 800.0f;
    yScale = static_cast<float>(engine::Screen::height()) / 480.0f;
    yScale = xScale;
    ryxAds = this;
    AdsQz::StartUp(*this);
}

void RyxAds::OnDestroy() {
    if (ryxAds == this) ryxAds = nullptr;
}

void RyxAds::DownloadImg() {
    if (!ryxAds) return;
    for (const GameQz& entry : AdsQz::gameQzManager.gameQzS)
        ryxAds->StartCoroutine(FileManager::DownloadFile(entry.img, FileManager::PathForFile(entry.filename)),
                               "DownloadFile");
}
