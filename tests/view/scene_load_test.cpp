// Loading the galaxy view's scene from small fixture databases.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <limits>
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
    bool incomplete = false;      // out of the load's budget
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
     {},
     true},
    {"RunawayHilightView",
     "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name, x, y, z, class, intensity);" +
         InsertStars(3) + "CREATE VIEW hilight AS " + kRunaway + "SELECT i AS starid FROM c",
     0,
     0,
     0,
     {},
     {},
     true},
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
     {},
     true},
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
    EXPECT_EQ(scene.m_lastLoadIncomplete, c.incomplete);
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

// The reader handed rows of the engine's own values: the numbers as the
// engine stores them and a few texts a changed schema could hold. Each reads
// as atof of the engine's text of it.
TEST(SceneLoad, StarRowReadsNumberTexts) {
    struct Case {
        const char* value;  // an SQL expression
        float read;
    };
    const Case cases[] = {{"'0.5'", 0.5f},
                          {"-4.874e-05", -4.874e-05f},
                          {"1.25", 1.25f},
                          {"'  0.25'", 0.25f},
                          {"'+2'", 2.0f},
                          {"'3abc'", 3.0f},
                          {"'abc'", 0.0f},
                          {"''", 0.0f},
                          {"NULL", 0.0f},
                          {"-0.000000001", -1e-9f},
                          {"7", 7.0f},
                          {"x'33'", 3.0f},
                          {"16777217", 16777216.0f},
                          {"-1e-310", -0.0f},
                          {"1e300", std::numeric_limits<float>::infinity()}};
    auto db = view_test::OpenMemory();
    for (const Case& c : cases) {
        GalaxyScene scene;
        scene.m_starCount = 1;
        scene.m_starVertices.reset(new float[3]);
        scene.m_starColours.reset(new float[4]);
        const std::string sql = std::string("SELECT ") + c.value + ", 1, 2, 0, 1, NULL";
        sqlite3_stmt* row = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &row, nullptr), SQLITE_OK) << sql;
        ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
        EXPECT_TRUE(ReadStarRow(scene, row));
        EXPECT_FLOAT_EQ(scene.m_starVertices[0], c.read) << c.value;
        // Bit for bit: -0 and +0 are other values.
        EXPECT_EQ(std::signbit(scene.m_starVertices[0]), std::signbit(c.read)) << c.value;
        // The capacity is reached: the next row stops the statement.
        EXPECT_FALSE(ReadStarRow(scene, row));
        EXPECT_EQ(scene.m_loadedStars, 1);
        sqlite3_finalize(row);
    }
}

// A REAL just past the halfway point between two floats: narrowed itself it
// rounds up, but its 15-digit text, which the view has always read, lies
// below the halfway point and rounds down. The load reads what the text says.
TEST(SceneLoad, RealsReadAsTheirTextNarrows) {
    // 1 + 2^-24 is halfway between the floats 1 and 1 + 2^-23.
    const double halfway = 1.0 + std::ldexp(1.0, -24);
    const double value = std::nextafter(halfway, 2.0);
    ASSERT_NE(static_cast<float>(value), 1.0f);
    auto db = view_test::OpenMemory();
    Exec(db.get(), kSchema);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), "INSERT INTO stars VALUES (1,'s',?1,?1,?1,0,?1)", -1,
                                 &insert, nullptr),
              SQLITE_OK);
    sqlite3_bind_double(insert, 1, value);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    // The text the engine makes of it.
    sqlite3_stmt* text = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db.get(), "SELECT CAST(x AS TEXT) FROM stars", -1, &text, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(text), SQLITE_ROW);
    const float fromText = static_cast<float>(
        std::strtod(reinterpret_cast<const char*>(sqlite3_column_text(text, 0)), nullptr));
    sqlite3_finalize(text);
    ASSERT_EQ(fromText, 1.0f);

    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_EQ(scene.m_loadedStars, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(scene.m_starVertices[i], fromText) << "axis " << i;
    // Class 0 is white: the intensity is each colour component.
    EXPECT_EQ(scene.m_starColours[0], 255 * kByteToUnit * fromText);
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

// A lock met after the star count (the learner's hilight, a view of the
// galaxy's own, reads its marks from another, locked file through a function
// of theirs) leaves the scene unloaded too, rather than read without its
// highlights and kept.
TEST(SceneLoad, ALockMetAfterTheCountIsReadAgainToo) {
    support::TempDir dir;
    const std::string galaxy = dir / "galaxy.db";
    const std::string marks = dir / "marks.db";
    sqlite3* reader = nullptr;
    sqlite3* writer = nullptr;
    sqlite3* marksReader = nullptr;
    ASSERT_EQ(sqlite3_open(galaxy.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(marks.c_str(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(marks.c_str(), &marksReader), SQLITE_OK);
    Exec(writer, "CREATE TABLE marks (starid INTEGER); INSERT INTO marks VALUES (2);");
    ASSERT_EQ(sqlite3_create_function(reader, "mark", 0, SQLITE_UTF8, marksReader, view_test::Mark,
                                      nullptr, nullptr),
              SQLITE_OK);
    Exec(reader, std::string(kSchema) + InsertStars(5) +
                     "DROP TABLE hilight; CREATE VIEW hilight AS SELECT mark() AS starid;");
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
    sqlite3_close(marksReader);
}

// The learner's own hilight in every shape it can take: 1,001 of 25,000
// stars highlighted. Each shape reads in the load's budget, lights the same
// stars and draws every star once; what is read is the galaxy's own tables,
// whatever a TEMP table of the same name holds.
struct HilightShape {
    const char* name;
    std::string sql;  // run after the schema and the stars
    int lit;
    int selectedStar;
};

std::ostream& operator<<(std::ostream& out, const HilightShape& c) { return out << c.name; }

const std::string kMarks = " FROM stars WHERE starid BETWEEN 10000 AND 11000";

const HilightShape kHilightShapes[] = {
    {"UniqueIndex", "INSERT INTO hilight SELECT starid" + kMarks, 1001, 10000},
    {"NoIndex",
     "DROP TABLE hilight; CREATE TABLE hilight (starid INTEGER);"
     "INSERT INTO hilight SELECT starid" +
         kMarks,
     1001, 10000},
    {"Untyped",
     "DROP TABLE hilight; CREATE TABLE hilight (starid);"
     "INSERT INTO hilight SELECT starid" +
         kMarks,
     1001, 10000},
    {"UntypedThreeTimesEach",
     "DROP TABLE hilight; CREATE TABLE hilight (starid);"
     "INSERT INTO hilight SELECT starid" +
         kMarks +
         "; INSERT INTO hilight SELECT * FROM hilight;"
         "INSERT INTO hilight SELECT starid" +
         kMarks,
     1001, 10000},
    {"AsText",
     "DROP TABLE hilight; CREATE TABLE hilight (starid TEXT);"
     "INSERT INTO hilight SELECT CAST(starid AS TEXT)" +
         kMarks,
     1001, 10000},
    {"View", "DROP TABLE hilight; CREATE VIEW hilight AS SELECT starid" + kMarks, 1001, 10000},
    // The galaxy's hilight is what shows, not a TEMP one over its name.
    {"TempOverTheGalaxys",
     "INSERT INTO hilight SELECT starid" + kMarks +
         "; CREATE TEMP TABLE hilight (starid); INSERT INTO temp.hilight SELECT starid FROM "
         "stars WHERE starid < 5000",
     1001, 10000},
    {"TempAlone",
     "DROP TABLE hilight; CREATE TEMP TABLE hilight (starid);"
     "INSERT INTO hilight SELECT starid" +
         kMarks,
     0, 0},
    {"TempStarsOverTheGalaxys",
     "INSERT INTO hilight SELECT starid" + kMarks +
         "; CREATE TEMP TABLE stars AS SELECT * FROM main.stars WHERE starid BETWEEN 10000 AND "
         "10010",
     1001, 10000},
};

class HilightShapes : public testing::TestWithParam<HilightShape> {};

TEST_P(HilightShapes, ReadInTheBudgetEachStarOnce) {
    const HilightShape& c = GetParam();
    auto db = view_test::OpenMemory();
    Exec(db.get(), std::string(kSchema) + InsertStars(25000) + c.sql);
    GalaxyScene scene;
    LoadScene(scene, db.get());
    EXPECT_FALSE(scene.m_lastLoadIncomplete);
    EXPECT_EQ(scene.m_starCount, 25000);
    ASSERT_EQ(scene.m_loadedStars, 25000);
    int lit = 0;
    for (int s = 0; s < 25000; ++s) {
        // Stars come in starid order: star s + 1 has x = ((s + 1) % 101) / 100 - 0.5.
        EXPECT_EQ(scene.m_starVertices[s * 3], static_cast<float>((s + 1) % 101 / 100.0 - 0.5))
            << "star " << s + 1;
        const bool white = scene.m_starColours[s * 4] >= 1.0f;
        EXPECT_EQ(white, c.lit > 0 && s + 1 >= 10000 && s + 1 <= 11000) << "star " << s + 1;
        lit += white;
    }
    EXPECT_EQ(lit, c.lit);
    if (c.selectedStar == 0) {
        EXPECT_EQ(scene.m_selectedStar, 0);
    } else {
        EXPECT_GE(scene.m_selectedStar, 10000);
        EXPECT_LE(scene.m_selectedStar, 11000);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HilightShapes, testing::ValuesIn(kHilightShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// A galaxy whose reading runs out of the budget (the learner made stars an
// endless view) is not an empty sky: the last scene stays, its stars, star
// count, selection and system, and the load says it was incomplete. The
// next load that is read whole replaces it.
TEST(SceneLoad, ALoadOutOfBudgetKeepsTheLastScene) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), std::string(kSchema) + InsertStars(12) + "INSERT INTO hilight VALUES (3);" +
                       Planets(3, 1, {5000, 9000}) + Moons(2, 4));
    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_FALSE(scene.m_lastLoadIncomplete);
    const std::vector<float> vertices(scene.m_starVertices.get(), scene.m_starVertices.get() + 36);
    const std::vector<float> colours(scene.m_starColours.get(), scene.m_starColours.get() + 48);

    Exec(db.get(), "ALTER TABLE stars RENAME TO galaxy; CREATE VIEW stars AS " + kRunaway +
                       "SELECT i AS starid, 0.0 AS x, 0.0 AS y, 0.0 AS z, 0 AS class, "
                       "0.1 AS intensity FROM c;");
    // Twice: once after an invalidation, once over a scene still loaded.
    for (int load = 0; load < 2; ++load) {
        if (load == 0) InvalidateScene(scene);
        LoadScene(scene, db.get());
        EXPECT_TRUE(scene.m_lastLoadIncomplete) << "load " << load;
        EXPECT_EQ(scene.m_starCount, 12);
        ASSERT_EQ(scene.m_loadedStars, 12);
        ASSERT_NE(scene.m_starVertices, nullptr);
        EXPECT_EQ(std::vector<float>(scene.m_starVertices.get(), scene.m_starVertices.get() + 36),
                  vertices);
        EXPECT_EQ(std::vector<float>(scene.m_starColours.get(), scene.m_starColours.get() + 48),
                  colours);
        EXPECT_EQ(scene.m_selectedStar, 3);
        EXPECT_EQ(scene.m_planetCount, 2);
        EXPECT_EQ(scene.m_moonCount[1], 4);
    }

    Exec(db.get(),
         "DROP VIEW stars; ALTER TABLE galaxy RENAME TO stars; DELETE FROM hilight;"
         "DELETE FROM stars WHERE starid > 7;");
    InvalidateScene(scene);
    LoadScene(scene, db.get());
    EXPECT_FALSE(scene.m_lastLoadIncomplete);
    EXPECT_EQ(scene.m_starCount, 7);
    EXPECT_EQ(scene.m_loadedStars, 7);
    EXPECT_EQ(scene.m_selectedStar, 0);
}

// The star count, the system and the selection come from the galaxy's own
// tables too: TEMP planets and moons over theirs change nothing.
TEST(SceneLoad, TempTablesDoNotDecideTheSystem) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), std::string(kSchema) + InsertStars(6) + "INSERT INTO hilight VALUES (4);" +
                       Planets(4, 1, {5000}) + Moons(1, 2) +
                       "CREATE TEMP TABLE planets AS SELECT * FROM main.planets;"
                       "INSERT INTO temp.planets VALUES (9,4,8000,'t',3,10);"
                       "CREATE TEMP TABLE moons AS SELECT * FROM main.moons WHERE 0;"
                       "CREATE TEMP TABLE hilight (starid); INSERT INTO temp.hilight VALUES (5);"
                       "CREATE TEMP TABLE stars AS SELECT * FROM main.stars LIMIT 2;");
    GalaxyScene scene;
    LoadScene(scene, db.get());
    EXPECT_EQ(scene.m_starCount, 6);
    EXPECT_EQ(scene.m_selectedStar, 4);
    ASSERT_EQ(scene.m_planetCount, 1);
    EXPECT_EQ(scene.m_moonCount[0], 2);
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
