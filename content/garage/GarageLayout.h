#pragma once
// The garage scene's layout constants in one place: the showroom in world metres, the widgets in
// canvas units of the 1280x720 reference canvas (origin bottom-left, y up).

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace content::garage {

// ---- The showroom (metres) ----------------------------------------------------------------------
// The stand turns at the origin; the camera looks straight ahead from the left of it, so the car
// sits right of the screen's centre, clear of the stats page on the left.
constexpr engine::Vector3 kCameraPosition{-1.3f, 2.3f, -7.0f};
constexpr float kCameraPitch = 8.6f;         // degrees down
constexpr float kCameraFov = 60;             // vertical degrees
constexpr float kStandRadius = 2.9f;         // the display stand's disc
constexpr float kStandHeight = 0.3f;         // its top, where the car stands
constexpr float kTurnDegreesPerSecond = 20;  // the display's slow turn
constexpr float kBackWallZ = 14;             // metres behind the stand
constexpr engine::Color kSky = engine::Color::FromBytes(18, 16, 36);
constexpr engine::Color kFloor = engine::Color::FromBytes(34, 36, 48);
constexpr engine::Color kFloorSpot = engine::Color::FromBytes(52, 56, 74);
constexpr engine::Color kWall = engine::Color::FromBytes(36, 32, 70);
constexpr engine::Color kNeon = engine::Color::FromBytes(120, 210, 255);
constexpr engine::Color kStand = engine::Color::FromBytes(70, 74, 90);

// ---- Canvas (canvas units) ----------------------------------------------------------------------
constexpr engine::Vector2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kTopLeft{0, 1}, kTopRight{1, 1};
constexpr engine::Vector2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 0}, kLeft{0, 0.5f},
    kRight{1, 0.5f};

// Where the car shows on the canvas (for the arrows, the title and the lock badge under it).
constexpr float kCarX = 760;
constexpr float kCarArrowGap = 270;  // arrows this far left and right of the car
constexpr float kTopBarHeight = 72;

// The garage's stats and paint pages: one rectangle on the left.
constexpr engine::Vector2 kPagePosition{232, 392};  // centre, from the bottom-left
constexpr engine::Vector2 kPageSize{424, 400};
constexpr float kStatRowHeight = 78;
constexpr float kStatBarWidth = 200;

// The shortcut column on the right.
constexpr float kShortcutX = -100;  // from the right edge
constexpr float kShortcutTop = -124;
constexpr float kShortcutStep = 62;
constexpr engine::Vector2 kShortcutSize{168, 54};

// Map and mode cards.
constexpr engine::Vector2 kMapCardSize{368, 207};
constexpr float kMapCardStep = 400;
constexpr engine::Vector2 kModeCardSize{264, 330};
constexpr float kModeCardStep = 290;
constexpr float kFrame = 10;  // how far a highlight frame shows around its card

// Colours beyond the shared palette.
constexpr engine::Color kBar = engine::Color(0, 0, 0, 0.45f);
constexpr engine::Color kBarNext = engine::Color(1.0f, 0.85f, 0.45f, 0.45f);
constexpr engine::Color kDim = engine::Color(0.02f, 0.02f, 0.05f, 0.62f);
constexpr engine::Color kSoft = engine::Color(0.75f, 0.78f, 0.86f, 1);
constexpr engine::Color kCard = engine::Color(0.14f, 0.16f, 0.24f, 0.96f);
constexpr engine::Color kWindow = engine::Color(0.07f, 0.08f, 0.12f, 1);     // pop-up windows
constexpr engine::Color kScreenBack = engine::Color::FromBytes(14, 16, 28);  // map select's page
constexpr engine::Color kTopBar = engine::Color(0.04f, 0.05f, 0.09f, 0.72f);

}  // namespace content::garage
