// The scene's load beside the frame that draws its stars as they come: however
// the read ends (whole, out of its budget, or at another program's lock,
// before or after its stars), every row handed to the frame is one of the
// file's stars in the read's own live arrays, the scene is what the read's
// end makes it, and the frame is told whether what it drew is that scene.
// Under AddressSanitizer (CI's sanitizer run) a row read from an array freed
// or replaced under the frame is a report of its own.
#include "view/scene_loading.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tests/view/scene_fixture.h"
#include "view/galaxy_scene.h"

using view_test::Exec;
using view_test::InsertStars;
using view_test::kSchema;

namespace {

// More stars than one draw takes: rows may be drawn while the read goes on,
// and the last ones are drawn once it has ended.
constexpr int kStars = 5000;

enum class Ends { kWhole, kOverBudget, kLockedAtTheCount, kLockedAfterTheStars };

struct LoadingCase {
    const char* name;
    Ends ends;
    // The scene held a loaded sky (of 7 stars), set aside by an invalidation.
    bool skyBefore;
};

std::ostream& operator<<(std::ostream& out, const LoadingCase& c) { return out << c.name; }

const LoadingCase kCases[] = {
    {"WholeIntoAnEmptyScene", Ends::kWhole, false},
    {"WholeOverASky", Ends::kWhole, true},
    {"OverBudgetAfterTheStarsKeepsTheSky", Ends::kOverBudget, true},
    {"OverBudgetAfterTheStarsWithoutASky", Ends::kOverBudget, false},
    {"LockedAtTheCount", Ends::kLockedAtTheCount, true},
    {"LockedAfterTheStars", Ends::kLockedAfterTheStars, true},
    {"LockedAfterTheStarsWithoutASky", Ends::kLockedAfterTheStars, false},
};

class SceneLoading : public testing::TestWithParam<LoadingCase> {};

TEST_P(SceneLoading, RowsDrawnAreLiveAndTheSceneIsWhatTheEndMakesIt) {
    const LoadingCase& c = GetParam();
    support::TempDir dir;
    const std::string file = dir / "galaxy.db";
    const std::string marksFile = dir / "marks.db";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    support::Db db(raw);
    ASSERT_EQ(sqlite3_open(marksFile.c_str(), &raw), SQLITE_OK);
    support::Db writer(raw);
    ASSERT_EQ(sqlite3_open(marksFile.c_str(), &raw), SQLITE_OK);
    support::Db marks(raw);
    Exec(writer.get(), "CREATE TABLE marks (starid INTEGER); INSERT INTO marks VALUES (2);");
    ASSERT_EQ(sqlite3_create_function(db.get(), "mark", 0, SQLITE_UTF8, marks.get(),
                                      view_test::Mark, nullptr, nullptr),
              SQLITE_OK);

    GalaxyScene scene;
    std::vector<float> sky;
    if (c.skyBefore) {
        Exec(db.get(), std::string(kSchema) + InsertStars(7));
        LoadScene(scene, db.get());
        sky.assign(scene.m_starVertices.get(), scene.m_starVertices.get() + 7 * 3);
        InvalidateScene(scene);
        Exec(db.get(),
             "DROP TABLE stars; DROP TABLE hilight; DROP TABLE planets; DROP TABLE moons;");
    }
    // The stars live in `galaxy`; stars is a view of them, so that a planets
    // view can run away or meet a lock after every star has been read.
    Exec(db.get(),
         "CREATE TABLE galaxy (starid INTEGER PRIMARY KEY, name, x, y, z, class, intensity);"
         "CREATE VIEW stars AS SELECT * FROM galaxy;"
         "CREATE TABLE hilight (starid INTEGER UNIQUE); INSERT INTO hilight VALUES (2);"
         "CREATE TABLE moons (moonid, planetid, orbitdistance, name, color, radius);");
    std::string insert = InsertStars(kStars);
    insert.replace(insert.find("INTO stars("), 11, "INTO galaxy(");
    Exec(db.get(), insert);
    // The stars as a load reads them, before anything can go wrong.
    std::vector<float> stars;
    {
        GalaxyScene fresh;
        LoadScene(fresh, db.get());
        ASSERT_EQ(fresh.m_loadedStars, kStars);
        stars.assign(fresh.m_starVertices.get(), fresh.m_starVertices.get() + kStars * 3);
    }
    switch (c.ends) {
        case Ends::kWhole:
            Exec(db.get(),
                 "CREATE TABLE planets (planetid, starid, orbitdistance, name, color, radius);"
                 "INSERT INTO planets VALUES (1, 2, 5000, 'p', 3, 1);");
            break;
        case Ends::kOverBudget:
            Exec(db.get(),
                 "CREATE VIEW planets AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 "
                 "FROM c WHERE i<30000000) SELECT i AS planetid, 2 AS starid, 1000.0*i AS "
                 "orbitdistance, 0 AS color FROM c WHERE i % 1000000 = 0");
            break;
        case Ends::kLockedAtTheCount:
        case Ends::kLockedAfterTheStars:
            Exec(db.get(),
                 "CREATE VIEW planets AS SELECT 1 AS planetid, mark() AS starid, "
                 "5000.0 AS orbitdistance, 0 AS color");
            break;
    }
    support::Db other;
    if (c.ends == Ends::kLockedAtTheCount) {
        ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
        other.reset(raw);
        Exec(other.get(), "BEGIN EXCLUSIVE");
    }
    if (c.ends == Ends::kLockedAfterTheStars) Exec(writer.get(), "BEGIN EXCLUSIVE");

    // Every value of every row handed over is read, where a frame would read
    // it, and kept to be compared with the file.
    std::vector<float> drawn;
    int draws = 0;
    const bool whole = LoadSceneWhileDrawing(
        scene, db.get(), [&](const float* vertices, const float* colours, int rows) {
            ++draws;
            drawn.insert(drawn.end(), vertices, vertices + rows * 3);
            float light = 0;
            for (int i = 0; i < rows * 4; ++i) light += colours[i];
            EXPECT_GT(light, 0.0f);
        });

    if (c.ends != Ends::kLockedAtTheCount) {
        EXPECT_GE(draws, 1);
        EXPECT_EQ(drawn, stars);
    } else {
        EXPECT_EQ(draws, 0);
    }
    EXPECT_EQ(whole, c.ends == Ends::kWhole);
    switch (c.ends) {
        case Ends::kWhole:
            ASSERT_NE(scene.m_starVertices, nullptr);
            EXPECT_EQ(std::vector<float>(scene.m_starVertices.get(),
                                         scene.m_starVertices.get() + kStars * 3),
                      stars);
            EXPECT_EQ(scene.m_selectedStar, 2);
            EXPECT_EQ(scene.m_planetCount, 1);
            EXPECT_FALSE(scene.m_lastLoadIncomplete);
            break;
        case Ends::kOverBudget:
            EXPECT_TRUE(scene.m_lastLoadIncomplete);
            ASSERT_NE(scene.m_starVertices, nullptr);
            if (c.skyBefore) {
                ASSERT_EQ(scene.m_loadedStars, 7);
                EXPECT_EQ(std::vector<float>(scene.m_starVertices.get(),
                                             scene.m_starVertices.get() + 7 * 3),
                          sky);
            } else {
                EXPECT_EQ(scene.m_loadedStars, 0);
            }
            break;
        case Ends::kLockedAtTheCount:
        case Ends::kLockedAfterTheStars:
            EXPECT_EQ(scene.m_starVertices, nullptr);
            EXPECT_EQ(scene.m_keptVertices, nullptr);
            EXPECT_EQ(scene.m_starCount, 0);
            EXPECT_FALSE(scene.m_lastLoadIncomplete);
            break;
    }
    EXPECT_EQ(scene.m_keptVertices, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ends, SceneLoading, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
