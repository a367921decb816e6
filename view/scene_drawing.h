// The galaxy's frame in OpenGL 1.1 and GLU calls, free of the toolkit: the
// canvas draws it, and so does the benchmarks' bare GLX window beside it.
#pragma once

#include <functional>

#include "view/galaxy_scene.h"
#include "view/scene_loading.h"

// Where a frame goes: its size in pixels, and how many pixels one logical
// unit makes on the screen (point sizes are in pixels).
struct FrameTarget {
    int width;
    int height;
    float pointScale;
};

// The star field's points. Compiling a display list costs about half a
// frame, so the first frame after a load, the one the learner waits for,
// draws the scene's arrays themselves and the second builds the list that
// every later frame calls. While the scene waits for its next load (its
// arrays set aside), the list or the arrays set aside are what it has.
class StarPoints {
  public:
    // Into the current context, which holds the list for its life.
    void Draw(const GalaxyScene& scene);
    // A frame has drawn the arrays of the scene's last load by itself: the
    // next frame builds the list.
    void ArraysDrawn(const GalaxyScene& scene) { m_arraysDrawnSerial = scene.m_loadSerial; }

  private:
    bool BuildList(const GalaxyScene& scene);

    // The display list and the load it was built from; 0: none yet.
    unsigned m_list = 0;
    unsigned m_listSerial = 0;
    bool m_listBuilt = false;
    // The load whose arrays a frame has drawn directly.
    unsigned m_arraysDrawnSerial = 0;
};

// One frame into the current context's back buffer: the frame set-up, the
// star field at the clock's time and, while a star is selected, the inset of
// its planetary system. Leaves both matrix stacks as it found them.
void DrawGalaxyFrame(const GalaxyScene& scene, StarPoints& stars, const FrameTarget& target);

// The same frame while the scene loads: `load` (LoadSceneWhileDrawing on the
// canvas's connection) is handed what draws the star rows as they come, so
// that the reading and the drawing go on side by side, and the inset is
// drawn once it has returned (the scene has taken the read). The camera is
// the only part of `scene` read before then. False when what was drawn is
// not the scene as loaded (what `load` returned); the frame must then be
// drawn again with DrawGalaxyFrame.
bool DrawGalaxyFrameWhileLoading(const GalaxyScene& scene, StarPoints& stars,
                                 const FrameTarget& target,
                                 const std::function<bool(const StarRowsDrawer&)>& load);
