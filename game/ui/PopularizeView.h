#pragma once
// The pop-up that advertises one of the maker's other games when the player moves on to map select:
// the first three requests of a process show it, later ones only count.
//
// `icons` and `xcs` are sprite paths, one pair per promoted game in the order of the store-page table;
// they must have the same length (checked in Awake). Every widget must be wired.

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/PanelBase.h"

class PopularizeView : public PanelBase<PopularizeView> {
public:
    static constexpr int kShownRequests = 3;  // requests per process that show the pop-up

    engine::Button* btnClose = nullptr;
    engine::Button* btnGame3 = nullptr;  // opens the shown game's store page
    engine::Image* TGIcon = nullptr;     // the promoted game's icon
    engine::Image* TGXc = nullptr;       // its banner
    std::vector<std::string> icons;
    std::vector<std::string> xcs;
    int index = 0;  // the game shown last

    // The store page of the promoted game at `index`, or empty past the table.
    static std::string StorePage(int index);

    void Awake() override;

    void ShowPanel();
    void OpenDownLoad();
    void HidePanel();
};
