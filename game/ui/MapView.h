#pragma once
// Map and mode select: the map page (pick one of the three maps, unlock a locked one with coins)
// and the mode page (pick one of four scoring modes, see the three mode records, start the race).
// Starting loads "Play" + the current map's id; the mode `One` also sets GameMgr::police.
//
// `btnLockeds` and `txtMapPrices` have one entry per map of MapManager::mapList (checked in Awake);
// every widget must be wired.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class MapView : public PanelBase<MapView> {
public:
    engine::Image* imgScene = nullptr;  // map page
    engine::Image* imgType = nullptr;   // mode page
    engine::Button* btnMap0 = nullptr;
    engine::Button* btnMap1 = nullptr;
    engine::Button* btnMap2 = nullptr;
    engine::Button* btnLocked0 = nullptr;  // lock overlays; pressing one buys that map
    engine::Button* btnLocked1 = nullptr;
    engine::Button* btnLocked2 = nullptr;
    std::vector<engine::Button*> btnLockeds;  // the lock overlays, indexed like MapManager::mapList
    std::vector<engine::Text*> txtMapPrices;  // each map's price, indexed like MapManager::mapList
    engine::Image* imgMapbg = nullptr;        // highlight frame on the picked map
    engine::Button* btnType0 = nullptr;
    engine::Button* btnType1 = nullptr;
    engine::Button* btnType2 = nullptr;
    engine::Button* btnType3 = nullptr;
    engine::Image* imgMapbg2 = nullptr;        // highlight frame on the picked mode
    std::vector<engine::Text*> txtTypeScores;  // best score of modes 0, 1, 2
    engine::Button* btnNext = nullptr;         // map page -> mode page
    engine::Button* btnPlay = nullptr;
    engine::Button* btnBack = nullptr;
    engine::Button* btnGetFree = nullptr;
    engine::Text* txtPlayerCoin = nullptr;
    engine::GameObject* carContatiner = nullptr;  // the garage's car display, hidden while this is open
    engine::GameObject* load = nullptr;           // loading overlay shown just before the race loads

    void Awake() override;

    void ShowPanel();
    void ShowScene();  // the map page, with locks and prices
    void HidePanel();
    void UpdateCoins();

    void SelectedMap(int i);
    void UnLockedMap(int i);
    void OnBtnNextClick();
    void ShowType();
    void UpdateTextScore();
    void SelectedType(int i);
    void OnBtnPlayClick();
    void Load();
    void OnBtnBackClick();
};
