// The galaxy generator: the whole statement stream of one run, row by row.
#pragma once

#include <functional>

// Generation modes as the menu numbers them.
enum GalaxyMode { kGalaxy25k = 1, kGalaxy10k = 2, kGalaxySphere = 3 };

bool IsGalaxyMode(int mode);
// 25,000, 10,000 or 1,000; 0 for an unknown mode.
int GalaxyStarCount(int mode);

// Receives each statement of a run; returning false stops the run.
using StatementSink = std::function<bool(const char* statement)>;
// Receives (100 * star index) / star count after each star and its bodies.
using GalaxyProgress = std::function<void(int percent)>;

// Capacity of one formatted row, far more than any row needs.
inline constexpr int kStatementCapacity = 1024;

// Hands `sink` the run's statements in order: the four CREATE TABLEs, "begin",
// every row, "commit", the two indexes. Returns false when the mode is unknown
// or the sink stopped the run. `progress` may be empty.
bool GenerateGalaxy(int mode, const StatementSink& sink, const GalaxyProgress& progress);
