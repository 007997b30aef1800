#include "content/ui/PromoPictures.h"

#include "content/ui/PaintKit.h"
#include "content/ui/PictureCanvas.h"

namespace content::pictures {

namespace {

using engine::Color;
using ui::Paint;
using ui::PictureCanvas;
using ui::Rgba;
using ui::Vertical;

}  // namespace

std::shared_ptr<engine::Picture> PromoGameImg() {
    PictureCanvas c(120, 120);
    // The tile, its drop shadow and a soft top light.
    c.RoundRect(2, 5, 118, 120, 24, Rgba(0, 0, 0, 90));
    c.RoundRect(2, 2, 118, 117, 24, Vertical(2, Rgba(255, 176, 64), 117, Rgba(226, 84, 34)));
    c.RoundRect(8, 8, 112, 40, 16, Rgba(255, 255, 255, 40));
    // A game pad: body, two grips, a cross on the left and two buttons on the right.
    const Color pad = Rgba(255, 255, 255);
    c.RoundRect(22, 44, 98, 80, 18, pad);
    c.Circle(34, 78, 14, pad);
    c.Circle(86, 78, 14, pad);
    const Color mark = Rgba(226, 96, 40);
    c.RoundRect(31, 57, 49, 65, 2, mark);
    c.RoundRect(36, 52, 44, 70, 2, mark);
    c.Circle(78, 56, 5, mark);
    c.Circle(88, 66, 5, mark);
    return c.ToPicture("UI/promo_game");
}

std::shared_ptr<engine::Picture> PromoGameClose() {
    PictureCanvas c(90, 92);
    const float cx = 45, cy = 45;
    c.Circle(cx, cy + 2, 43, Rgba(0, 0, 0, 110));
    c.Circle(cx, cy, 42, Rgba(255, 255, 255));
    c.Circle(cx, cy, 36, Vertical(9, Rgba(240, 84, 72), 81, Rgba(180, 30, 36)));
    c.Line({cx - 15, cy - 15}, {cx + 15, cy + 15}, 9, Rgba(255, 255, 255));
    c.Line({cx + 15, cy - 15}, {cx - 15, cy + 15}, 9, Rgba(255, 255, 255));
    c.Ellipse(cx - 10, cy - 24, 14, 6, Rgba(255, 255, 255, 70));
    return c.ToPicture("UI/promo_close");
}

}  // namespace content::pictures
