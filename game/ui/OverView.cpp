/*
 * Shows the end of a run and leads from there to the garage, a restart or the platform pages.
 * ShowPanel opens the crash page and freezes time after a delay, while Show2 goes straight to the
 * results page and freezes at once. From the crash page, cancel leads to the car upgrade page and
 * close leads on to the results. The ways into the garage pass their target through GameMgr::bp,
 * which MenuView reads when its scene starts. UpdateOverInfo fills in the figures separately from
 * either opening.
 */
#include "game/ui/OverView.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/progress/MapManager.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/PrefsStore.h"
#include "game/services/GameManager.h"
#include "game/ui/GameInfoView.h"
#include "game/ui/GameView.h"
#include "game/ui/TextFormat.h"

namespace {

void SetShown(engine::Image* page, bool shown) {
    page->gameObject().SetActive(shown);
}

}  // namespace

void OverView::Awake() {
    PanelBase<OverView>::Awake();
    constexpr const char* fix = "set it where the results screen is built";
    CD_WIRED(UIRoot, "OverView", fix);
    CD_WIRED(imgCrashed, "OverView", fix);
    CD_WIRED(btnFree, "OverView", fix);
    CD_WIRED(btnCancel, "OverView", fix);
    CD_WIRED(imgCarUp, "OverView", fix);
    CD_WIRED(btnGarageGift, "OverView", fix);
    CD_WIRED(btnGarageNextCar, "OverView", fix);
    CD_WIRED(btnGarageUpCar, "OverView", fix);
    CD_WIRED(btnClose, "OverView", fix);
    CD_WIRED(imgOver, "OverView", fix);
    CD_WIRED(imgBroken, "OverView", fix);
    CD_WIRED(txtScore, "OverView", fix);
    CD_WIRED(txtCoins, "OverView", fix);
    CD_WIRED(txtHightScore, "OverView", fix);
    CD_WIRED(txtDistance, "OverView", fix);
    CD_WIRED(txtMiss, "OverView", fix);
    CD_WIRED(txtHighSpeed, "OverView", fix);
    CD_WIRED(btnMenu, "OverView", fix);
    CD_WIRED(btnRestart, "OverView", fix);
    CD_WIRED(btnRank, "OverView", fix);
    CD_WIRED(btnLevel, "OverView", fix);
    CD_WIRED(btnRate, "OverView", fix);
    CD_WIRED(btnShare, "OverView", fix);
    CD_WIRED(btnGame1, "OverView", fix);
    CD_WIRED(btnGame2, "OverView", fix);

    RegisterBtn(btnCancel, RegisterNull([this] { OnBtnCancelClick(); }));
    RegisterBtn(btnFree, RegisterNull(GameManager::GetFreeCoint));
    // Score runs at the press, not at registration, so the request uses the current map's mode and
    // record at that moment.
    RegisterBtn(btnRank, RegisterNull([] { GameManager::ShowLeaderboardsRequested(Score(), 1); }));
    RegisterBtn(btnMenu, RegisterNull([] { engine::SceneManager::LoadScene(0); }));
    RegisterBtn(btnLevel, RegisterNull([] { GameManager::ShowAchievementsRequested(Score()); }));
    RegisterBtn(btnRestart, RegisterNull([] { GameMgr::Get().StartGame(); }));
    RegisterBtn(btnRate, RegisterNull(GameManager::RateGame));
    RegisterBtn(btnShare, RegisterNull(GameManager::ShareOther));
    RegisterBtn(btnGame1, RegisterNum([this](int id) { OnBtnGameClick(id); }), 1);
    RegisterBtn(btnGame2, RegisterNum([this](int id) { OnBtnGameClick(id); }), 2);
    // Two listeners on one button, run in this order; the second closes the page again after it
    // has set the garage screen, which players see as one close.
    RegisterBtn(btnClose, RegisterNull([this] { OnBtnCloseClick(); }));
    RegisterBtn(btnClose, RegisterNull([this] {
                    // This only records the choice and loads nothing. The next MenuView::ShowPanel
                    // reads it and opens the garage instead of the title menu.
                    GameMgr::bp = BackPanel::Cars;
                    OnBtnCloseClick();
                }));
    RegisterBtn(btnGarageGift, RegisterNull([] { OpenGarage(BackPanel::Gift); }));
    RegisterBtn(btnGarageNextCar, RegisterNull([] { OpenGarage(BackPanel::NextCar); }));
    RegisterBtn(btnGarageUpCar, RegisterNull([] { OpenGarage(BackPanel::CarUP); }));
}

// Neither ShowPanel nor Show2 sets these texts, so the caller has to supply the figures of the
// run. Distance and top speed get one decimal, and the miss value takes its shortest form.
void OverView::UpdateOverInfo(int score, int coins, int hightScore, float dis, float miss, float highSpeed) {
    txtScore->text = std::to_string(score);
    txtCoins->text = std::to_string(coins);
    txtHightScore->text = std::to_string(hightScore);
    txtDistance->text = TextFormat::FormatOneDecimal(dis);
    txtMiss->text = TextFormat::FormatShortest(miss);
    txtHighSpeed->text = TextFormat::FormatOneDecimal(highSpeed);
}

void OverView::ShowPanel() {
    // The driving controls and the race info are hidden before the results appear. Either may be
    // absent from the scene.
    if (auto* view = GameView::Instance) view->HidePanel();
    if (auto* info = GameInfoView::Instance) info->HidePanel();
    Show();
    SetShown(imgCrashed, true);
    ShowSaveStatus();
    // The name "Show" is the handle HidePanel uses to cancel the pending freeze, so the two
    // strings must stay the same.
    StartCoroutine(Show(kCrashFreezeSeconds), "Show");
}

engine::Routine OverView::Show(float freezeAfterSeconds) {
    co_await engine::WaitSeconds(freezeAfterSeconds);
    engine::Time::SetTimeScale(0);
}

void OverView::Show2() {
    Show();
    SetShown(imgBroken, false);
    SetShown(imgOver, true);
    ShowSaveStatus();
    engine::Time::SetTimeScale(0);
}

// Read when the screen opens, after the run has been paid, so a payout that could not be saved shows.
void OverView::ShowSaveStatus() {
    // This text is optional: Awake does not require it, and without it the screen simply shows no
    // save status.
    if (!txtSaveStatus) return;
    txtSaveStatus->text = PrefsStore::Status();
    // An empty status hides the widget, so the line appears only when there is something to
    // report.
    txtSaveStatus->gameObject().SetActive(!txtSaveStatus->text.empty());
}

void OverView::HidePanel() {
    // A run continued before the crash page froze time must not be frozen afterwards.
    StopCoroutine("Show");
    // Hiding does not restart time if it is already frozen. GameView::ShowPanel sets the scale
    // back to 1 when driving resumes.
    Hide();
}

// Takes the figure from PlayerManager by the current map's mode, not from the texts of this run:
// mode Two gives Score1, for example. A mode without a record gives -1, and the leaderboard and
// achievement requests then receive that value.
int OverView::Score() {
    PlayerManager& player = PlayerManager::Get();
    switch (MapManager::Get().currentMap->type) {
        case Map::Type::One:
            return player.Score0();
        case Map::Type::Two:
            return player.Score1();
        case Map::Type::Timer:
            return player.Score2();
        default:
            return -1;
    }
}

void OverView::OnBtnCancelClick() {
    SetShown(imgCrashed, false);
    SetShown(imgCarUp, true);
}

// Running this twice leaves the same pages showing as running it once, which the two listeners on
// btnClose depend on.
void OverView::OnBtnCloseClick() {
    SetShown(imgCarUp, false);
    SetShown(imgOver, true);
}

void OverView::OnBtnGameClick(int id) {
    // An id other than 1 or 2 does nothing.
    if (id == 1) GameManager::OpenDownload("com.korvane.siblingone");
    if (id == 2) GameManager::OpenDownload("com.korvane.siblingtwo");
}

void OverView::OpenGarage(BackPanel panel) {
    // Set before the load because MenuView decides from it what to open. Gift, for example, leads
    // to the special offer page if a shop is available and to the garage otherwise. Time may still
    // be frozen at this point, and MenuView::Start sets it running again.
    GameMgr::bp = panel;
    engine::SceneManager::LoadScene("Garage");
}
