// Loading the galaxy view's scene from small fixture databases.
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

std::string Planets(int starid, int firstId, const std::vector<int>& orbits) {
    std::string sql;
    int id = firstId;
    for (int orbit : orbits) {
        sql += "INSERT INTO planets VALUES (" + std::to_string(id++) + "," +
               std::to_string(starid) + "," + std::to_string(orbit) + ",'p',3,10);";
    }
    return sql;
}

std::string Moons(int planetid, int count) {
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<" +
           std::to_string(count) + ") INSERT INTO moons(planetid,orbitdistance,name,color) " +
           "SELECT " + std::to_string(planetid) + ", 500*i, 'm', i%16 FROM n;";
}

struct LoadCase {
    const char* name;
    std::string sql;  // run on an empty database
    int starCount;
    int loadedStars;
    int selectedStar;
    std::vector<float> planetOrbits;
    std::vector<int> moonCounts;  // of the loaded planets
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }

const std::string kOneStar = std::string(kSchema) + InsertStars(3);

// Thirty million rows: far beyond a load's budget, so that a load without one
// takes many seconds and reads a full sky.
const std::string kRunaway =
    "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<30000000) ";

const LoadCase kLoadCases[] = {
    {"EmptyStars", kSchema, 0, 0, 0, {}, {}},
    {"MissingStars", "", 0, 0, 0, {}, {}},
    // Without a readable hilight the stars are read unlit.
    {"MissingHilight",
     "CREATE TABLE stars (starid, name, x, y, z, class, intensity);" + InsertStars(5),
     5,
     5,
     0,
     {},
     {}},
    {"RenamedHilight",
     kOneStar + "INSERT INTO hilight VALUES (2); ALTER TABLE hilight RENAME TO hilight_old;",
     3,
     3,
     0,
     {},
     {}},
    {"HilightWithoutStarid",
     "CREATE TABLE stars (starid, name, x, y, z, class, intensity); CREATE TABLE hilight (id);" +
         InsertStars(4),
     4,
     4,
     0,
     {},
     {}},
    // The engine then reports each empty result by a row call without values.
    {"EmptyResultCallbacksNoHighlight",
     "PRAGMA empty_result_callbacks=1;" + kOneStar,
     3,
     3,
     0,
     {},
     {}},
    {"EmptyResultCallbacksNoPlanets",
     "PRAGMA empty_result_callbacks=1;" + kOneStar + "INSERT INTO hilight VALUES (2);",
     3,
     3,
     2,
     {},
     {}},
    {"StarId32768IsSelected",
     std::string(kSchema) + "INSERT INTO stars VALUES (32768,'s',0,0,0,1,0.1);" +
         "INSERT INTO hilight VALUES (32768);" + Planets(32768, 1, {5000}),
     1,
     1,
     32768,
     {5000},
     {0}},
    {"StarId32769IsNotSelected",
     std::string(kSchema) + "INSERT INTO stars VALUES (32769,'s',0,0,0,1,0.1);" +
         "INSERT INTO hilight VALUES (32769);" + Planets(32769, 1, {5000}),
     1,
     1,
     0,
     {},
     {}},
    {"StarWithoutPlanets",
     kOneStar + "INSERT INTO hilight VALUES (2);" + Planets(1, 1, {5000, 10000}),
     3,
     3,
     2,
     {},
     {}},
    {"OnlyTheSelectedStarsPlanets",
     kOneStar + "INSERT INTO hilight VALUES (2);" + Planets(1, 1, {5000}) +
         Planets(2, 2, {6000, 11000}) + Planets(3, 4, {7000}) + Moons(1, 3) + Moons(3, 2),
     3,
     3,
     2,
     {6000, 11000},
     {0, 2}},
    // The 21st moon ends the load: the planets after it are never read.
    {"PlanetWith25Moons",
     kOneStar + "INSERT INTO hilight VALUES (1);" + Planets(1, 1, {5000, 10000}) + Moons(1, 25) +
         Moons(2, 3),
     3,
     3,
     1,
     {5000},
     {20}},
    {"SuccessivePlanetsOnEqualOrbitsMerge",
     kOneStar + "INSERT INTO hilight VALUES (1);" + Planets(1, 1, {5000, 5000, 10000}) +
         Moons(1, 2) + Moons(2, 3),
     3,
     3,
     1,
     {5000, 10000},
     {5, 0}},
    {"EqualOrbitsApartStaySeparate",
     kOneStar + "INSERT INTO hilight VALUES (1);" + Planets(1, 1, {5000, 10000, 5000}),
     3,
     3,
     1,
     {5000, 10000, 5000},
     {0, 0, 0}},
    {"TwentyOnePlanets",
     kOneStar + "INSERT INTO hilight VALUES (1);" +
         Planets(1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}),
     3,
     3,
     1,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
     std::vector<int>(20, 0)},
    // Runaway statements end within the load's budget as an empty sky.
    {"RunawayStarsView",
     "CREATE TABLE hilight (starid INTEGER UNIQUE); INSERT INTO hilight VALUES (1);"
     "CREATE VIEW stars AS " +
         kRunaway +
         "SELECT i AS starid, 0.0 AS x, 0.0 AS y, 0.0 AS z, 0 AS class, 0.1 AS intensity FROM c",
     0,
     0,
     0,
     {},
     {}},
    {"RunawayHilightView",
     "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name, x, y, z, class, intensity);" +
         InsertStars(3) + "CREATE VIEW hilight AS " + kRunaway + "SELECT i AS starid FROM c",
     0,
     0,
     0,
     {},
     {}},
    {"RunawayPlanetsView",
     "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name, x, y, z, class, intensity);" +
         InsertStars(3) +
         "CREATE TABLE hilight (starid); INSERT INTO hilight VALUES (2);"
         "CREATE TABLE moons (planetid, orbitdistance, color); CREATE VIEW planets AS " +
         kRunaway +
         "SELECT i AS planetid, 2 AS starid, 1000.0*i AS orbitdistance, 0 AS color FROM c "
         "WHERE i % 1000 = 0",
     0,
     0,
     0,
     {},
     {}},
    {"FiftyThousandStars", std::string(kSchema) + InsertStars(50000), 32768, 32768, 0, {}, {}},
    // A schema changed by the user may hold NULLs anywhere; they read as 0.
    {"NullsInEveryColumn",
     "CREATE TABLE stars (starid INTEGER PRIMARY KEY, x, y, z, class, intensity);"
     "CREATE TABLE hilight (starid);"
     "CREATE TABLE planets (planetid INTEGER PRIMARY KEY, starid, orbitdistance, color);"
     "CREATE TABLE moons (moonid INTEGER PRIMARY KEY, planetid, orbitdistance, color);"
     "INSERT INTO stars VALUES (1,NULL,NULL,NULL,NULL,NULL);"
     "INSERT INTO hilight VALUES (1);"
     "INSERT INTO planets VALUES (1,1,NULL,NULL);"
     "INSERT INTO moons VALUES (1,1,7,NULL);",
     1,
     1,
     1,
     {0},
     {1}},
};

class SceneLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(SceneLoad, ReadsStarsSelectionAndSystem) {
    const LoadCase& c = GetParam();
    auto db = view_test::OpenMemory();
    Exec(db.get(), c.sql);
    GalaxyScene scene;
    LoadScene(scene, db.get());

    EXPECT_EQ(scene.m_starCount, c.starCount);
    EXPECT_EQ(scene.m_loadedStars, c.loadedStars);
    EXPECT_EQ(scene.m_selectedStar, c.selectedStar);
    // Loaded even when empty, so an empty galaxy is not read on every frame.
    EXPECT_NE(scene.m_starVertices, nullptr);
    EXPECT_NE(scene.m_starColours, nullptr);
    if (c.selectedStar == 0) return;
    ASSERT_EQ(scene.m_planetCount, static_cast<int>(c.planetOrbits.size()));
    for (int i = 0; i < scene.m_planetCount; ++i) {
        EXPECT_FLOAT_EQ(scene.m_planets[i].orbit, c.planetOrbits[i]) << "planet " << i;
        EXPECT_EQ(scene.m_moonCount[i], c.moonCounts[i]) << "planet " << i;
    }
    for (int i = scene.m_planetCount; i < kMaxPlanets; ++i) EXPECT_EQ(scene.m_moonCount[i], 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoad, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLoad, StoresStarRowsAndMoons) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), std::string(kSchema) +
                       "INSERT INTO stars VALUES (1,'a',0.25,-0.5,0.125,5,0.2);"
                       "INSERT INTO stars VALUES (2,'b',1,2,3,-3,0.1);"
                       "INSERT INTO hilight VALUES (2);" +
                       Planets(2, 1, {5500}) + Moons(1, 2));
    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_EQ(scene.m_loadedStars, 2);
    const float* v = scene.m_starVertices.get();
    EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{0.25f, -0.5f, 0.125f, 1, 2, 3}));
    const float* c = scene.m_starColours.get();
    // Class 5 is entry 8 (207, 232, 251), scaled by intensity 0.2.
    EXPECT_FLOAT_EQ(c[0], 207 * kByteToUnit * 0.2f);
    EXPECT_FLOAT_EQ(c[2], 251 * kByteToUnit * 0.2f);
    EXPECT_EQ(c[3], 1.0f);
    for (int i = 4; i < 7; ++i) EXPECT_GE(c[i], 1.0f);  // highlighted
    EXPECT_EQ(scene.m_selectedStar, 2);
    EXPECT_EQ(scene.m_selectedClass, -3);
    EXPECT_EQ(scene.m_planets[0].colour, 3);
    EXPECT_FLOAT_EQ(scene.m_moons[0][1].orbit, 1000);
    EXPECT_EQ(scene.m_moons[0][1].colour, 2);
}

// The reader called as the engine calls it, with the texts the engine makes
// of numbers and a few it could be handed by a changed schema.
TEST(SceneLoad, StarRowReadsNumberTexts) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {{"0.5", 0.5f},   {"-4.874e-05", -4.874e-05f},
                          {"1.25", 1.25f}, {"  0.25", 0.25f},
                          {"+2", 2.0f},    {"3abc", 3.0f},
                          {"abc", 0.0f},   {"", 0.0f},
                          {nullptr, 0.0f}, {"-0.000000001", -1e-9f}};
    for (const Case& c : cases) {
        GalaxyScene scene;
        scene.m_starCount = 1;
        scene.m_starVertices.reset(new float[3]);
        scene.m_starColours.reset(new float[4]);
        char* values[] = {const_cast<char*>(c.text), const_cast<char*>("1"), const_cast<char*>("2"),
                          const_cast<char*>("0"),    const_cast<char*>("1"), nullptr};
        EXPECT_EQ(ReadStarRow(&scene, 6, values, nullptr), 0);
        EXPECT_FLOAT_EQ(scene.m_starVertices[0], c.value) << (c.text ? c.text : "NULL");
        // The capacity is reached: the next row stops the statement.
        EXPECT_NE(ReadStarRow(&scene, 6, values, nullptr), 0);
        EXPECT_EQ(scene.m_loadedStars, 1);
    }
}

// With "PRAGMA empty_result_callbacks" an empty result comes as a call
// without values: no row, nothing changed.
TEST(SceneLoad, ReadersTakeAnEmptyResult) {
    GalaxyScene scene;
    scene.m_starCount = 4;
    scene.m_selectedStar = 9;
    scene.m_planetCount = 2;
    for (auto reader : {ReadStarCount, ReadStarRow, ReadSelection, ReadSystemRow})
        EXPECT_EQ(reader(&scene, 4, nullptr, nullptr), 0);
    EXPECT_EQ(scene.m_starCount, 4);
    EXPECT_EQ(scene.m_loadedStars, 0);
    EXPECT_EQ(scene.m_selectedStar, 9);
    EXPECT_EQ(scene.m_planetCount, 2);
}

TEST(SceneLoad, SeveralHighlightsAllWhiteOneSelected) {
    auto db = view_test::OpenMemory();
    Exec(db.get(),
         std::string(kSchema) + InsertStars(10) + "INSERT INTO hilight VALUES (4),(7),(9);");
    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_EQ(scene.m_loadedStars, 10);
    int white = 0;
    for (int s = 0; s < 10; ++s) {
        const float* c = &scene.m_starColours[s * 4];
        if (c[0] >= 1.0f && c[1] >= 1.0f && c[2] >= 1.0f) ++white;
    }
    EXPECT_EQ(white, 3);
    EXPECT_TRUE(scene.m_selectedStar == 4 || scene.m_selectedStar == 7 || scene.m_selectedStar == 9)
        << scene.m_selectedStar;
}

// A second load must not keep the system or moon counts of the first.
TEST(SceneLoad, ReloadReplacesSelectionAndSystem) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), kOneStar + "INSERT INTO hilight VALUES (1);" +
                       Planets(1, 1, {5000, 10000, 15000}) + Moons(2, 4) + Moons(3, 6) +
                       Planets(2, 4, {5000}) + Moons(4, 1));
    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_EQ(scene.m_planetCount, 3);

    Exec(db.get(), "DELETE FROM hilight; INSERT INTO hilight VALUES (2);");
    LoadScene(scene, db.get());
    EXPECT_EQ(scene.m_selectedStar, 2);
    EXPECT_EQ(scene.m_planetCount, 1);
    EXPECT_EQ(scene.m_moonCount[0], 1);
    EXPECT_EQ(scene.m_moonCount[1], 0);
    EXPECT_EQ(scene.m_moonCount[2], 0);

    Exec(db.get(), "DELETE FROM hilight;");
    LoadScene(scene, db.get());
    EXPECT_EQ(scene.m_selectedStar, 0);
}

TEST(SceneLoad, InvalidateKeepsCountUntilNextLoad) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), std::string(kSchema) + InsertStars(12));
    GalaxyScene scene;
    LoadScene(scene, db.get());
    Exec(db.get(), "DELETE FROM stars WHERE starid > 5;");
    InvalidateScene(scene);
    EXPECT_EQ(scene.m_starVertices, nullptr);
    EXPECT_EQ(scene.m_starColours, nullptr);
    EXPECT_EQ(scene.m_starCount, 12);
    LoadScene(scene, db.get());
    EXPECT_EQ(scene.m_starCount, 5);
    EXPECT_EQ(scene.m_loadedStars, 5);
}

TEST(SceneLoad, NoMemoryForStarsDrawsNoneButKeepsSelection) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), kOneStar + "INSERT INTO hilight VALUES (1);" + Planets(1, 1, {5000}));
    GalaxyScene scene;
    LoadScene(scene, db.get(), [](std::size_t) -> float* { return nullptr; });
    EXPECT_EQ(scene.m_starCount, 0);
    EXPECT_EQ(scene.m_loadedStars, 0);
    EXPECT_NE(scene.m_starVertices, nullptr);  // still loaded: no retry every frame
    EXPECT_EQ(scene.m_selectedStar, 1);
    EXPECT_EQ(scene.m_planetCount, 1);
}

// The learner's own hilight may name a star many times; each star is read
// once, the last ones too, and lit.
TEST(SceneLoad, EachStarOnceHoweverOftenHighlighted) {
    auto db = view_test::OpenMemory();
    Exec(db.get(),
         "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x, y, z, class, intensity);"
         "CREATE TABLE hilight (starid INTEGER);"
         "INSERT INTO stars VALUES (1,'a',0.1,0,0,0,0.5), (2,'b',0.2,0,0,0,0.5),"
         "(3,'c',0.3,0,0,0,0.5), (4,'d',0.4,0,0,0,0.5);"
         "INSERT INTO hilight VALUES (1), (1), (1), (3), (3);");
    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_EQ(scene.m_loadedStars, 4);
    const float x[] = {0.1f, 0.2f, 0.3f, 0.4f};
    const bool lit[] = {true, false, true, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(scene.m_starVertices[i * 3], x[i]) << "star " << i + 1;
        // A lit star gets a whole unit on top of its colour.
        EXPECT_EQ(scene.m_starColours[i * 4] > 1.0f, lit[i]) << "star " << i + 1;
    }
}

// Another program's write holds the file for a moment: the scene is read
// again at the next paint rather than kept as an empty sky.
TEST(SceneLoad, ALockedFileIsReadAgainAtTheNextLoad) {
    support::TempDir dir;
    const std::string file = dir / "galaxy.db";
    sqlite3* reader = nullptr;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    Exec(writer, std::string(kSchema) + InsertStars(5) + "INSERT INTO hilight VALUES (2);");
    Exec(writer, "BEGIN EXCLUSIVE");
    GalaxyScene scene;
    LoadScene(scene, reader);
    EXPECT_EQ(scene.m_starVertices, nullptr);
    EXPECT_EQ(scene.m_starCount, 0);
    EXPECT_EQ(scene.m_selectedStar, 0);
    Exec(writer, "COMMIT");
    LoadScene(scene, reader);
    EXPECT_NE(scene.m_starVertices, nullptr);
    EXPECT_EQ(scene.m_loadedStars, 5);
    EXPECT_EQ(scene.m_selectedStar, 2);
    sqlite3_close(writer);
    sqlite3_close(reader);
}

// A lock met after the star count (the learner's hilight read from another,
// locked file) leaves the scene unloaded too, rather than read without its
// highlights and kept.
TEST(SceneLoad, ALockMetAfterTheCountIsReadAgainToo) {
    support::TempDir dir;
    const std::string galaxy = dir / "galaxy.db";
    const std::string marks = dir / "marks.db";
    sqlite3* reader = nullptr;
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(galaxy.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(marks.c_str(), &writer), SQLITE_OK);
    Exec(reader, std::string(kSchema) + InsertStars(5) + "DROP TABLE hilight;");
    Exec(writer, "CREATE TABLE marks (starid INTEGER); INSERT INTO marks VALUES (2);");
    Exec(reader, "ATTACH '" + marks +
                     "' AS other;"
                     "CREATE TEMP VIEW hilight AS SELECT starid FROM other.marks;");
    Exec(writer, "BEGIN EXCLUSIVE");
    GalaxyScene scene;
    LoadScene(scene, reader);
    EXPECT_EQ(scene.m_starVertices, nullptr);
    Exec(writer, "COMMIT");
    LoadScene(scene, reader);
    EXPECT_EQ(scene.m_loadedStars, 5);
    EXPECT_EQ(scene.m_selectedStar, 2);
    sqlite3_close(writer);
    sqlite3_close(reader);
}

TEST(SceneLoad, NoConnectionIsAnEmptyScene) {
    GalaxyScene scene;
    scene.m_starCount = 7;
    scene.m_selectedStar = 3;
    LoadScene(scene, nullptr);
    EXPECT_EQ(scene.m_starCount, 0);
    EXPECT_EQ(scene.m_loadedStars, 0);
    EXPECT_EQ(scene.m_selectedStar, 0);
    EXPECT_NE(scene.m_starVertices, nullptr);
}

}  // namespace
