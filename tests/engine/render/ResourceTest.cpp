// GPU resources: meshes upload once per version and free their buffers when nobody holds them;
// the window's size, full screen and screenshots; the matrix the renderer places objects with.

#include <SDL.h>
#include <png.h>
#include <sys/resource.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/render/Matrix4.h"
#include "engine/render/PictureFormat.h"
#include "engine/render/WindowShortcuts.h"
#include "tests/engine/render/RenderFixture.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Vector3;

class ResourceTest : public RenderFixture {
protected:
    // The base set-up must run first, since it makes the engine that the camera is created in. The
    // eye is at height 1 looking forward, so a box at {0, 1, 10} covers the centre pixel (160,
    // 120).
    void SetUp() override {
        RenderFixture::SetUp();
        AddCamera("Eye", {0, 1, 0}, Vector3::forward());
    }
};

TEST_F(ResourceTest, AMeshIsUploadedOncePerVersionAndFreedWithItsLastHolder) {
    // The count is static, not per renderer, so the test compares against its starting value
    // instead of zero.
    const int before = engine::RenderSystem::liveBufferCount();
    engine::MeshRenderer* box = AddBox("Box", {0, 1, 10}, {2, 2, 2}, "Unlit", Color::white());
    // The material is white, so the red seen at the centre can only come from the mesh's vertex
    // colours.
    box->mesh->colors.assign(box->mesh->vertices.size(), Color::red());
    EXPECT_TRUE(Near(Draw().At(160, 120), {255, 0, 0}, 0));
    // One mesh takes two buffers.
    EXPECT_EQ(engine::RenderSystem::liveBufferCount(), before + 2);
    EXPECT_EQ(render->cachedMeshCount(), 1);

    // Edited without a new version: the old upload keeps drawing. With one: the edit shows.
    box->mesh->colors.assign(box->mesh->vertices.size(), Color::blue());
    EXPECT_TRUE(Near(Draw().At(160, 120), {255, 0, 0}, 0));
    ++box->mesh->version;
    EXPECT_TRUE(Near(Draw().At(160, 120), {0, 0, 255}, 0));
    // The new version replaces the old upload: the total is still two buffers, not four.
    EXPECT_EQ(engine::RenderSystem::liveBufferCount(), before + 2);

    // Two renderers sharing one mesh share its buffers.
    AddBox("Twin", {3, 1, 10}, {2, 2, 2}, "Unlit", Color::white())->mesh = box->mesh;
    // Twin's own box mesh was swapped out before any frame drew it, so it never reached the cache.
    Draw();
    EXPECT_EQ(render->cachedMeshCount(), 1);
    EXPECT_EQ(engine::RenderSystem::liveBufferCount(), before + 2);

    // Both holders have to go: the mesh is shared, and either renderer alone would keep its
    // buffers alive.
    for (const auto& object : engine->objects()) {
        if (object->name == "Box" || object->name == "Twin") engine::Destroy(object.get());
    }
    Draw();  // the objects go at the end of this frame
    Draw();  // and the next frame frees what they held
    EXPECT_EQ(render->cachedMeshCount(), 0);
    EXPECT_EQ(engine::RenderSystem::liveBufferCount(), before);
}

TEST_F(ResourceTest, AMeshWithIndicesPastItsVerticesIsSkippedWithOneLogLine) {
    engine::MeshRenderer* box = AddBox("Broken", {0, 1, 10}, {2, 2, 2}, "Unlit", Color::white());
    // Three indices are added so that the list still forms whole triangles; only the value 999 is
    // out of range.
    box->mesh->indices.push_back(999);
    box->mesh->indices.push_back(0);
    box->mesh->indices.push_back(1);
    Draw();
    // The second frame meets the same broken mesh again, which shows that the log line comes once
    // and not per frame.
    Draw();
    // Zero draw calls means the whole mesh is left out, its valid triangles included.
    EXPECT_EQ(render->lastFrame().drawCalls, 0);
    ASSERT_EQ(logCapture.lines.size(), 1u);
    EXPECT_EQ(logCapture.lines[0].tag, "render");
}

TEST_F(ResourceTest, TheScreenshotIsAPngOfTheWindowWithItsPixels) {
    AddBox("Box", {0, 1, 10}, {2, 2, 2}, "Unlit", Color::red());
    Picture p = Draw();
    // The process id in the name keeps test processes running side by side off each other's files.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("cardrive-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(window->SavePng(file.string()));

    png_image image{};
    // libpng's simplified reader needs a zeroed struct with the version filled in before the first
    // call.
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.string().c_str())) << image.message;
    EXPECT_EQ(static_cast<int>(image.width), kWidth);
    EXPECT_EQ(static_cast<int>(image.height), kHeight);
    // The format is chosen after the header is read and before the buffer is sized, because
    // PNG_IMAGE_SIZE depends on it: 320 x 240 x 4 = 307,200 bytes here.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, the layout Picture is given below.
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    Picture read{kWidth, kHeight, pixels};
    // PNG is lossless, so the tolerance is 0.
    EXPECT_TRUE(Near(read.At(160, 120), {255, 0, 0}, 0));
    EXPECT_TRUE(Near(read.At(5, 5), p.At(5, 5), 0));
    // Byte 3 is the alpha of the first pixel: the saved picture is opaque.
    EXPECT_EQ(pixels[3], 255);
    std::filesystem::remove(file);

    EXPECT_FALSE(window->SavePng("/nonexistent-folder/shot.png"));
    ASSERT_FALSE(logCapture.lines.empty());
    EXPECT_EQ(logCapture.lines.back().tag, "render");
}

// Decodes a JPEG file to RGB; an empty picture when libjpeg cannot read it.
Picture ReadJpeg(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    // A JPEG starts with ff d8 ff. Other bytes are turned away here because libjpeg's standard
    // error handler exits the process on a fatal error, which would end the whole test run.
    if (bytes.size() < 4 || bytes[0] != 0xff || bytes[1] != 0xd8 || bytes[2] != 0xff) return {};
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    // The decoder reads straight from `bytes`, which must stay alive until decompression is
    // finished.
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The output format has to be set between reading the header and starting decompression. Four
    // bytes a pixel matches Picture's layout.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    Picture p{static_cast<int>(info.output_width), static_cast<int>(info.output_height), {}};
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    // jpeg_read_scanlines advances output_scanline, so the loop ends by itself and each row's
    // address follows from it: at width 320, row 2 starts at byte 2 x 320 x 4 = 2,560.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            p.rgba.data() + static_cast<size_t>(info.output_scanline) * static_cast<size_t>(p.width) * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return p;
}

TEST_F(ResourceTest, AJpegScreenshotHoldsTheWindowsPictureAndTheExtensionPicksTheFormat) {
    AddBox("Box", {0, 1, 10}, {2, 2, 2}, "Unlit", Color::red());
    Picture p = Draw();
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("cardrive-shot-" + std::to_string(::getpid()));

    // Lossy, so near the drawn colours, away from the box's edges.
    const std::filesystem::path jpeg = base.string() + ".JPG";
    // The extension is in capitals on purpose: the choice of format must ignore case.
    ASSERT_TRUE(window->SavePicture(jpeg.string()));
    Picture read = ReadJpeg(jpeg);
    // ReadJpeg returns width 0 for a file that is no JPEG, so this stops the test before any pixel
    // is looked up.
    ASSERT_EQ(read.width, kWidth) << "not a JPEG of the window";
    EXPECT_EQ(read.height, kHeight);
    EXPECT_TRUE(Near(read.At(160, 120), {255, 0, 0}, 6));
    EXPECT_TRUE(Near(read.At(5, 5), p.At(5, 5), 6));
    std::filesystem::remove(jpeg);

    const std::filesystem::path png = base.string() + ".png";
    ASSERT_TRUE(window->SavePicture(png.string()));
    std::ifstream in(png, std::ios::binary);
    char magic[8] = {};
    in.read(magic, sizeof magic);
    // The length is given explicitly so that exactly the eight signature bytes are compared.
    EXPECT_EQ(std::string(magic, sizeof magic), std::string("\x89PNG\r\n\x1a\n", 8));
    in.close();
    std::filesystem::remove(png);

    // A name in no format it writes, or a folder that is not there: refused, with a line, no file.
    const size_t before = logCapture.lines.size();
    EXPECT_FALSE(window->SavePicture(base.string() + ".bmp"));
    EXPECT_FALSE(std::filesystem::exists(base.string() + ".bmp"));
    EXPECT_FALSE(window->SavePicture("/nonexistent-folder/shot.jpg"));
    // Two refusals, one line each.
    ASSERT_EQ(logCapture.lines.size(), before + 2);
    EXPECT_EQ(logCapture.lines.back().tag, "render");
    EXPECT_NE(logCapture.lines.back().message.find("/nonexistent-folder/shot.jpg"), std::string::npos);
}

// Lowers the process's file size limit for its lifetime, so writes past `bytes` fail with EFBIG (and
// no SIGXFSZ ends the test), the way a full disk fails a write part way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // The old limit is saved first. Only the soft limit is lowered, so the destructor may
        // raise it again without special rights.
        getrlimit(RLIMIT_FSIZE, &saved);
        // The signal is ignored before the limit drops; its default action would kill the process
        // instead of letting the write return an error.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved;
        lowered.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    void (*previousHandler)(int) = SIG_DFL;
};

TEST(JpegWriteTest, APictureThatCannotBeWrittenInFullLeavesNoFileAndOneLine) {
    // Noise compresses badly: the encoder's output passes through many buffers before it is done.
    constexpr int kSide = 256;
    std::vector<std::uint8_t> noise(static_cast<size_t>(kSide) * kSide * 4);
    // A fixed seed gives the same noise, and so the same file size, on each run. The top byte is
    // used because the low bits of such a generator repeat after short cycles.
    std::uint32_t state = 12345;
    for (std::uint8_t& byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("cardrive-noise-" + std::to_string(::getpid()) + ".jpg");
    testsupport::LogCapture log;
    // The unlimited write shows that the picture itself is fine and gives the full size to compare
    // with the limit.
    ASSERT_TRUE(engine::Window::WriteJpeg(file.string(), kSide, kSide, noise));
    const auto fullSize = std::filesystem::file_size(file);
    EXPECT_EQ(ReadJpeg(file).width, kSide);
    constexpr rlim_t kLimit = 16 * 1024;
    // The file must be over 32,768 bytes, twice the limit, so that the second write fails in the
    // middle and not at its very end.
    ASSERT_GT(fullSize, 2 * kLimit) << "too small to fail part way";

    {
        // The block lifts the limit again before the checks, as it holds for every file the
        // process writes.
        const FileSizeLimit limit(kLimit);
        EXPECT_FALSE(engine::Window::WriteJpeg(file.string(), kSide, kSide, noise));
    }
    // The complete file from the first write stood at this same path, so the failed write must
    // leave neither the old picture nor part of a new one.
    EXPECT_FALSE(std::filesystem::exists(file)) << "a picture cut short is left behind";
    // The log was captured across both writes, so the successful one must have added nothing.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].tag, "render");
    EXPECT_NE(log.lines[0].message.find(file.string()), std::string::npos) << log.lines[0].message;
    std::filesystem::remove(file);
}

TEST(PictureFormatTest, TheLastExtensionOfTheFileNameDecides) {
    using engine::PictureFormat;
    struct Case {
        const char* path;
        std::optional<PictureFormat> format;
    };
    // Only what follows the last dot of the last path component counts, in either case:
    // "a.jpg.png" is a PNG, while "png" has no dot and gives no format.
    const Case cases[] = {
        {"a.png", PictureFormat::Png},
        {"A.PNG", PictureFormat::Png},
        {"a.jpg", PictureFormat::Jpeg},
        {"a.jpeg", PictureFormat::Jpeg},
        {"shots.v2/a.JpEg", PictureFormat::Jpeg},
        {"a.jpg.png", PictureFormat::Png},
        {"a.png.bmp", std::nullopt},
        {"a.bmp", std::nullopt},
        {"png", std::nullopt},
        {"a.", std::nullopt},
        {"shots.png/a", std::nullopt},  // the dot is in a folder's name
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::PictureFormatOf(c.path), c.format) << c.path;
}

TEST_F(ResourceTest, ResizingKeepsTheScreenSizeCurrentAndTheShortcutsWork) {
    engine::SdlInputBackend events;
    engine::WindowShortcuts shortcuts(*window, *render);
    window->SetSize(400, 300);
    // Screen is checked only after input has been handled, as a frame would do it.
    events.OnInput();
    EXPECT_EQ(engine::Screen::width(), window->width());
    EXPECT_EQ(engine::Screen::height(), window->height());
    EXPECT_EQ(window->width(), 400);
    Picture p = Draw();
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 300);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    key.key.keysym.scancode = SDL_SCANCODE_F3;
    // The key goes through SDL's queue like a real press. The backend has to take it in before the
    // shortcuts look at the input, so the order of the next two calls matters.
    SDL_PushEvent(&key);
    events.OnInput();
    shortcuts.OnInput();
    EXPECT_TRUE(render->fpsCounter().enabled);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    events.OnInput();
    EXPECT_TRUE(engine::Input::quitRequested());
}

TEST(Matrix4Test, PlacesPointsAsTheTransformDoes) {
    // Turns about all three axes and an uneven scale make a wrong order of operations show up.
    const engine::Quaternion q = engine::Quaternion::Euler(20, 130, -35);
    const Vector3 t{1, -2, 3}, s{2, 0.5f, 1.5f};
    const engine::Matrix4 m = engine::Matrix4::TRS(t, q, s);
    for (const Vector3& p : {Vector3{1, 0, 0}, Vector3{0, 1, 0}, Vector3{0.3f, -0.7f, 2}}) {
        // Scale first, then rotation, then translation: {1, 0, 0} becomes {2, 0, 0} before it is
        // turned and moved by t.
        const Vector3 want = t + q * Vector3::Scale(p, s);
        const Vector3 got = m.TransformPoint(p);
        EXPECT_NEAR(got.x, want.x, 1e-4f);
        EXPECT_NEAR(got.y, want.y, 1e-4f);
        EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    // InverseRigid takes no scale. A point 5 ahead in the turned and moved frame must come back as
    // 5 along z, with x at 0.
    const Vector3 back = engine::Matrix4::InverseRigid(t, q).TransformPoint(t + q * Vector3{0, 0, 5});
    EXPECT_NEAR(back.z, 5, 1e-4f);
    EXPECT_NEAR(back.x, 0, 1e-4f);
}

}  // namespace
}  // namespace rendertest
