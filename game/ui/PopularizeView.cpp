/*
 * Picks a random promoted game, shows its two pictures and opens its store page on request. The
 * chosen index ties the steps together: ShowPanel draws it, both pictures are taken from it, and
 * OpenDownLoad looks up the page with it. The request count lives in GameMgr, not in the panel.
 */
#include "game/ui/PopularizeView.h"

#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameMgr.h"
#include "game/services/GameManager.h"
#include "game/ui/ScreenButtons.h"

std::string PopularizeView::StorePage(int index) {
    switch (index) {
        case 0:
            return ScreenButtons::kSiblingOne;
        case 1:
            return ScreenButtons::kSiblingTwo;
        case 2:
            return "com.korvane.siblingthree";
        default:
            return {};
    }
}

void PopularizeView::Awake() {
    PanelBase<PopularizeView>::Awake();
    constexpr const char* fix = "set it where the promotion pop-up is built";
    CD_WIRED(UIRoot, "PopularizeView", fix);
    CD_WIRED(btnClose, "PopularizeView", fix);
    CD_WIRED(btnGame3, "PopularizeView", fix);
    CD_WIRED(TGIcon, "PopularizeView", fix);
    CD_WIRED(TGXc, "PopularizeView", fix);
    // One index reads both lists, so a shorter one would be read past its end.
    CD_ASSERT(icons.size() == xcs.size(),
              "PopularizeView: icons and xcs need one entry each per promoted game (" +
                  std::to_string(icons.size()) + " and " + std::to_string(xcs.size()) + "); " + fix);

    RegisterBtn(btnClose, RegisterNull([this] {
                    ScreenButtons::Click();
                    HidePanel();
                }));
    RegisterBtn(btnGame3, RegisterNull([this] { OpenDownLoad(); }));
}

// Every request counts, shown or not: the first kShownRequests of a process show the pop-up.
void PopularizeView::ShowPanel() {
    int& requests = GameMgr::Get().tgcount;
    ++requests;
    // The third request still passes (3 > 3 is false); the fourth stops here.
    if (requests > kShownRequests) return;
    if (icons.empty()) {
        engine::Log::Once(engine::LogLevel::Warning, "ui", "the promotion pop-up has no games to show");
        return;
    }
    // With three icons the draw gives 0, 1 or 2, and it stays in the field for the download
    // button.
    index = engine::Random::Range(0, static_cast<int>(icons.size()));
    TGIcon->sprite = icons[static_cast<size_t>(index)];
    TGXc->sprite = xcs[static_cast<size_t>(index)];
    Show();
}

void PopularizeView::OpenDownLoad() {
    ScreenButtons::Click();
    const std::string page = StorePage(index);
    // An index past the table yields an empty page, and the click then opens nothing.
    if (!page.empty()) GameManager::OpenDownload(page);
}

void PopularizeView::HidePanel() {
    Hide();
}
