// cardrive-promo-pictures DIR: writes the promotion pictures of the default configuration folder
// (content/promo/pictures) from the maker's game pictures the garage draws: a 40x40 button icon per
// sibling game (PNG) and each game's banner as a full-screen picture (PNG, and JPEG for the third).
// The pictures are drawn at the display's 800-pixel reference size; the game scales them itself.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/garage/GaragePictures.h"
#include "engine/core/Engine.h"
#include "engine/core/Picture.h"
#include "engine/core/Resources.h"
#include "engine/render/Window.h"

namespace {

// An area-averaged shrink (each target pixel the mean of the source pixels it covers).
std::vector<std::uint8_t> Shrink(const engine::Picture& p, int w, int h) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * p.width / w, x1 = std::max(x0 + 1, (x + 1) * p.width / w);
            const int y0 = y * p.height / h, y1 = std::max(y0 + 1, (y + 1) * p.height / h);
            for (int c = 0; c < 4; ++c) {
                long sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += p.rgba[(static_cast<std::size_t>(sy) * p.width + sx) * 4 + c];
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>(sum / ((x1 - x0) * (y1 - y0)));
            }
        }
    return out;
}

// The row's icons in reference units: 64 window pixels at 1280 wide, small enough for the strip
// below the garage's and the shop's lowest buttons where the configuration puts the row.
constexpr int kIconSize = 40;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: cardrive-promo-pictures DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    engine::Engine world;  // resources live in an engine
    content::pictures::RegisterPictures();
    bool ok = true;
    for (int game = 0; game < content::pictures::kSiblingGames; ++game) {
        auto icon = engine::Resources::Load<engine::Picture>(content::pictures::GameIcon(game));
        auto banner = engine::Resources::Load<engine::Picture>(content::pictures::GameBanner(game));
        const std::string n = std::to_string(game);
        ok &= engine::Window::WritePng((dir / ("icon" + n + ".png")).string(), kIconSize, kIconSize,
                                       Shrink(*icon, kIconSize, kIconSize));
        // 400 x 156 reference units: half the reference screen's width, the banner's own shape.
        const auto wide = Shrink(*banner, 400, 156);
        ok &= game == 2 ? engine::Window::WriteJpeg((dir / ("banner" + n + ".jpg")).string(), 400, 156, wide)
                        : engine::Window::WritePng((dir / ("banner" + n + ".png")).string(), 400, 156, wide);
    }
    if (!ok) {
        std::fprintf(stderr, "cardrive-promo-pictures: a picture could not be written into %s\n", argv[1]);
        return 1;
    }
    std::printf("cardrive-promo-pictures: wrote the promotion pictures into %s\n", argv[1]);
    return 0;
}
