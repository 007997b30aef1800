#pragma once
// The stand-in for the main advert network's SDK: interstitials created per unit identifier, the
// single rewarded-video object and a banner. Loads fill or fail by AdHost::settings after
// `loadDelaySeconds`; every event arrives on a later frame, on the main thread (AdHost.h).
//
// An interstitial is good for one show: once shown it is spent, and the game creates a new one to
// load the next. Its opening event follows the show (unless `reportOpened` is off), its closing
// event the close button. The rewarded video's closed event follows every close, however early;
// its rewarded event only a video watched to the end.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ads {

// The targeting of a load; the stand-in targets nobody.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

enum class AdSize { Banner };      // the standard banner, 320x50 on a phone
enum class AdPosition { Bottom };  // along the bottom edge of the screen

using AdEvent = std::function<void()>;

class InterstitialAd {
public:
    enum class Status { Empty, Loading, Loaded, Failed, Spent };

    explicit InterstitialAd(std::string unitId);
    ~InterstitialAd();

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows a loaded interstitial; does nothing otherwise.
    void Show();
    Status status() const;
    const std::string& unitId() const;

    // Events (subscribe: add a handler).
    void OnAdLoaded(AdEvent handler);
    void OnAdFailedToLoad(AdEvent handler);
    void OnAdOpening(AdEvent handler);
    void OnAdClosed(AdEvent handler);

private:
    struct Shared;
    std::shared_ptr<Shared> shared;  // what queued events reach; outlives the handle if need be
};

class RewardBasedVideoAd {
public:
    enum class Status { Empty, Loading, Loaded, Failed, Showing };

    // The network's single rewarded-video object.
    static RewardBasedVideoAd& Instance();

    void LoadAd(const AdRequest& request, const std::string& unitId);
    bool IsLoaded() const;
    void Show();
    Status status() const;

    void OnAdLoaded(AdEvent handler);
    void OnAdFailedToLoad(AdEvent handler);
    void OnAdOpening(AdEvent handler);
    void OnAdRewarded(AdEvent handler);
    void OnAdClosed(AdEvent handler);

private:
    RewardBasedVideoAd() = default;
    friend struct RewardedState;
};

class BannerView {
public:
    static constexpr const char* kBannerName = "AdBanner";

    BannerView(std::string unitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    bool IsLoaded() const;
    // On screen: loaded and not hidden.
    bool visible() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};

}  // namespace platform::ads
