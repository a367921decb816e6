// The galaxy generator: the whole statement stream of one run, row by row.
#pragma once

#include <functional>
#include <string>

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

// Writes `value` as printf's "%3.9f" does (rounded to nine places, ties to
// even, in the default rounding mode) to `out`, which holds at least 400 bytes;
// returns the end of the text, which is not terminated. Several times faster
// than printf for the numbers a galaxy holds.
char* FormatNinePlaces(double value, char* out);

// The galaxy's three tables that the generator fills row by row.
enum class GalaxyTable { kStars, kPlanets, kMoons };

// One row of a run, each value as text exactly as the row's statement writes
// it: an SQL client that runs the statements and one that binds these texts
// to a prepared INSERT store the same values (the engine reads both with the
// same text-to-number conversion under the column's type).
// What a value of a row is: a name (an SQL string in the statement), or a
// number written as "%d" or as "%3.9f".
enum class GalaxyValue { kName, kInteger, kReal };

struct GalaxyRow {
    GalaxyTable table;
    int count;                  // values in the row
    const char* const* values;  // in the table's column order
    const int* lengths;         // of each value's text, in bytes
    const GalaxyValue* kinds;   // one per value
};

// The statement that inserts `row`, as the statement stream holds it.
const char* GalaxyRowStatement(const GalaxyRow& row, char* buffer, int capacity);
// The INSERT of `table` with one parameter per value, in the row's order.
std::string GalaxyInsertStatement(GalaxyTable table);

// Receives each row of a run; returning false stops the run.
using RowSink = std::function<bool(const GalaxyRow& row)>;

// Hands `sink` the run's statements in order: the four CREATE TABLEs, "begin",
// every row, "commit", the two indexes. Returns false when the mode is unknown
// or the sink stopped the run. `progress` may be empty.
bool GenerateGalaxy(int mode, const StatementSink& sink, const GalaxyProgress& progress);

// The same run with the rows handed to `rows` instead of as statements;
// `statements` receives the rest (tables, "begin", "commit", indexes).
bool GenerateGalaxyRows(int mode, const StatementSink& statements, const RowSink& rows,
                        const GalaxyProgress& progress);
