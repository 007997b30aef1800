#include "engine/render/Window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#include <png.h>
#include <sched.h>
#include <sys/stat.h>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/core/Clipboard.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/PictureFormat.h"

namespace engine {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// The SDL drivers for the window systems the environment names, in SDL's own order of preference;
// empty when it names none (a phone, a console: SDL knows its one driver there).
std::string DisplayDrivers() {
    std::string drivers;
    if (!Env("DISPLAY").empty()) drivers = "x11";
    if (!Env("WAYLAND_DISPLAY").empty()) drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

std::string DisplayName() {
    std::string x = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
    if (!x.empty() && !wayland.empty()) return x + " or " + wayland;
    return !x.empty() ? x : !wayland.empty() ? wayland : "(none named)";
}

// Drivers that draw for nobody: SDL takes them when nothing better initialises.
bool DrawsForNobody(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The shared objects loaded now, by path.
std::vector<std::string> LoadedModules() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(found)->push_back(info->dlpi_name);
            return 0;
        },
        &paths);
    return paths;
}

// What opening the window loaded (the window system's and EGL's libraries, Mesa's GL driver) stays
// loaded for the life of the process. They would be unloaded when the window closes and loaded
// afresh by the next, and what they set up once per process would be orphaned each time: memory
// lost per window, and at exit frames in unloaded modules that LeakSanitizer can neither name nor
// suppress.
void KeepLoadedSince(const std::vector<std::string>& before) {
    for (const std::string& path : LoadedModules()) {
        if (std::find(before.begin(), before.end(), path) != before.end()) continue;
        // Outside the dl_iterate_phdr walk: dlopen takes the loader's locks.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
}

int UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

// Mesa runs the GL calls on a thread of its own when asked (mesa_glthread): the game's thread then
// only builds the frame and hands the driver its commands, as it would to a phone's GPU, and the
// software rasteriser's per-triangle work leaves it. That pays only with cores to spare, so from
// four up. Where a window shows the frames, the driver's swap waits for each frame to be drawn, so
// its rasteriser (llvmpipe) draws alone and keeps a thread per core. Offscreen it draws one frame
// while the next is built, and two cores are left to the game's thread and the driver's: with every
// core rasterising as well, frames came a third slower. Whatever the environment already says wins;
// Mesa tells stderr of every option its environment sets unless told to be silent, and the player
// would see that line at each start.
void ChooseDriverThreads(bool framesOverlap) {
    if (std::getenv("mesa_glthread")) return;
    const int cpus = UsableCpus();
    if (cpus < 4) return;
    setenv("mesa_glthread", "true", 0);
    if (framesOverlap) setenv("LP_NUM_THREADS", std::to_string(cpus - 2).c_str(), 0);
    setenv("MESA_DEBUG", "silent", 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options, std::string& error, bool* noDisplay) {
    if (noDisplay) *noDisplay = false;
    auto displayFailure = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (noDisplay) *noDisplay = true;
        error = "cannot open the display " + DisplayName() + " (" + why + ")";
        return nullptr;
    };

    // SDL tries every driver it has and ends on the offscreen one, which succeeds anywhere: a stale
    // DISPLAY would give a game nobody sees, spinning the CPU. Unless the user named a driver, only
    // the window systems the environment names are tried. The hint is reset once SDL has read it,
    // so the next Open decides afresh.
    const std::vector<std::string> loadedBefore = LoadedModules();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool chosenByUser = asked && *asked;
    const std::string pinned = chosenByUser ? "" : DisplayDrivers();
    if (!pinned.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, pinned.c_str());
    const int init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!pinned.empty()) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (init != 0) {
        if (!chosenByUser) return displayFailure(std::string("SDL: ") + SDL_GetError());
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentVideoDriver(); !chosenByUser && DrawsForNobody(driver)) {
        const std::string why = std::string("SDL fell back to its ") + driver + " driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return displayFailure(why);
    }
    // Before the window: the driver reads its settings when the context is made.
    if (options.driverThread) ChooseDriverThreads(std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 options.width, options.height, flags);
    if (!w->window) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context) {
        error = std::string("OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    KeepLoadedSince(loadedBefore);
    w->fullscreenOn = options.fullscreen;
    w->vsyncOn = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    if (options.vsync && !w->vsyncOn)
        Log::Info("render", std::string("no vsync on this driver (") + SDL_GetError() + "); frames run free");
    w->Resized();
    // The share sheet's stand-in copies through the window system while a window is open.
    Clipboard::Install([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        Log::Warning("render", std::string("cannot copy to the clipboard: ") + SDL_GetError());
        return false;
    });
    return w;
}

Window::~Window() {
    if (window) Clipboard::Install(nullptr);
    if (frameFence) glDeleteSync(static_cast<GLsync>(frameFence));
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Resized() {
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    if (drawableWidth <= 0 || drawableHeight <= 0) SDL_GetWindowSize(window, &drawableWidth, &drawableHeight);
    if (Engine::Instance) Screen::SetSize(drawableWidth, drawableHeight);
}

void Window::SetSize(int w, int h) {
    SDL_SetWindowSize(window, w, h);
    Resized();
}

void Window::SwapBuffers() {
    // With the driver on a thread of its own, the swap waits for it to run every command sent so far;
    // the commands it has not been handed yet it would run on this thread, so they go to it first.
    glFlush();
    SDL_GL_SwapWindow(window);
    // Without vsync nothing throttles the CPU, and Mesa's software rasteriser queued every frame it
    // had not drawn yet: memory grew by some 80 MB a second. One frame in flight is plenty: the wait
    // is for the frame before this one, so this frame is drawn while the next is being built.
    if (frameFence) {
        auto fence = static_cast<GLsync>(frameFence);
        const GLenum waited = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{5'000'000'000});
        glDeleteSync(fence);
        if (waited == GL_ALREADY_SIGNALED || waited == GL_CONDITION_SATISFIED) clock.done = clock.current;
    }
    frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    ++clock.current;
}

void Window::SetFullscreen(bool value) {
    if (SDL_SetWindowFullscreen(window, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("render", std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullscreenOn = value;
    Resized();
}

std::vector<std::uint8_t> Window::ReadPixels() const {
    const int w = drawableWidth, h = drawableHeight;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first; callers get rows top first like every picture file.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<std::uint8_t> swap(row);
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<size_t>(h - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return rgba;
}

bool Window::SavePicture(const std::string& path) const {
    const std::optional<PictureFormat> format = PictureFormatOf(path);
    if (!format) {
        Log::Error("render", "cannot write " + path + ": pictures are written as .png, .jpg or .jpeg files");
        return false;
    }
    if (*format == PictureFormat::Jpeg) return WriteJpeg(path, drawableWidth, drawableHeight, ReadPixels());
    return WritePng(path, drawableWidth, drawableHeight, ReadPixels());
}

bool Window::SavePng(const std::string& path) const {
    return WritePng(path, drawableWidth, drawableHeight, ReadPixels());
}

bool Window::WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::Error("render", "cannot write " + path + ": no picture");
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), w * 4, nullptr)) {
        Log::Error("render", "cannot write " + path + ": " + image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

namespace {

// libjpeg reports errors by calling error_exit, which by default ends the process; ours jumps back
// to the encoder with the message kept. Only plain data lives between setjmp and longjmp.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
    int sysErrno;  // errno when the error was raised: a failed fwrite's reason
};

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegError*>(info->err);
    e->sysErrno = errno;
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->back, 1);
}

// The library's warnings and traces would go to stderr; an encoder has nothing to tell the player.
void JpegQuiet(j_common_ptr) {}

// Encodes straight into `out`, which the caller opened and closes. The stdio destination's buffer
// belongs to libjpeg's pools, so an error anywhere leaves nothing to free but the compressor itself
// (the memory destination frees its old buffer on growth without telling us: a jump after that left
// a dangling pointer behind). False with `err` filled on failure.
bool EncodeJpeg(int w, int h, const std::uint8_t* rgba, int quality, std::FILE* out, JpegError& err) {
    jpeg_compress_struct info;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegErrorExit;
    err.mgr.output_message = JpegQuiet;
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t row = static_cast<size_t>(w) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = const_cast<JSAMPROW>(rgba + info.next_scanline * row);
        jpeg_write_scanlines(&info, &line, 1);
    }
    // Writes the rest and flushes the stream, raising an error when either fails.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool Window::WriteJpeg(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba,
                       int quality) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::Error("render", "cannot write " + path + ": no picture");
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("render", "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    // Only a file of our own making is removed after a failure, never a device or a pipe named by the
    // player.
    struct stat opened {};
    const bool regular = fstat(fileno(file), &opened) == 0 && S_ISREG(opened.st_mode);
    JpegError err{};
    std::string problem;
    if (!EncodeJpeg(w, h, rgba.data(), std::clamp(quality, 1, 100), file, err)) {
        problem = std::ferror(file) && err.sysErrno != 0 ? std::strerror(err.sysErrno) : err.message;
    }
    // fclose flushes what stdio still holds, so its failure is the write's: a picture cut short is none.
    if (std::fclose(file) != 0 && problem.empty()) problem = std::strerror(errno);
    if (problem.empty()) return true;
    if (regular) std::remove(path.c_str());
    Log::Error("render", "cannot write " + path + ": " + problem);
    return false;
}

std::string Window::glVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

}  // namespace engine
