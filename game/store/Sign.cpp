/*
 * Runs the claim cycle of the reward panel: it loads the saved count and last claim time, draws
 * the panel from them, and pays the next reward once a full day has passed. signNum serves both as
 * the number of claims made and as the index of the next reward, and lastSign is the moment the
 * due checks measure from. Opening the panel either enables the claim button or starts a
 * once-a-second loop that enables it when the day is over. That loop has to be stopped separately
 * when the panel closes, because hiding the panel does not end it.
 */
#include "game/store/Sign.h"

#include <cstdio>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "game/progress/PlayerManager.h"
#include "game/progress/PrefsStore.h"
#include "game/ui/CarsView.h"
#include "game/ui/ScreenButtons.h"

namespace {

void SetShown(engine::Component* widget, bool shown) {
    widget->gameObject().SetActive(shown);
}

bool InRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// A stored date whose parts could not come from a clock (a damaged save).
bool Plausible(const engine::LocalDateTime& t) {
    // Each part is checked alone, so month 0 or hour 24 fails. One bad part makes Init drop the
    // whole date rather than mix saved and default parts.
    return InRange(t.year, 1970, 9999) && InRange(t.month, 1, 12) && InRange(t.day, 1, 31) &&
           InRange(t.hour, 0, 23) && InRange(t.minute, 0, 59) && InRange(t.second, 0, 59);
}

std::string TwoDigits(std::int64_t v) {
    char text[24];
    // Pads to at least two digits, so 5 becomes 05. The cast matches %lld, since int64_t need not
    // be the same type as long long.
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(v));
    return text;
}

}  // namespace

void Sign::Awake() {
    PanelBase<Sign>::Awake();
    constexpr const char* fix = "set it where the sign-in panel is built";
    CD_WIRED(UIRoot, "Sign", fix);
    CD_WIRED(btnSign, "Sign", fix);
    CD_WIRED(btnClose, "Sign", fix);
    CD_WIRED(txtNextSginTime, "Sign", fix);
    CD_ASSERT(Geteds.size() == kRewards, std::string("Sign.Geteds needs one mark per reward: ") + fix);
    for (engine::Image* mark : Geteds)
        CD_ASSERT(mark, std::string("Sign.Geteds holds an empty entry: ") + fix);
    CD_ASSERT(Dues.empty() || Dues.size() == kRewards,
              std::string("Sign.Dues: none or one per reward: ") + fix);
    CD_ASSERT(Locks.empty() || Locks.size() == kRewards,
              std::string("Sign.Locks: none or one per reward: ") + fix);
    // Init comes last because it registers both buttons and hides the panel, which need the fields
    // checked above.
    Init();
}

// ---------------------------------------------------------------------------------------------
// Loading and showing

void Sign::Init() {
    // A missing key falls back to the matching part of kNeverSigned, so a fresh install reads the
    // complete default date.
    const engine::LocalDateTime stored{
        PrefsStore::GetInt(Year, kNeverSigned.year),     PrefsStore::GetInt(Month, kNeverSigned.month),
        PrefsStore::GetInt(Day, kNeverSigned.day),       PrefsStore::GetInt(Hour, kNeverSigned.hour),
        PrefsStore::GetInt(Minute, kNeverSigned.minute), PrefsStore::GetInt(Second, kNeverSigned.second)};
    if (Plausible(stored)) {
        lastSign = stored;
    } else {
        // The default date makes the next reward due, which is the kinder reading of a damaged save.
        engine::Log::Warning("store", "the saved last sign-in date is damaged; the next reward is due now");
        lastSign = kNeverSigned;
    }
    const int count = PrefsStore::GetInt(SIGNNUM, 0);
    // signNum indexes kSchedule, so it has to stay within bounds: a saved 7 reads as 4, which
    // shows the schedule as finished, and -2 reads as 0.
    signNum = count < 0 ? 0 : (count > kRewards ? kRewards : count);
    if (signNum != count)
        engine::Log::Warning("store", "the saved sign-in count " + std::to_string(count) + " is out of 0.." +
                                          std::to_string(kRewards) + "; read as " + std::to_string(signNum));

    RegisterBtn(btnSign, RegisterNull([this] { OnBtnSignClick(); }));
    RegisterBtn(btnClose, RegisterNull([this] { OnBtnCloseClick(); }));
    Hide();
}

void Sign::ShowSign() {
    Show();
    // An earlier countdown may still be running; ending it first keeps a single loop writing the
    // label.
    StopCountdown();
    SetShown(txtNextSginTime, false);
    SetShown(btnSign, false);
    for (int i = 0; i < kRewards; ++i) SetShown(Geteds[static_cast<size_t>(i)], i < signNum);
    if (signNum >= kRewards) {
        ShowDays(false);
        return;
    }

    SetShown(btnSign, true);
    // Read once so that the highlight and the button agree even if the day ends between the two
    // calls. The check can also rewrite lastSign when the clock was set back.
    const bool due = IsDue();
    ShowDays(due);
    btnSign->interactable = due;
    if (due) return;
    SetShown(txtNextSginTime, true);
    countdown = StartCoroutine(UpdateTime(), "UpdateTime");
}

// Claimed rewards carry their mark; the next one is highlighted while it can be claimed, and every
// reward that cannot be claimed now carries a lock.
void Sign::ShowDays(bool due) {
    for (int i = 0; i < kRewards; ++i) {
        const auto at = static_cast<size_t>(i);
        // With signNum 1 and a claim due, index 1 is highlighted and 2 and 3 are locked; while
        // waiting, nothing is highlighted and 1, 2 and 3 are locked.
        if (!Dues.empty()) SetShown(Dues[at], due && i == signNum);
        if (!Locks.empty()) SetShown(Locks[at], i > signNum || (i == signNum && !due));
    }
}

std::int64_t Sign::SecondsSinceLastSign() {
    const engine::LocalDateTime now = engine::WallClock::LocalNow();
    const std::int64_t span = now.CalendarSeconds() - lastSign.CalendarSeconds();
    if (span >= 0) return span;
    engine::Log::Once(engine::LogLevel::Warning, "store",
                      "the last sign-in is later than the clock (set back?); it is taken as now");
    lastSign = now;
    StoreLastSign();
    return 0;
}

std::string Sign::CountdownText(std::int64_t spanSeconds) {
    // The span's components, not totals; the seconds field runs 60..01, so a claim made this instant
    // reads 23:59:60, as the game has always shown it.
    const std::int64_t hours = spanSeconds % kDaySeconds / 3600;
    // Counting down from 23, 59 and 60 adds up to exactly one day. A span of 3661 seconds splits
    // into 1, 1 and 1 and reads 22:58:59. A longer span than a day would wrap round, so UpdateTime
    // tests for that first.
    const std::int64_t minutes = spanSeconds % 3600 / 60;
    const std::int64_t seconds = spanSeconds % 60;
    return TwoDigits(23 - hours) + ":" + TwoDigits(59 - minutes) + ":" + TwoDigits(60 - seconds);
}

engine::Routine Sign::UpdateTime() {
    for (;;) {
        // The span is measured afresh on each pass instead of being reduced by one, so late
        // wake-ups do not make the countdown drift.
        const std::int64_t span = SecondsSinceLastSign();
        if (span >= kDaySeconds) {
            SetShown(txtNextSginTime, false);
            btnSign->interactable = true;
            ShowDays(true);
            // The routine is about to end by itself; clearing the handle keeps StopCountdown from
            // trying to stop a finished routine.
            countdown = {};
            co_return;
        }
        txtNextSginTime->text = CountdownText(span);
        co_await engine::WaitSeconds{1};
    }
}

void Sign::StopCountdown() {
    if (countdown.valid()) StopCoroutine(countdown);
    countdown = {};
}

// ---------------------------------------------------------------------------------------------
// Buttons

void Sign::OnBtnSignClick() {
    ScreenButtons::Click();
    GetArardAndUplastSign();
}

void Sign::OnBtnCloseClick() {
    ScreenButtons::Click();
    StopCountdown();
    Hide();
}

// The reward is in the saved data before its message shows; the claim's time and count follow.
void Sign::GetArardAndUplastSign() {
    // The button is only pressable while a claim is due; a call from elsewhere is held to the same rule.
    if (signNum >= kRewards || !IsDue()) {
        engine::Log::Warning("store", "a sign-in claim came while none was due; nothing granted");
        return;
    }
    // The count before the increment picks the reward: the first claim reads entry 0, one ticket
    // and no coins, so AddCoins is skipped.
    const Reward& reward = kSchedule[static_cast<size_t>(signNum)];
    PlayerManager& player = PlayerManager::Get();
    player.AddTickets(reward.tickets);
    if (reward.coins > 0) player.AddCoins(reward.coins);
    ScreenButtons::Say(reward.message);
    if (auto* cars = CarsView::Instance) {
        cars->UpdateCoin();
        cars->UpdateTickets();
    }

    lastSign = engine::WallClock::LocalNow();
    // Count and time have to change before ShowSign, which draws the new mark and decides from
    // them whether the button is enabled.
    ++signNum;
    PrefsStore::SetInt(SIGNNUM, signNum);
    StoreLastSign();

    ShowSign();
    // ShowSign starts a new countdown if rewards remain; it is ended here because the panel closes
    // with the claim.
    StopCountdown();
    Hide();
}

void Sign::StoreLastSign() {
    PrefsStore::SetInt(Year, lastSign.year);
    PrefsStore::SetInt(Month, lastSign.month);
    PrefsStore::SetInt(Day, lastSign.day);
    PrefsStore::SetInt(Hour, lastSign.hour);
    PrefsStore::SetInt(Minute, lastSign.minute);
    PrefsStore::SetInt(Second, lastSign.second);
}
