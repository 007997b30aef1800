#pragma once
// The daily sign-in: four rewards, one per claim, each claim at least 24 hours after the one before.
// The panel marks the rewards collected, offers the claim button while rewards remain and, while the
// next claim is not due, counts down to it once a second. After the fourth claim it offers nothing.
//
// Time is the local date and time of engine::WallClock (a test sets the clock and the zone). The
// claim count and the last claim's six date parts are in the saved data under the keys below; the
// defaults form 2017-12-02 10:30:05, so a fresh install may claim at once. "Due" means a whole day
// (24 hours of wall-clock span, not a calendar day) since the last claim.
//
// A clock set back: a stored claim time in the future is taken as now and stored as now, with one
// log line. The player gets nothing for it and waits at most 24 hours from that moment; without the
// rewrite the lock would slide along with a clock that stays behind.
//
// Init runs once, from Awake (every field below marked "scene" must be wired by then); ShowSign
// opens the panel. The behaviour sits beside the panel, not on it, so hiding the panel ends the
// countdown through Close and claim, never by surprise.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PanelBase.h"

class Sign : public PanelBase<Sign> {
public:
    static constexpr int kRewards = 4;
    static constexpr std::int64_t kDaySeconds = 24 * 60 * 60;

    // One reward of the schedule, by the claim count before the claim.
    struct Reward {
        int tickets;
        int coins;
        const char* message;
    };
    static constexpr std::array<Reward, kRewards> kSchedule{{
        {1, 0, "Get 1 Ticket"},
        {1, 2000, "Get 1 Ticket And 2000 Coins"},
        {1, 5000, "Get 1 Ticket And 5000 Coins"},
        {2, 7000, "Get 2 Ticket And 7000 Coins"},
    }};

    // Saved-data keys (integers).
    std::string SIGNNUM = "SIGNNUM";
    std::string Year = "Year_STR";
    std::string Month = "Month_STR";
    std::string Day = "Day_STR";
    std::string Hour = "Hour_STR";
    std::string Minute = "Minute_STR";
    std::string Second = "Second_STR";
    static constexpr engine::LocalDateTime kNeverSigned{2017, 12, 2, 10, 30, 5};

    int signNum = 0;                                // claims made, 0..4
    engine::LocalDateTime lastSign = kNeverSigned;  // local date and time of the last claim

    // Scene.
    engine::Button* btnSign = nullptr;  // claim
    engine::Button* btnClose = nullptr;
    engine::Text* txtNextSginTime = nullptr;  // the countdown, "HH:MM:SS"
    std::vector<engine::Image*> Geteds;       // one mark per reward, shown once it is collected
    // Optional, one per reward when set: the highlight of the reward that can be claimed now, and
    // the lock over each reward not yet available.
    std::vector<engine::Image*> Dues;
    std::vector<engine::Image*> Locks;

    void Awake() override;

    void Init();
    void ShowSign();
    void OnBtnSignClick();
    void OnBtnCloseClick();
    void GetArardAndUplastSign();

    // The wall-clock span since the last claim, in seconds (never negative: see the contract above).
    std::int64_t SecondsSinceLastSign();
    bool IsDue() { return SecondsSinceLastSign() >= kDaySeconds; }
    // The countdown label's text for a span since the last claim of under a day.
    static std::string CountdownText(std::int64_t spanSeconds);

private:
    engine::Routine UpdateTime();
    void StopCountdown();
    void ShowDays(bool due);
    void StoreLastSign();

    engine::RoutineHandle countdown{};
};
