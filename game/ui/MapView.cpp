/*
 * Runs map and mode selection as two pages of one panel, with imgScene and imgType shown in turn.
 * Picking or buying a map sets MapManager's currentMap, picking a mode writes the type into that
 * map, and Play reads both back to choose the scene to load. The coin text is refreshed on opening
 * and after a purchase. Awake checks the per-map lists against mapList once, and the later loops
 * index them without further checks.
 */
#include "game/ui/MapView.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameMgr.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/services/GameManager.h"
#include "game/ui/CarsView.h"
#include "game/ui/PopularizeView.h"
#include "game/ui/ScreenButtons.h"

namespace {

void SetShown(engine::Component* widget, bool shown) {
    widget->gameObject().SetActive(shown);
}

// Map i of the list, or null (logged) for an index the scene's buttons should never send.
Map* MapAt(int i) {
    auto& maps = MapManager::Get().mapList;
    // The size is cast to int so that the comparison stays signed, and a negative index is
    // rejected before the cast to size_t below could turn it into a huge one.
    if (i < 0 || i >= static_cast<int>(maps.size())) {
        engine::Log::Warning("ui", "map select: there is no map " + std::to_string(i));
        return nullptr;
    }
    return maps[static_cast<size_t>(i)].get();
}

// Puts a highlight frame over a button. Widgets are placed by their anchored position, so the frame
// moves by the distance between the two centres on the canvas, whatever the parents and scales.
void MoveOnto(engine::Component& frame, engine::Component& target) {
    auto* from = frame.gameObject().GetComponent<engine::RectTransform>();
    auto* to = target.gameObject().GetComponent<engine::RectTransform>();
    // Without a RectTransform on both sides there are no canvas rectangles to compare, so the
    // world position is copied instead.
    if (!from || !to) {
        frame.transform().SetPosition(target.transform().position());
        return;
    }
    const engine::Vector2 wanted = to->WorldRect().center() - from->WorldRect().center();
    const engine::Vector2 before = from->WorldRect().center();
    from->anchoredPosition = from->anchoredPosition + wanted;
    // A scaled parent moves the frame by its scale times the change; measure it and correct once.
    const engine::Vector2 moved = from->WorldRect().center() - before;
    // Returns the extra change needed on one axis. If 10 was wanted and a parent scale of 2 moved
    // the frame by 20, the result is 10 * 10 / 20 - 10 = -5, so the total change is 5 and the
    // frame moves 10. An axis that did not move, or did not need to, gets 0, which also avoids
    // dividing by zero.
    const auto fix = [](float want, float got) {
        return got != 0 && want != 0 ? want * want / got - want : 0.0f;
    };
    from->anchoredPosition =
        from->anchoredPosition + engine::Vector2{fix(wanted.x, moved.x), fix(wanted.y, moved.y)};
}

}  // namespace

void MapView::Awake() {
    PanelBase<MapView>::Awake();
    constexpr const char* fix = "set it where the map select screen is built";
    CD_WIRED(UIRoot, "MapView", fix);
    CD_WIRED(imgScene, "MapView", fix);
    CD_WIRED(imgType, "MapView", fix);
    CD_WIRED(btnMap0, "MapView", fix);
    CD_WIRED(btnMap1, "MapView", fix);
    CD_WIRED(btnMap2, "MapView", fix);
    CD_WIRED(btnLocked0, "MapView", fix);
    CD_WIRED(btnLocked1, "MapView", fix);
    CD_WIRED(btnLocked2, "MapView", fix);
    CD_WIRED(imgMapbg, "MapView", fix);
    CD_WIRED(btnType0, "MapView", fix);
    CD_WIRED(btnType1, "MapView", fix);
    CD_WIRED(btnType2, "MapView", fix);
    CD_WIRED(btnType3, "MapView", fix);
    CD_WIRED(imgMapbg2, "MapView", fix);
    CD_WIRED(btnNext, "MapView", fix);
    CD_WIRED(btnPlay, "MapView", fix);
    CD_WIRED(btnBack, "MapView", fix);
    CD_WIRED(btnGetFree, "MapView", fix);
    CD_WIRED(txtPlayerCoin, "MapView", fix);
    CD_WIRED(carContatiner, "MapView", fix);
    CD_WIRED(load, "MapView", fix);
    const size_t maps = MapManager::Get().mapList.size();
    // ShowScene indexes both lists by map number, so a length that differs from mapList has to
    // stop here rather than read past the end there.
    CD_ASSERT(
        btnLockeds.size() == maps && txtMapPrices.size() == maps,
        "MapView: btnLockeds and txtMapPrices need one entry per map (" + std::to_string(maps) + "); " + fix);
    for (size_t k = 0; k < maps; ++k)
        CD_ASSERT(btnLockeds[k] && txtMapPrices[k],
                  "MapView: map " + std::to_string(k) + " has an empty lock overlay or price text; " + fix);
    // UpdateTextScore writes entries 0 to 2 directly. The fourth mode has no record text.
    CD_ASSERT(txtTypeScores.size() == 3 && txtTypeScores[0] && txtTypeScores[1] && txtTypeScores[2],
              std::string("MapView: txtTypeScores needs the three mode records' texts; ") + fix);

    // The trailing number is what the handler receives: an index into mapList for map and lock
    // buttons, and a Map::Type value for mode buttons. Renumbering a button changes what it
    // selects.
    RegisterBtn(btnMap0, RegisterNum([this](int i) { SelectedMap(i); }), 0);
    RegisterBtn(btnMap1, RegisterNum([this](int i) { SelectedMap(i); }), 1);
    RegisterBtn(btnMap2, RegisterNum([this](int i) { SelectedMap(i); }), 2);
    RegisterBtn(btnType0, RegisterNum([this](int i) { SelectedType(i); }), 0);
    RegisterBtn(btnType1, RegisterNum([this](int i) { SelectedType(i); }), 1);
    RegisterBtn(btnType2, RegisterNum([this](int i) { SelectedType(i); }), 2);
    RegisterBtn(btnType3, RegisterNum([this](int i) { SelectedType(i); }), 3);
    RegisterBtn(btnPlay, RegisterNull([this] { OnBtnPlayClick(); }));
    RegisterBtn(btnNext, RegisterNull([this] { OnBtnNextClick(); }));
    RegisterBtn(btnBack, RegisterNull([this] { OnBtnBackClick(); }));
    RegisterBtn(btnLocked0, RegisterNum([this](int i) { UnLockedMap(i); }), 0);
    RegisterBtn(btnLocked1, RegisterNum([this](int i) { UnLockedMap(i); }), 1);
    RegisterBtn(btnLocked2, RegisterNum([this](int i) { UnLockedMap(i); }), 2);
    RegisterBtn(btnGetFree, RegisterNull(GameManager::GetFreeCoint));
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

void MapView::ShowPanel() {
    // Opens the panel without choosing a page. ShowScene and ShowType do that, so the page that
    // was active last stays active until one of them is called.
    Show();
    carContatiner->SetActive(false);
    UpdateCoins();
    GameMgr::Get().police = false;
}

void MapView::ShowScene() {
    UpdateCoins();
    auto& maps = MapManager::Get().mapList;
    // Locks and prices are read from the maps each time this runs. The back button switches pages
    // directly and does not come through here, so a purchase has to update its own overlay.
    for (size_t k = 0; k < maps.size(); ++k) {
        btnLockeds[k]->gameObject().SetActive(maps[k]->Locked());
        txtMapPrices[k]->text = std::to_string(maps[k]->Price());
    }
    SetShown(imgScene, true);
    SetShown(imgType, false);
}

void MapView::HidePanel() {
    Hide();
    // Gives the garage its car display back, reversing what ShowPanel did.
    carContatiner->SetActive(true);
    if (auto* promotion = PopularizeView::Instance) promotion->HidePanel();
}

void MapView::UpdateCoins() {
    txtPlayerCoin->text = std::to_string(PlayerManager::Get().Coins());
}

// ---------------------------------------------------------------------------------------------
// The map page

void MapView::SelectedMap(int i) {
    ScreenButtons::Click();
    Map* map = MapAt(i);
    if (!map) return;
    // A locked map only produces the message. currentMap and the highlight stay on the earlier
    // pick, and that is the map Play would start.
    if (map->Locked()) {
        ScreenButtons::Say("UnLocked");
        return;
    }
    MapManager::Get().currentMap = map;
    engine::Button* const buttons[] = {btnMap0, btnMap1, btnMap2};
    // There are three map buttons, while mapList sets the upper limit of i. A fourth map would
    // become current without a highlight move instead of reading past the array.
    if (i < 3) MoveOnto(*imgMapbg, *buttons[i]);
}

// Buying makes the map current without moving the highlight frame; the frame follows the next pick.
void MapView::UnLockedMap(int i) {
    ScreenButtons::Click();
    Map* map = MapAt(i);
    if (!map) return;
    // Nothing changes unless GetCoins accepts the price: on refusal the map stays locked and the
    // current map stays as it was.
    if (!PlayerManager::Get().GetCoins(map->Price())) {
        ScreenButtons::Say("NOT Enough Coins");
        return;
    }
    MapManager::Get().currentMap = map;
    map->Locked(false);
    engine::Button* const overlays[] = {btnLocked0, btnLocked1, btnLocked2};
    // Visibility is read back from the map instead of being assumed false, so the overlay shows
    // the state the map really reports.
    if (i < 3) overlays[i]->gameObject().SetActive(map->Locked());
    UpdateCoins();
}

void MapView::OnBtnNextClick() {
    ScreenButtons::Click();
    ShowType();
    if (auto* promotion = PopularizeView::Instance) promotion->HidePanel();
}

// ---------------------------------------------------------------------------------------------
// The mode page

void MapView::ShowType() {
    UpdateTextScore();
    SetShown(imgType, true);
    SetShown(imgScene, false);
}

void MapView::UpdateTextScore() {
    const PlayerManager& player = PlayerManager::Get();
    txtTypeScores[0]->text = std::to_string(player.Score0());
    txtTypeScores[1]->text = std::to_string(player.Score1());
    txtTypeScores[2]->text = std::to_string(player.Score2());
}

// Only ShowPanel clears police, so it follows the last `One` chosen or started in this visit.
void MapView::SelectedType(int i) {
    ScreenButtons::Click();
    // Must come before the array access below. The array has four entries, so raising kTypeCount
    // needs a matching button here.
    if (i < 0 || i >= Map::kTypeCount) return;
    engine::Button* const buttons[] = {btnType0, btnType1, btnType2, btnType3};
    MoveOnto(*imgMapbg2, *buttons[i]);
    // The cast relies on the enum values following the button numbers from 0. The mode is stored
    // on the map itself, so picking a mode changes only the current map.
    MapManager::Get().currentMap->type = static_cast<Map::Type>(i);
    if (i == 0) GameMgr::Get().police = true;
}

void MapView::OnBtnPlayClick() {
    ScreenButtons::Click();
    // The map may already hold type One without a mode button having been pressed in this visit,
    // so the flag is set here as well as in SelectedType.
    if (MapManager::Get().currentMap->type == Map::Type::One) GameMgr::Get().police = true;
    // The advert step may end after this screen is gone with its scene; the loader finds it again.
    GameManager::LoadGame([] {
        if (auto* view = MapView::Instance) view->Load();
    });
}

void MapView::Load() {
    load->SetActive(true);
    // The name is built from the map's own id, not its list index: id 2 loads "Play2". The overlay
    // is switched on first so that it is active before the load is requested.
    engine::SceneManager::LoadScene("Play" + std::to_string(MapManager::Get().currentMap->Id()));
}

void MapView::OnBtnBackClick() {
    ScreenButtons::Click();
    // The active page decides what back means: from the mode page it returns to the map page, and
    // from the map page it leaves for the garage.
    if (imgType->gameObject().activeSelf()) {
        SetShown(imgScene, true);
        SetShown(imgType, false);
        return;
    }
    HidePanel();
    if (auto* garage = CarsView::Instance) garage->ShowPanel();
}
