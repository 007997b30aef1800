// A frame counter loaded into a game with LD_PRELOAD: it counts the frames the game hands to the
// window (eglSwapBuffers, glXSwapBuffers), which is what a player sees, whatever the game's own
// counter says. Counting starts at the first swap once the file CARDRIVE_SWAP_START exists (the
// caller makes it when the game has reached the state to measure), or, without that setting,
// CARDRIVE_SWAP_WARMUP seconds after load; it lasts CARDRIVE_SWAP_WINDOW seconds, then one line
// goes to the file CARDRIVE_SWAP_OUT:
//   frames=N seconds=S fps=F cpu_ms_per_frame=C vmhwm_kb=K
// cpu_ms_per_frame is the CPU time of the thread that swaps (the game's main thread) per counted frame.
// The process goes on running; the caller ends it. CARDRIVE_SWAP_UNCAP=1 lifts a frame cap set
// through SFML (below).
//
// Libraries that look the swap up themselves (SDL dlsym()s it from the handle it opened, which
// LD_PRELOAD alone does not reach) are answered through dlsym and the GetProcAddress calls, so every
// route to the swap comes through here.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

typedef void* (*DlsymFn)(void*, const char*);
typedef unsigned (*EglSwapFn)(void*, void*);
typedef void (*GlxSwapFn)(void*, unsigned long);
typedef void* (*GetProcFn)(const char*);

static double loadSeconds, warmupSeconds = 5, windowSeconds = 10;
static double windowStart = -1, cpuStart;
static long frames;
static int done;
static const char* outPath;
static const char* startPath;

static double Now(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static double EnvSeconds(const char* name, double fallback) {
    const char* v = getenv(name);
    if (!v || !*v) return fallback;
    char* end = NULL;
    const double s = strtod(v, &end);
    return end && *end == '\0' && s >= 0 ? s : fallback;
}

__attribute__((constructor)) static void Load(void) {
    loadSeconds = Now(CLOCK_MONOTONIC);
    warmupSeconds = EnvSeconds("CARDRIVE_SWAP_WARMUP", warmupSeconds);
    windowSeconds = EnvSeconds("CARDRIVE_SWAP_WINDOW", windowSeconds);
    outPath = getenv("CARDRIVE_SWAP_OUT");
    startPath = getenv("CARDRIVE_SWAP_START");
    if (startPath && !*startPath) startPath = NULL;
}

static long PeakKb(void) {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, f))
        if (strncmp(line, "VmHWM:", 6) == 0) kb = strtol(line + 6, NULL, 10);
    fclose(f);
    return kb;
}

static void Report(double seconds) {
    if (!outPath) return;
    FILE* f = fopen(outPath, "w");
    if (!f) return;
    const double cpu = Now(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
    fprintf(f, "frames=%ld seconds=%.3f fps=%.2f cpu_ms_per_frame=%.3f vmhwm_kb=%ld\n", frames, seconds,
            frames / seconds, frames ? cpu * 1000.0 / frames : 0.0, PeakKb());
    fclose(f);
}

// Called after each real swap.
static void Count(void) {
    if (done) return;
    const double now = Now(CLOCK_MONOTONIC);
    if (windowStart < 0) {
        if (startPath ? access(startPath, F_OK) != 0 : now - loadSeconds < warmupSeconds) return;
        windowStart = now;
        cpuStart = Now(CLOCK_THREAD_CPUTIME_ID);
        return;  // this swap starts the window; the frames after it are counted
    }
    ++frames;
    if (now - windowStart >= windowSeconds) {
        done = 1;
        Report(now - windowStart);
    }
}

static DlsymFn RealDlsym(void) {
    static DlsymFn real;
    if (!real) real = (DlsymFn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.34");
    if (!real) real = (DlsymFn)dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5");
    return real;
}

static EglSwapFn realEglSwap;
static GlxSwapFn realGlxSwap;

unsigned eglSwapBuffers(void* display, void* surface) {
    if (!realEglSwap) realEglSwap = (EglSwapFn)RealDlsym()(RTLD_NEXT, "eglSwapBuffers");
    const unsigned ok = realEglSwap ? realEglSwap(display, surface) : 0;
    Count();
    return ok;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    if (!realGlxSwap) realGlxSwap = (GlxSwapFn)RealDlsym()(RTLD_NEXT, "glXSwapBuffers");
    if (realGlxSwap) realGlxSwap(display, drawable);
    Count();
}

static GetProcFn realGetProc[3];  // eglGetProcAddress, glXGetProcAddress, glXGetProcAddressARB
static const char* const getProcNames[3] = {"eglGetProcAddress", "glXGetProcAddress", "glXGetProcAddressARB"};

static void* ViaGetProc(int which, const char* name);
static void* EglGetProc(const char* name) {
    return ViaGetProc(0, name);
}
static void* GlxGetProc(const char* name) {
    return ViaGetProc(1, name);
}
static void* GlxGetProcArb(const char* name) {
    return ViaGetProc(2, name);
}
static void* const ourGetProc[3] = {(void*)EglGetProc, (void*)GlxGetProc, (void*)GlxGetProcArb};

// A swap or a GetProcAddress asked for by name: remember the library's own, hand out ours (SDL
// looks up glXGetProcAddressARB and asks it for the swap). NULL when it is neither.
static void* Ours(const char* name, void* real) {
    if (!name || !real) return NULL;
    if (strcmp(name, "eglSwapBuffers") == 0) {
        realEglSwap = (EglSwapFn)real;
        return (void*)eglSwapBuffers;
    }
    if (strcmp(name, "glXSwapBuffers") == 0) {
        realGlxSwap = (GlxSwapFn)real;
        return (void*)glXSwapBuffers;
    }
    for (int i = 0; i < 3; ++i)
        if (strcmp(name, getProcNames[i]) == 0) {
            realGetProc[i] = (GetProcFn)real;
            return ourGetProc[i];
        }
    return NULL;
}

static void* ViaGetProc(int which, const char* name) {
    if (!realGetProc[which]) realGetProc[which] = (GetProcFn)RealDlsym()(RTLD_NEXT, getProcNames[which]);
    void* found = realGetProc[which] ? realGetProc[which](name) : NULL;
    void* ours = Ours(name, found);
    return ours ? ours : found;
}

void* dlsym(void* handle, const char* name) {
    void* real = RealDlsym()(handle, name);
    void* ours = Ours(name, real);
    return ours ? ours : real;
}

void* eglGetProcAddress(const char* name) {
    return EglGetProc(name);
}
void* glXGetProcAddress(const char* name) {
    return GlxGetProc(name);
}
void* glXGetProcAddressARB(const char* name) {
    return GlxGetProcArb(name);
}

// The peer caps its race at 60 frames a second in its own code, whatever its options file says
// (it calls SFML's setFramerateLimit(60) when the race starts); with CARDRIVE_SWAP_UNCAP=1 every
// such cap becomes 0, no cap, so both games are measured flat out. A game without SFML never
// calls this and is untouched.
typedef void (*SetLimitFn)(void*, unsigned);
void _ZN2sf6Window17setFramerateLimitEj(void* window, unsigned limit) {
    static SetLimitFn real;
    if (!real) real = (SetLimitFn)RealDlsym()(RTLD_NEXT, "_ZN2sf6Window17setFramerateLimitEj");
    const char* uncap = getenv("CARDRIVE_SWAP_UNCAP");
    if (uncap && strcmp(uncap, "1") == 0) limit = 0;
    if (real) real(window, limit);
}
