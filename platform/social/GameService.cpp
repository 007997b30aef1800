/*
 * Keeps a local player's sign-in, scores and achievement progress, answers requests a frame or
 * more later, and draws the sign-in, leaderboard and achievements panels. Each request changes the
 * members at once, writes the whole state through Save, and then puts its callback in a queue that
 * Update drains. Sign-in takes a longer path: callbacks gather in one waiting list until a
 * setting, a button press or the loss of the dialog decides the answer for them all. The panels
 * share one weak pointer to the open canvas, so opening one closes the one before. Awake loads the
 * file, so the settings must be filled in before it runs.
 */
#include "platform/social/GameService.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/DurableFile.h"
#include "platform/Widgets.h"
#include "platform/purchase/Json.h"

namespace fs = std::filesystem;

namespace platform {

GameService* GameService::Instance = nullptr;
static engine::StaticReset resetGameService([] { GameService::Instance = nullptr; });

namespace {

constexpr const char* kTag = "social";
constexpr const char* kFile = "service.json";
constexpr std::size_t kKeptScores = 100;  // per leaderboard; the screen shows the best ten

using engine::Color;
using engine::GameObject;
using namespace widgets;

// Prints whole values without decimals for the trace line: 100.0 gives "100", while 12.5 fails the
// round trip through long long and gives "12.500000".
std::string Figure(double value) {
    const auto whole = static_cast<long long>(value);
    return static_cast<double>(whole) == value ? std::to_string(whole) : std::to_string(value);
}

}  // namespace

GameService::GameService() = default;
GameService::~GameService() = default;

void GameService::Awake() {
    // The first service to wake takes the pointer. A later one still loads its own state but is
    // not reached through Instance, and OnDestroy clears the pointer only for the service that
    // holds it.
    if (!Instance) Instance = this;
    Load();
}

void GameService::OnDestroy() {
    // The open panel's buttons capture this object, and its canvas belongs to a scene rather than
    // to the service, so the panel is closed along with it.
    CloseScreens();
    if (Instance == this) Instance = nullptr;
}

// Silent until SetDebugLog(true). Warnings and errors go straight to the log and do not depend on
// this switch.
void GameService::Trace(const std::string& line) const {
    if (debugLog) engine::Log::Info(kTag, line);
}

void GameService::Initialize(const ClientConfiguration& configuration) {
    // Authenticate checks this flag and answers false until it is set.
    ready = true;
    Trace(std::string("initialised (saved games ") + (configuration.enableSavedGames ? "on" : "off") + ")");
}

void GameService::Activate() {
    activated = true;
    Trace("activated as the social platform");
}

// ---- Later delivery ------------------------------------------------------------------------------

void GameService::Later(std::function<void()> work) {
    // The stamp is the frame of the request, which Update compares with its own frame to hold the
    // work back.
    queue.push_back({engine::Time::frameCount(), std::move(work)});
}

void GameService::Update() {
    // A sign-in dialog that went with its scene unanswered is a refusal: its requests are dropped,
    // and the next request asks again instead of waiting on a dialog nobody can see.
    if (askingSignIn && !screen.get()) {
        // Cleared before answering, because a callback may call Authenticate again and open a new
        // dialog, which sets the flag anew. Clearing it afterwards would hide that dialog from
        // this check.
        askingSignIn = false;
        engine::Log::Info(kTag, "the sign-in dialog closed unanswered: its requests are dropped");
        AnswerSignIn(false);
    }
    // Only work queued on an earlier frame runs; work queued while delivering waits for the next.
    const int now = engine::Time::frameCount();
    // Work is appended in call order, so the oldest stamp is at the front and the loop can stop at
    // the first entry that is too young. Work queued in frame 10 is skipped by an Update in frame
    // 10 and runs in frame 11; if it queues more, that is stamped 11 and waits for frame 12.
    while (!queue.empty() && queue.front().frame < now) {
        // Taken out of the queue before it runs, since the work may itself call Later and change
        // the queue.
        std::function<void()> work = std::move(queue.front().work);
        queue.pop_front();
        work();
    }
}

// ---- Sign-in -------------------------------------------------------------------------------------

void GameService::Authenticate(std::function<void(bool)> callback) {
    if (!ready) {
        engine::Log::Warning(kTag, "sign-in before the service was initialised: refused");
        Later([callback] {
            if (callback) callback(false);
        });
        return;
    }
    if (signedIn) {
        Later([callback] {
            if (callback) callback(true);
        });
        return;
    }
    // An empty callback is stored too, because the list's size is what shows that a sign-in is
    // under way. AnswerSignIn skips the empty ones.
    waitingSignIn.push_back(std::move(callback));
    // Only the first waiter starts a sign-in. Two calls in one frame open one dialog, and both
    // callbacks hear its answer.
    if (waitingSignIn.size() > 1) return;  // the dialog (or the answer) is already on its way
    switch (settings.answer) {
        case SignInAnswer::Accept:
            Later([this] { AnswerSignIn(true); });
            break;
        case SignInAnswer::Refuse:
            Later([this] { AnswerSignIn(false); });
            break;
        case SignInAnswer::Ask: {
            GameObject* panel = OpenPanel(kSignInDialog, "Game Services", 640, 320);
            if (!panel) {
                // Without a panel there is no button to press, so a refusal is queued. Otherwise
                // the list would never empty, and each later request would return early behind it.
                Later([this] { AnswerSignIn(false); });
                break;
            }
            Label(*panel, "txtSocialQuestion", {0, 40}, {580, 100},
                  "Sign in to keep your scores and achievements?", 28, true, kInk,
                  engine::TextAnchor::MiddleCenter);
            askingSignIn = true;
            Press(*panel, kSignInButton, {-115, -95}, "SIGN IN", kGreen)->onClick.AddListener([this] {
                // The flag must drop before the screen closes. If it stayed set, the next Update
                // would find no dialog, take that for a refusal and answer the waiters false
                // before the queued acceptance ran.
                askingSignIn = false;
                CloseScreens();
                Later([this] { AnswerSignIn(true); });
            });
            Press(*panel, kCancelButton, {115, -95}, "CANCEL", kGrey)->onClick.AddListener([this] {
                askingSignIn = false;
                CloseScreens();
                Later([this] { AnswerSignIn(false); });
            });
            break;
        }
    }
}

// Settles every waiting sign-in with one answer. An acceptance is saved before the callbacks run,
// and holds in memory even when that write fails.
void GameService::AnswerSignIn(bool accept) {
    if (accept) {
        signedIn = true;
        Save();
    }
    Trace(accept ? "signed in as " + settings.playerName : "sign-in refused");
    std::vector<std::function<void(bool)>> callbacks;
    // The callbacks are moved to a local list first, so one that calls Authenticate after a
    // refusal finds the list empty and starts a fresh sign-in instead of growing the list being
    // walked.
    callbacks.swap(waitingSignIn);
    for (auto& callback : callbacks)
        if (callback) callback(accept);
}

// Scores and progress stay. Only the flag changes, and it is saved so that the next load starts
// signed out.
void GameService::SignOut() {
    signedIn = false;
    Save();
}

// ---- Scores and achievements ---------------------------------------------------------------------

void GameService::ReportScore(std::int64_t score, const std::string& leaderboardId,
                              std::function<void(bool)> callback) {
    // The callback gets a single false for signed out, a simulated outage or another leaderboard;
    // nothing is stored in those cases.
    bool ok = signedIn && !settings.postsFail && leaderboardId == settings.leaderboardId;
    if (ok) {
        auto board =
            std::find_if(boards.begin(), boards.end(), [&](const Board& b) { return b.id == leaderboardId; });
        if (board == boards.end()) board = boards.insert(boards.end(), Board{leaderboardId, {}});
        board->scores.push_back({score, settings.playerName});
        // The new score is appended and then sorted stably, so among equal scores the earlier one
        // ranks higher. With 100 kept, a new score equal to the lowest lands at place 101 and is
        // cut.
        std::stable_sort(board->scores.begin(), board->scores.end(),
                         [](const Score& a, const Score& b) { return a.value > b.value; });
        if (board->scores.size() > kKeptScores) board->scores.resize(kKeptScores);
        // A failed write turns the answer to false, yet the score stays on the board in memory and
        // goes out with the next successful save.
        ok = Save();
    }
    Trace("score " + std::to_string(score) + " to " + leaderboardId + (ok ? ": posted" : ": not posted"));
    Later([callback, ok] {
        if (callback) callback(ok);
    });
}

void GameService::ReportProgress(const std::string& achievementId, double value,
                                 std::function<void(bool)> callback) {
    // Recorded before any check, so reports() also lists those refused for a missing sign-in or an
    // unknown id.
    reported.push_back({achievementId, value});
    bool ok = signedIn && Find(achievementId);
    if (ok) {
        auto it = std::find_if(progress.begin(), progress.end(),
                               [&](const auto& p) { return p.first == achievementId; });
        if (it == progress.end())
            progress.emplace_back(achievementId, value);
        else
            it->second = std::max(it->second, value);
        ok = Save();
    } else if (!Find(achievementId)) {
        engine::Log::Warning(kTag,
                             "progress for an unknown achievement \"" + achievementId + "\" is ignored");
    }
    Trace("achievement " + achievementId + " progress " + Figure(value) + (ok ? ": kept" : ": not kept"));
    Later([callback, ok] {
        if (callback) callback(ok);
    });
}

std::vector<GameService::Score> GameService::Scores(const std::string& leaderboardId) const {
    for (const Board& board : boards)
        if (board.id == leaderboardId) return board.scores;
    return {};
}

double GameService::Progress(const std::string& achievementId) const {
    for (const auto& [id, value] : progress)
        if (id == achievementId) return value;
    return 0;
}

// The pointer leads into settings.achievements and holds only until that vector changes. Null
// means the id is not declared there.
const ServiceAchievement* GameService::Find(const std::string& id) const {
    for (const ServiceAchievement& a : settings.achievements)
        if (a.id == id) return &a;
    return nullptr;
}

// ---- Screens -------------------------------------------------------------------------------------

GameObject* GameService::OpenPanel(const char* name, const std::string& title, float width, float height) {
    CloseScreens();
    GameObject* canvas = nullptr;
    GameObject* panel = ModalPanel(name, kSortOrder, title, width, height, &canvas);
    // The panel is returned for adding widgets, but the canvas is what is remembered, since
    // destroying it takes the whole screen away. It stays null if ModalPanel supplies none.
    screen = canvas;
    screenName = name;
    return panel;
}

// Does nothing to a canvas that has already gone with its scene. Called while the sign-in dialog
// is unanswered, it leaves askingSignIn set, so the next Update counts that as a refusal.
void GameService::CloseScreens() {
    if (GameObject* canvas = screen.get()) engine::Destroy(canvas);
    screen = nullptr;
    screenName.clear();
}

std::string GameService::openScreen() const {
    // The name can outlast a canvas that went with its scene, so the weak pointer decides whether
    // it still counts.
    return screen.get() ? screenName : std::string();
}

void GameService::ShowLeaderboardUI() {
    if (!signedIn) {
        engine::Log::Warning(kTag, "the leaderboard screen needs a signed-in player");
        return;
    }
    const float width = 760, height = 600;
    GameObject* panel = OpenPanel(kLeaderboardScreen, "LEADERBOARD", width, height);
    if (!panel) return;
    Label(*panel, "txtSocialBoard", {0, height / 2 - 84}, {width - 80, 40}, settings.leaderboardTitle, 26,
          true, kMuted, engine::TextAnchor::MiddleCenter);
    const std::vector<Score> scores = Scores(settings.leaderboardId);
    // Rows step down from here: at height 600 the first is at 166 and the tenth at 166 - 9 * 36 =
    // -158, above the close button at -250.
    const float top = height / 2 - 134;
    const float rowHeight = 36;
    if (scores.empty())
        Label(*panel, "txtSocialEmpty", {0, top - 60}, {width - 80, 40}, "No scores yet. Finish a race!", 26,
              false, kMuted, engine::TextAnchor::MiddleCenter);
    // Scores come sorted from the board, so the first ten are the best ten.
    for (std::size_t i = 0; i < scores.size() && i < 10; ++i) {
        const float y = top - rowHeight * static_cast<float>(i);
        const std::string row = "Row" + std::to_string(i + 1);
        if (i % 2 == 0) Box(*panel, row, {0, y}, {width - 80, rowHeight}, Color(0.90f, 0.91f, 0.94f, 1));
        Label(*panel, "txtSocialRank" + std::to_string(i + 1), {-270, y}, {80, rowHeight},
              std::to_string(i + 1) + ".", 24, true, i == 0 ? kGold : kInk);
        Label(*panel, "txtSocialName" + std::to_string(i + 1), {-100, y}, {260, rowHeight}, scores[i].player,
              24, false, kInk);
        Label(*panel, "txtSocialScore" + std::to_string(i + 1), {200, y}, {200, rowHeight},
              std::to_string(scores[i].value), 24, true, kInk, engine::TextAnchor::MiddleRight);
    }
    Press(*panel, kCloseButton, {0, -height / 2 + 50}, "CLOSE", kGrey)->onClick.AddListener([this] {
        CloseScreens();
    });
}

void GameService::ShowAchievementsUI() {
    if (!signedIn) {
        engine::Log::Warning(kTag, "the achievements screen needs a signed-in player");
        return;
    }
    const float width = 760, height = 620;
    GameObject* panel = OpenPanel(kAchievementsScreen, "ACHIEVEMENTS", width, height);
    if (!panel) return;
    const float top = height / 2 - 110;
    const float rowHeight = 84;
    // At height 620 the fifth row sits at 200 - 4 * 84 = -136. A sixth would be at -220, close
    // against the button at -260.
    for (std::size_t i = 0; i < settings.achievements.size() && i < 5; ++i) {
        const ServiceAchievement& a = settings.achievements[i];
        const bool unlocked = Unlocked(a.id);
        const float y = top - rowHeight * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        Box(*panel, "Achievement" + n, {0, y}, {width - 60, rowHeight - 10},
            unlocked ? Color(1.0f, 0.96f, 0.84f, 1) : Color(0.90f, 0.91f, 0.94f, 1));
        Box(*panel, "imgSocialBadge" + n, {-320, y}, {56, 56}, unlocked ? kGold : kLocked);
        Label(*panel, "txtSocialBadge" + n, {-320, y}, {56, 56}, unlocked ? "*" : "?", 30, true, kWhite,
              engine::TextAnchor::MiddleCenter);
        Label(*panel, "txtSocialAchievement" + n, {-60, y + 14}, {420, 34}, a.title, 26, true,
              unlocked ? kInk : kMuted);
        Label(*panel, "txtSocialAbout" + n, {-60, y - 16}, {420, 30}, a.description, 20, false, kMuted);
        Label(*panel, "txtSocialState" + n, {240, y}, {180, 40}, unlocked ? "UNLOCKED" : "LOCKED", 22, true,
              unlocked ? kGreen : kMuted, engine::TextAnchor::MiddleRight);
    }
    Press(*panel, kCloseButton, {0, -height / 2 + 50}, "CLOSE", kGrey)->onClick.AddListener([this] {
        CloseScreens();
    });
}

// ---- The file ------------------------------------------------------------------------------------

void GameService::Load() {
    if (settings.folder.empty()) return;
    const fs::path file = settings.folder / kFile;
    std::error_code ec;
    // No file yet is the normal first run: the members keep their empty defaults and nothing is
    // logged.
    if (!fs::exists(file, ec)) return;
    bool readOk = false;
    const std::string text = ReadAll(file, readOk);
    try {
        if (!readOk) throw std::runtime_error("unreadable");
        const nlohmann::json doc = nlohmann::json::parse(text);
        // A missing key or a wrong type throws here and below, so it ends in the same handler as
        // broken JSON. Values are collected in locals meanwhile.
        bool inSignedIn = doc.at("signedIn").get<bool>();
        std::vector<Board> inBoards;
        for (const auto& [id, list] : doc.at("scores").items()) {
            Board board{id, {}};
            for (const auto& s : list)
                board.scores.push_back(
                    {s.at("score").get<std::int64_t>(), s.at("player").get<std::string>()});
            std::stable_sort(board.scores.begin(), board.scores.end(),
                             [](const Score& a, const Score& b) { return a.value > b.value; });
            inBoards.push_back(std::move(board));
        }
        std::vector<std::pair<std::string, double>> inProgress;
        for (const auto& [id, value] : doc.at("achievements").items())
            inProgress.emplace_back(id, value.get<double>());
        // Members are assigned only after the whole document has been read, so a fault in the last
        // entry cannot leave half of the file loaded.
        signedIn = inSignedIn;
        boards = std::move(inBoards);
        progress = std::move(inProgress);
    } catch (const std::exception& e) {
        engine::Log::Error(
            kTag, std::string(kFile) + " cannot be read (" + e.what() + "): the service starts empty");
        KeepAside(file, kTag);
    }
}

// Rewrites the complete state on each call. True means written, or that there is no folder and
// memory is all that is asked for.
bool GameService::Save() {
    if (settings.folder.empty()) return true;
    nlohmann::json doc;
    doc["signedIn"] = signedIn;
    // Set as an empty object even with no boards, because Load requires the key; the same goes for
    // the achievements below.
    doc["scores"] = nlohmann::json::object();
    for (const Board& board : boards) {
        nlohmann::json list = nlohmann::json::array();
        for (const Score& s : board.scores) list.push_back({{"score", s.value}, {"player", s.player}});
        doc["scores"][board.id] = list;
    }
    doc["achievements"] = nlohmann::json::object();
    for (const auto& [id, value] : progress) doc["achievements"][id] = value;
    std::error_code ec;
    // An error here is not checked on its own: without the folder the write below fails and is
    // reported there.
    fs::create_directories(settings.folder, ec);
    if (!WriteDurably(settings.folder / kFile, Dump(doc), 0600)) {
        engine::Log::Error(kTag,
                           "cannot write " + (settings.folder / kFile).string() + ": kept in memory only");
        return false;
    }
    return true;
}

}  // namespace platform
