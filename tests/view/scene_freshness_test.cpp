// The rule that decides whether the view reads its scene again after a run:
// for each kind of run, the scene the view holds once the rule has had its
// say is the scene a fresh read of the file gives, and the runs that only
// read spare the read.
#include "view/scene_freshness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "query/query_runner.h"
#include "query/result_table.h"
#include "tests/view/scene_fixture.h"
#include "view/galaxy_scene.h"
#include "view/scene_loading.h"

using view_test::Exec;
using view_test::InsertStars;
using view_test::kSchema;

namespace {

// 40 stars, star 5 highlighted with two planets, the second with three moons.
const std::string kGalaxy = std::string(kSchema) + InsertStars(40) +
                            "INSERT INTO hilight VALUES (5);"
                            "INSERT INTO planets VALUES (1,5,4000,'p',3,10), (2,5,9000,'q',5,10);"
                            "INSERT INTO moons VALUES (1,2,300,'m',2,1), (2,2,600,'n',4,1),"
                            "(3,2,900,'o',6,1);";

// What the view draws, as plain values.
struct Sky {
    std::vector<float> vertices;
    std::vector<float> colours;
    int selectedStar;
    std::vector<float> planets;
    std::vector<int> moons;
    bool operator==(const Sky& other) const {
        return vertices == other.vertices && colours == other.colours &&
               selectedStar == other.selectedStar && planets == other.planets &&
               moons == other.moons;
    }
};

Sky SkyOf(const GalaxyScene& scene) {
    Sky sky;
    const int stars = scene.m_starVertices ? scene.m_loadedStars : 0;
    sky.vertices.assign(scene.m_starVertices.get(), scene.m_starVertices.get() + stars * 3);
    sky.colours.assign(scene.m_starColours.get(), scene.m_starColours.get() + stars * 4);
    sky.selectedStar = scene.m_selectedStar;
    if (scene.m_selectedStar != 0) {
        for (int i = 0; i < scene.m_planetCount; ++i) {
            sky.planets.push_back(scene.m_planets[i].orbit);
            sky.moons.push_back(scene.m_moonCount[i]);
        }
    }
    return sky;
}

Sky FreshSky(sqlite3* db) {
    GalaxyScene fresh;
    LoadScene(fresh, db);
    return SkyOf(fresh);
}

support::Db OpenFile(const std::string& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open(file.c_str(), &db);
    support::Db owned(db);
    if (rc != SQLITE_OK) owned.reset();
    return owned;
}

// A galaxy file written by a connection of its own, as orbitra-gen writes it.
void MakeGalaxyFile(const std::string& file, const std::string& sql) {
    support::Db maker = OpenFile(file);
    ASSERT_NE(maker, nullptr);
    Exec(maker.get(), sql);
}

enum class Reload { kNo, kYes, kEither };

struct FreshnessCase {
    const char* name;
    // Run before the view's load, as a run of its own.
    std::string before;
    // The learner's run after the load.
    std::string run;
    Reload reload;
    // Run by another process (the sqlite3 shell) between the load and the run.
    std::string otherProcess = "";
    // The run goes to a new connection on another galaxy, as after the file
    // follow or a regeneration.
    bool replacedFile = false;
    // Run on the view's connection between the load and the run, not as a run.
    std::string sameConnection = "";
};

std::ostream& operator<<(std::ostream& out, const FreshnessCase& c) { return out << c.name; }

std::string TenThousand(const std::string& statement) {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += statement;
    return text;
}

const FreshnessCase kCases[] = {
    {"Select", "", "SELECT * FROM stars JOIN hilight USING (starid)", Reload::kNo},
    {"SelectOne", "", "SELECT 1", Reload::kNo},
    {"ValuesAndWith", "", "VALUES (1); WITH t AS (SELECT 2) SELECT * FROM t", Reload::kNo},
    {"Explain", "", "EXPLAIN UPDATE stars SET x = 0; EXPLAIN QUERY PLAN DELETE FROM hilight",
     Reload::kNo},
    {"FailingSelect", "", "SELECT nosuchcolumn FROM stars", Reload::kNo},
    {"TenThousandReads", "", TenThousand("SELECT count(*) FROM stars;"), Reload::kNo},
    {"Update", "", "UPDATE stars SET x = x + 1", Reload::kYes},
    {"WithUpdate", "", "WITH t AS (SELECT 3) UPDATE stars SET y = (SELECT * FROM t)", Reload::kYes},
    {"UpdateMatchingNothing", "", "UPDATE stars SET x = 0 WHERE starid < 0", Reload::kEither},
    {"TenThousandTinyUpdates", "", TenThousand("UPDATE stars SET x = x + 1 WHERE starid = 7;"),
     Reload::kYes},
    // Rows 1 to 3 take x = 9, then row 4 meets row 1's id: FAIL keeps the
    // rows changed before it.
    {"FailedUpdateKeepsItsPartialEffect", "",
     "UPDATE OR FAIL stars SET x = 9, starid = CASE starid WHEN 4 THEN 1 ELSE starid END",
     Reload::kYes},
    {"RollbackAfterAnUpdate", "BEGIN; UPDATE stars SET x = x + 1", "ROLLBACK", Reload::kYes},
    {"RollbackToASavepoint", "BEGIN; SAVEPOINT a; DELETE FROM hilight", "ROLLBACK TO a",
     Reload::kYes},
    {"TriggerOnALearnersTableWritesStars",
     "CREATE TABLE notes (t); CREATE TRIGGER w AFTER INSERT ON notes BEGIN "
     "UPDATE stars SET z = 1 WHERE starid < 10; END",
     "INSERT INTO notes VALUES ('x')", Reload::kYes},
    {"HilightDroppedAndMadeAView", "",
     "DROP TABLE hilight; CREATE VIEW hilight AS SELECT 2 AS starid", Reload::kYes},
    // The view reads the galaxy's own hilight: nothing it draws changes.
    {"TempHilight", "", "CREATE TEMP TABLE hilight (starid); INSERT INTO temp.hilight VALUES (3)",
     Reload::kEither},
    // Changes the order of an unordered read, so the arrays.
    {"PragmaThatChangesHowAReadGoes", "", "PRAGMA reverse_unordered_selects = 1", Reload::kYes},
    // A PRAGMA acts as it is parsed: explained, or failing after it.
    {"ExplainedPragma", "", "EXPLAIN PRAGMA reverse_unordered_selects = 1", Reload::kYes},
    {"PragmaThatFailsToPrepare", "", "PRAGMA reverse_unordered_selects = 1 junk", Reload::kYes},
    // Another part of the program writes on the same connection, or ends the
    // learner's transaction (as quitting does), between the load and a run
    // that only reads.
    {"ThisConnectionWritesOutsideTheRun", "", "SELECT 1", Reload::kYes, "", false,
     "DELETE FROM hilight"},
    {"TheLearnersTransactionEndedOutsideTheRun", "BEGIN; UPDATE stars SET x = 0", "SELECT 1",
     Reload::kYes, "", false, "ROLLBACK"},
    {"AnotherProcessWrites", "", "SELECT 1", Reload::kYes,
     "UPDATE stars SET x = -x; DELETE FROM hilight"},
    {"AnotherProcessChangesTheSchema", "", "SELECT 1", Reload::kYes,
     "DROP TABLE hilight; CREATE TABLE hilight (starid); INSERT INTO hilight VALUES (9)"},
    {"ReplacedFile", "", "SELECT 1", Reload::kYes, "", true},
};

// A galaxy file, the view's scene loaded from it after the case's `before`,
// and what the case does between the load and the run.
class SceneFreshness : public testing::TestWithParam<FreshnessCase> {
  protected:
    void SetUp() override {
        const FreshnessCase& c = GetParam();
        const std::string file = m_dir / "galaxy.db";
        MakeGalaxyFile(file, kGalaxy);
        m_db = OpenFile(file);
        ASSERT_NE(m_db, nullptr);
        // Ten thousand commits without waiting for the disk each time.
        Exec(m_db.get(), "PRAGMA synchronous = OFF");
        if (!c.before.empty()) {
            ASSERT_TRUE(RunQuery(m_db.get(), c.before, m_table).succeeded);
        }
        LoadScene(m_scene, m_db.get());
        m_before = SkyOf(m_scene);

        if (!c.otherProcess.empty()) {
            const support::CommandResult shell =
                support::RunCommand("sqlite3 '" + file + "' '" + c.otherProcess + "'");
            ASSERT_EQ(shell.status, 0) << shell.out;
        }
        if (!c.sameConnection.empty()) Exec(m_db.get(), c.sameConnection);
        m_runOn = m_db.get();
        if (c.replacedFile) {
            // Made as the first was, so that only the connection tells them apart.
            const std::string other = m_dir / "new.db";
            MakeGalaxyFile(other, std::string(kSchema) + InsertStars(12));
            m_replacement = OpenFile(other);
            ASSERT_NE(m_replacement, nullptr);
            m_runOn = m_replacement.get();
        }
    }

    // The case's expectation of a read, against whether one was made.
    void ExpectRead(bool read, const Sky& fresh) const {
        if (GetParam().reload == Reload::kNo) {
            EXPECT_FALSE(read);
        } else if (GetParam().reload == Reload::kYes) {
            EXPECT_TRUE(read);
            // The case changes what the view draws: a missed read would show.
            EXPECT_FALSE(m_before == fresh);
        }
    }

    support::TempDir m_dir;
    support::Db m_db;
    support::Db m_replacement;
    sqlite3* m_runOn = nullptr;
    ResultTable m_table;
    GalaxyScene m_scene;
    Sky m_before;
};

TEST_P(SceneFreshness, TheViewHoldsWhatAFreshReadGives) {
    const QueryOutcome outcome = RunQuery(m_runOn, GetParam().run, m_table);
    const bool stale = SceneMayBeStale(m_scene.m_readMark, m_runOn, outcome.mayHaveChanged);
    if (stale) LoadScene(m_scene, m_runOn);

    const Sky fresh = FreshSky(m_runOn);
    EXPECT_TRUE(SkyOf(m_scene) == fresh);
    ExpectRead(stale, fresh);
}

// The window's way after a run that succeeded: the run's own thread reads the
// scene as soon as the statements have ended, and the frame draws its rows as
// they come; a failed run is read after it, by the rule above.
TEST_P(SceneFreshness, TheRunsOwnThreadReadsWhatAFreshReadGives) {
    auto read = std::make_shared<SceneReadAfterRun>(m_scene);
    BackgroundRun run(m_runOn, GetParam().run, m_table, BackgroundRun::RunFunction(),
                      SceneReadAfterRun::FollowUpOf(read));
    const QueryOutcome outcome = run.TakeOutcome();
    std::vector<float> drawnVertices, drawnColours;
    const StarRowsDrawer draw = [&](const float* vertices, const float* colours, int rows) {
        drawnVertices.insert(drawnVertices.end(), vertices, vertices + rows * 3);
        drawnColours.insert(drawnColours.end(), colours, colours + rows * 4);
    };
    const bool readByRun = run.FollowingUp();
    bool wasRead = readByRun;
    if (readByRun) {
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_TRUE(read->DrawAndTake(m_scene, &draw, [&run] { run.Finish(); }));
    } else {
        run.Finish();
        if (!outcome.succeeded) {
            wasRead = SceneMayBeStale(m_scene.m_readMark, m_runOn, outcome.mayHaveChanged);
            if (wasRead) LoadScene(m_scene, m_runOn);
        }
    }

    const Sky fresh = FreshSky(m_runOn);
    EXPECT_TRUE(SkyOf(m_scene) == fresh);
    if (readByRun) {
        EXPECT_EQ(drawnVertices, fresh.vertices);
        EXPECT_EQ(drawnColours, fresh.colours);
    }
    ExpectRead(wasRead, fresh);
}

INSTANTIATE_TEST_SUITE_P(Runs, SceneFreshness, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A scene not read whole (out of its budget, or kept from before it) is not
// the file's content: the end of any run reads again, a SELECT's too.
TEST(SceneFreshness, AnIncompleteLoadIsReadAgainAfterAnyRun) {
    auto db = view_test::OpenMemory();
    Exec(db.get(), std::string(kSchema) + InsertStars(5));
    GalaxyScene scene;
    LoadScene(scene, db.get());
    ASSERT_FALSE(SceneMayBeStale(scene.m_readMark, db.get(), false));
    Exec(db.get(),
         "ALTER TABLE stars RENAME TO galaxy; CREATE VIEW stars AS WITH RECURSIVE c(i) AS "
         "(SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i<30000000) SELECT i AS starid, 0.0 AS x, "
         "0.0 AS y, 0.0 AS z, 0 AS class, 0.1 AS intensity FROM c");
    LoadScene(scene, db.get());
    ASSERT_TRUE(scene.m_lastLoadIncomplete);
    EXPECT_TRUE(SceneMayBeStale(scene.m_readMark, db.get(), false));
}

}  // namespace
