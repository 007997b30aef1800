#pragma once
// Keyboard and game-controller use of the race's panels (the pause screen's two pages, the results
// screen's three), for players without a touch screen. A behaviour of the race scene:
//
//   move the highlight   arrow keys, d-pad          to the next control that way (see Move)
//   press                Return, A button           the highlighted button; a dropdown steps on
//   back                 Escape, B button           the page's back button
//
// Contract:
// - The keys act on the first page of `pages` whose root is shown (list them topmost first); with
//   none shown they do nothing and the highlight is hidden. Pages come and go with the screens'
//   own handlers; the navigator only presses their buttons, so a key does exactly what a tap does.
// - When a page comes up its `first` control is chosen, and the keys wait for the next frame, so
//   the key that brought the page up does not act on it too. A press on a control that is hidden or not
//   interactable does nothing.
// - Works while time stands still: it reads only the frame's key edges.
// - `Instance` is the live navigator of the loaded race scene, or null.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

class PanelNavigator : public engine::Behaviour {
public:
    static inline PanelNavigator* Instance = nullptr;

    struct Page {
        engine::GameObject* root = nullptr;   // the page; shown when active in the hierarchy
        engine::Selectable* first = nullptr;  // chosen when the page comes up
        engine::Button* back = nullptr;       // pressed by Escape / B; null: back does nothing
    };
    std::vector<Page> pages;                      // set in the scene, topmost first
    engine::Image* imgHighlight = nullptr;        // the frame round the chosen control; set in the scene
    static constexpr float kHighlightMargin = 8;  // canvas units the frame stands out round a control
    static constexpr float kRowTolerance = 12;    // canvas units of height within which controls share a row

    // The page the keys act on now, or null; the chosen control on it, or null.
    const Page* CurrentPage() const;
    engine::Selectable* Selected() const { return selected; }

    // What the keys do, also for tests: dx, dy in -1..1 (dy +1 is up the screen).
    void Move(int dx, int dy);
    void Press();
    void Back();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Follow();
    std::vector<engine::Selectable*> Controls() const;
    void PlaceHighlight();

    const Page* shownPage = nullptr;
    engine::Selectable* selected = nullptr;
};
