// The scene's load beside the frame that waits for it: the read on a thread
// of its own, the star rows handed to the frame as they come, and the read
// handed to the scene in one place, once it has ended. Free of OpenGL, so
// that its hand-over is tested without a display.
#pragma once

#include <functional>

#include "view/galaxy_scene.h"

// Draws `rows` star rows from these arrays (3 and 4 floats a row).
using StarRowsDrawer = std::function<void(const float* vertices, const float* colours, int rows)>;

// Loads `scene` from `db`, which nothing else uses meanwhile:
// 1. ReadScene runs on a new thread; this one hands `drawRows` the star rows
//    as the read stores them, in order, a few thousand at a time, and the
//    last of them once the read has ended;
// 2. every row handed over lies in the read's own arrays, which live until
//    drawRows has returned for the last time: the scene is written only
//    after that, here, by TakeSceneRead;
// 3. true when the rows handed over are exactly the scene's stars as it now
//    holds them, so that what was drawn from them is the scene's frame; false
//    when not (the read ran out of its budget or met a lock, or read the
//    stars again from the start), and the frame is to be drawn again from
//    the scene. Without a thread to be had, the read runs on this thread
//    and hands over no row (false).
bool LoadSceneWhileDrawing(GalaxyScene& scene, sqlite3* db, const StarRowsDrawer& drawRows,
                           FloatArrayAllocator allocate = AllocateFloats);
