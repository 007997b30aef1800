/*
 * Writes the figures it is handed straight into the race widgets and keeps no copy of them. Awake
 * checks the wiring first, which is why the update methods use the widgets without null tests.
 */
#include "game/ui/GameInfoView.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "game/ui/TextFormat.h"

void GameInfoView::Awake() {
    PanelBase<GameInfoView>::Awake();
    // txtDis and imgSpeed are the scene's own decoration: nothing reads or writes them.
    constexpr const char* fix = "set it where the race figures are built";
    CD_WIRED(UIRoot, "GameInfoView", fix);
    CD_WIRED(txtCurrentSpeed, "GameInfoView", fix);
    CD_WIRED(imgIndic, "GameInfoView", fix);
    CD_WIRED(txtHighSpeed, "GameInfoView", fix);
    CD_WIRED(imgHighSpeed, "GameInfoView", fix);
    CD_WIRED(txtScore, "GameInfoView", fix);
    CD_WIRED(txtPassScore, "GameInfoView", fix);
    CD_WIRED(txtCurrentGear, "GameInfoView", fix);
    CD_WIRED(txtTime, "GameInfoView", fix);
    CD_WIRED(imgTime, "GameInfoView", fix);
    CD_WIRED(imgTimeBg, "GameInfoView", fix);
}

// Linear between the two angles, which fall as speed rises: 75 km/h is half the gauge, so 165 +
// (10 - 165) * 0.5 = 87.5 degrees. The clamp holds the needle at 165 for negative speeds and at 10
// beyond 150.
float GameInfoView::NeedleAngle(float speed) {
    return kNeedleRestDegrees +
           (kNeedleFullDegrees - kNeedleRestDegrees) * engine::Mathf::Clamp01(speed / kNeedleFullSpeed);
}

// Only the needle is clamped; the digits get the speed as passed, so they can go on rising after
// the needle has reached its end.
void GameInfoView::UpdateCurrentSpeed(float speed) {
    txtCurrentSpeed->text = TextFormat::FormatSpeed(speed);
    imgIndic->transform().localRotation = engine::Quaternion::Euler(0, 0, NeedleAngle(speed));
}

void GameInfoView::UpdateScore(int score) {
    txtScore->text = std::to_string(score);
    // Off and on again restarts whatever appear animation the pop-up carries, even for the same score.
    engine::GameObject& passScore = txtPassScore->gameObject();
    passScore.SetActive(false);
    passScore.SetActive(true);
}

void GameInfoView::UpdateHighSpeed(float f) {
    txtHighSpeed->text = TextFormat::FormatOneDecimal(f);
}

void GameInfoView::ShowOrHideHighSpeed(bool b) {
    engine::GameObject& badge = imgHighSpeed->gameObject();
    // Acts only on a change, so repeated calls with the same value leave the badge alone.
    if (badge.activeSelf() != b) badge.SetActive(b);
}

void GameInfoView::ShowPanel() {
    Show();
}

void GameInfoView::HidePanel() {
    Hide();
}
