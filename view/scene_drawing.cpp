#include "view/scene_drawing.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

#include "view/tick_count.h"
#include "view/view_geometry.h"

namespace {

// A quarter of the inset's panel colour: (9, 14.5, 18.25) / 255.
constexpr GLfloat kClearColour[4] = {0.03529412f, 0.05686275f, 0.07156863f, 0.0f};

// The frame's perspective: vertical field of view in degrees, and the clip
// planes in the galaxy's own units (its disc spans about 2).
constexpr GLdouble kFieldOfViewDegrees = 70;
constexpr GLdouble kNearClip = 0.01;
constexpr GLdouble kFarClip = 1024;

// The turning galaxy is tilted about x, then about y, before the camera sees
// it (degrees).
constexpr GLfloat kTiltAboutX = -20;
constexpr GLfloat kTiltAboutY = -60;
// The camera's up: the world's x axis points up on the screen.
constexpr GLdouble kUpX = 1, kUpY = 0, kUpZ = 0;

// Every star a smoothed point this many pixels wide (at scale 1).
constexpr GLfloat kStarPointSize = 2.5f;

// The inset's panel: (36, 58, 73) / 255 at half opacity, a square of this
// half width in the plane kPanelZ, behind the bodies.
constexpr GLfloat kPanelColour[4] = {0.1411765f, 0.2274510f, 0.2862745f, 0.5f};
constexpr GLfloat kPanelHalfWidth = 0.7f;
constexpr GLfloat kPanelZ = -1.1f;
// The inset's fixed oblique view of the bodies' plane z = -1.
constexpr GLdouble kInsetEye[3] = {-1.5, 0, -2};
constexpr GLdouble kInsetCentre[3] = {0, 0, -1};
// The shadows lie in the plane z = -1; the bodies are drawn this much nearer
// the inset's eye, so each shows slightly off its shadow.
constexpr GLfloat kShadowColour[4] = {0, 0, 0, 0.5f};
constexpr GLfloat kBodyZ = -1.04f;
// Point sizes of the selected star, its planets and their moons (pixels at
// scale 1).
constexpr GLfloat kSystemStarPointSize = 7;
constexpr GLfloat kPlanetPointSize = 5;
constexpr GLfloat kMoonPointSize = 2;

// Points per draw call from the arrays. Mesa's software renderer draws the
// 25k stars as pieces of a few hundred in the time it calls the display list
// in, and as one draw in 1.2 x that; the points keep their order, so the
// blended pixels are the same.
constexpr int kPointsPerDraw = 512;

void DrawStarArrays(const float* vertices, const float* colours, int count) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (int first = 0; first < count; first += kPointsPerDraw) {
        glVertexPointer(3, GL_FLOAT, 0, vertices + first * 3);
        glColorPointer(4, GL_FLOAT, 0, colours + first * 4);
        glDrawArrays(GL_POINTS, 0, std::min(kPointsPerDraw, count - first));
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

template <typename DrawStars>
void DrawStarField(const GalaxyScene& scene, float pointScale, DrawStars drawStars) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const EyePoint eye = EyePosition(scene.m_eyeX, scene.m_eyeY);
    gluLookAt(eye.x, eye.y, eye.z, 0, 0, 0, kUpX, kUpY, kUpZ);
    // Applied last to first: the galaxy turns about its own axis, then is
    // tilted towards the camera.
    glRotatef(kTiltAboutY, 0, 1, 0);
    glRotatef(kTiltAboutX, 1, 0, 0);
    glRotatef(SpinDegrees(GetTickCount()), 0, 0, 1);

    // Additive blending: crowded regions glow and no sorting is needed.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POINT_SMOOTH);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glDisable(GL_DITHER);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glPointSize(kStarPointSize * pointScale);
    drawStars();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DrawSystem(const GalaxyScene& scene, const FrameTarget& target) {
    // At most 421 bodies: the frame's arrays fit on the stack and cannot fail.
    float positions[kMaxSystemBodies * 3];
    float colours[kMaxSystemBodies * 4];
    const int bodies = PlaceSystemBodies(scene, SystemTime(GetTickCount()), positions, colours);
    const int planets = scene.m_planetCount;
    const int moons = bodies - planets - 1;

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();

    glColor4fv(kPanelColour);
    const Viewport inset = InsetViewport(target.width, target.height);
    glViewport(inset.x, inset.y, inset.width, inset.height);
    // On top of the frame's perspective.
    gluLookAt(kInsetEye[0], kInsetEye[1], kInsetEye[2], kInsetCentre[0], kInsetCentre[1],
              kInsetCentre[2], kUpX, kUpY, kUpZ);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glBegin(GL_QUADS);
    glVertex3f(-kPanelHalfWidth, kPanelHalfWidth, kPanelZ);
    glVertex3f(kPanelHalfWidth, kPanelHalfWidth, kPanelZ);
    glVertex3f(kPanelHalfWidth, -kPanelHalfWidth, kPanelZ);
    glVertex3f(-kPanelHalfWidth, -kPanelHalfWidth, kPanelZ);
    glEnd();

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    const float scale = target.pointScale;
    // Shadows first, then the bodies in their own colours.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 0) {
            glColor4fv(kShadowColour);
        } else {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(4, GL_FLOAT, 0, colours);
            for (int i = 0; i < bodies; ++i) positions[i * 3 + 2] = kBodyZ;
        }
        glPointSize(kSystemStarPointSize * scale);
        glDrawArrays(GL_POINTS, 0, 1);
        glPointSize(kPlanetPointSize * scale);
        glDrawArrays(GL_POINTS, 1, planets);
        glPointSize(kMoonPointSize * scale);
        glDrawArrays(GL_POINTS, planets + 1, moons);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

}  // namespace

bool StarPoints::BuildList(const GalaxyScene& scene) {
    if (!m_list) m_list = glGenLists(1);
    if (!m_list) return false;
    glNewList(m_list, GL_COMPILE);
    DrawStarArrays(scene.m_starVertices.get(), scene.m_starColours.get(), scene.m_loadedStars);
    glEndList();
    m_listSerial = scene.m_loadSerial;
    m_listBuilt = true;
    return true;
}

void StarPoints::Draw(const GalaxyScene& scene) {
    const bool loaded = scene.m_starVertices != nullptr;
    bool current = m_listBuilt && m_listSerial == scene.m_loadSerial;
    if (!current && loaded && m_arraysDrawnSerial == scene.m_loadSerial) current = BuildList(scene);
    if (current) {
        glCallList(m_list);
        return;
    }
    m_arraysDrawnSerial = scene.m_loadSerial;
    const float* vertices = loaded ? scene.m_starVertices.get() : scene.m_keptVertices.get();
    const float* colours = loaded ? scene.m_starColours.get() : scene.m_keptColours.get();
    if (vertices && colours) DrawStarArrays(vertices, colours, scene.m_loadedStars);
}

namespace {

// The frame set-up: state, clear colour, viewport and perspective, and the
// clear.
void SetUpFrame(const FrameTarget& target) {
    glShadeModel(GL_SMOOTH);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(kClearColour[0], kClearColour[1], kClearColour[2], kClearColour[3]);
    glViewport(0, 0, target.width, target.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(kFieldOfViewDegrees, static_cast<double>(target.width) / target.height,
                   kNearClip, kFarClip);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

void DrawGalaxyFrame(const GalaxyScene& scene, StarPoints& stars, const FrameTarget& target) {
    SetUpFrame(target);
    DrawStarField(scene, target.pointScale, [&] { stars.Draw(scene); });
    if (scene.m_selectedStar != 0) DrawSystem(scene, target);
}

bool DrawGalaxyFrameWhileLoading(const GalaxyScene& scene, StarPoints& stars,
                                 const FrameTarget& target,
                                 const std::function<bool(const StarRowsDrawer&)>& load) {
    SetUpFrame(target);
    bool whole = false;
    DrawStarField(scene, target.pointScale, [&] {
        // Each piece handed over is flushed: the renderer's threads fill its
        // pixels while the read goes on, and the swap waits only for the last.
        whole = load([](const float* vertices, const float* colours, int rows) {
            DrawStarArrays(vertices, colours, rows);
            glFlush();
        });
    });
    if (!whole) return false;
    stars.ArraysDrawn(scene);
    if (scene.m_selectedStar != 0) DrawSystem(scene, target);
    return true;
}
