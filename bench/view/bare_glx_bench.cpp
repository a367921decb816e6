// The anchor of the idle galaxy: a bare GLX window, without the toolkit or
// GTK, drawing the same frame as the canvas (the same calls, from the same
// display list) on the same 25k galaxy at the canvas's size in the main
// window, paced as the canvas paces itself: 33 ms from the end of one frame
// to the start of the next. Its counters are those of view_idle_bench's
// BM_IdleVisible; cpu_ms_per_frame is the figure to compare, and
// idle_beside_anchor.py runs the two alternately.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "bench/view/bench_galaxy.h"
#include "view/galaxy_scene.h"
#include "view/scene_drawing.h"

namespace {

constexpr int kMeasureMs = 10000;
constexpr int kFramePauseMs = 33;
// The canvas in the main window at its start size (800 x 600).
constexpr int kWidth = 500;
constexpr int kHeight = 575;

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

class BareWindow {
  public:
    BareWindow() {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) return;
        // What the canvas gets with no attribute list: double-buffered RGB of
        // 8 bits each, no alpha, depth or stencil.
        int attributes[] = {
            GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1, GLX_BLUE_SIZE, 1, 0};
        XVisualInfo* visual = glXChooseVisual(m_display, DefaultScreen(m_display), attributes);
        if (!visual) return;
        const Window root = RootWindow(m_display, visual->screen);
        XSetWindowAttributes set{};
        set.colormap = XCreateColormap(m_display, root, visual->visual, AllocNone);
        set.event_mask = StructureNotifyMask | ExposureMask;
        m_window = XCreateWindow(m_display, root, 0, 0, kWidth, kHeight, 0, visual->depth,
                                 InputOutput, visual->visual, CWColormap | CWEventMask, &set);
        m_context = glXCreateContext(m_display, visual, nullptr, True);
        XFree(visual);
        XMapWindow(m_display, m_window);
        for (XEvent event;;) {
            XNextEvent(m_display, &event);
            if (event.type == MapNotify) break;
        }
        m_ok = m_context && glXMakeCurrent(m_display, m_window, m_context);
    }
    ~BareWindow() {
        if (!m_display) return;
        glXMakeCurrent(m_display, 0, nullptr);
        if (m_context) glXDestroyContext(m_display, m_context);
        if (m_window) XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    BareWindow(const BareWindow&) = delete;
    BareWindow& operator=(const BareWindow&) = delete;

    bool Ok() const { return m_ok; }

    // One frame to the screen, as the canvas's paint draws it.
    void Frame(const GalaxyScene& scene) {
        DrawGalaxyFrame(scene, m_stars, FrameTarget{kWidth, kHeight, 1.0f});
        glFlush();
        glXSwapBuffers(m_display, m_window);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }

  private:
    Display* m_display = nullptr;
    Window m_window = 0;
    GLXContext m_context = nullptr;
    StarPoints m_stars;
    bool m_ok = false;
};

void BareIdle(benchmark::State& state, sqlite3* db) {
    if (!db) {
        state.SkipWithError("no galaxy: orbitra-gen failed");
        return;
    }
    GalaxyScene scene;
    LoadScene(scene, db);
    sqlite3_close(db);
    BareWindow window;
    if (!window.Ok()) {
        state.SkipWithError("no GLX window");
        return;
    }
    using Clock = std::chrono::steady_clock;
    // Turning for a while first, as the window is before it is measured.
    for (const auto until = Clock::now() + std::chrono::seconds(2); Clock::now() < until;) {
        window.Frame(scene);
        std::this_thread::sleep_for(std::chrono::milliseconds(kFramePauseMs));
    }
    double cpu = 0;
    double wall = 0;
    long frames = 0;
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        const auto start = Clock::now();
        for (const auto until = start + std::chrono::milliseconds(kMeasureMs); Clock::now() < until;
             ++frames) {
            window.Frame(scene);
            std::this_thread::sleep_for(std::chrono::milliseconds(kFramePauseMs));
        }
        cpu += ProcessCpuSeconds() - cpuBefore;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["cpu_pct"] = cpu / wall * 100.0;
    state.counters["frames_per_s"] = frames / wall;
    state.counters["cpu_ms_per_frame"] = frames > 0 ? cpu * 1000.0 / frames : 0.0;
    state.counters["stars"] = scene.m_loadedStars;
    state.counters["width"] = kWidth;
    state.counters["height"] = kHeight;
}

}  // namespace

int main(int argc, char** argv) {
    view_bench::GalaxyFiles files;
    benchmark::RegisterBenchmark(
        "BM_BareGlxIdle", [&files](benchmark::State& state) { BareIdle(state, files.Open25k()); })
        ->Iterations(1)
        ->Unit(benchmark::kSecond)
        ->UseRealTime();
    view_bench::RunRegistered(argc, argv);
    return 0;
}
