// Chapter 26, INSERT .. ON CONFLICT: the stars above 0.19 into chapter 15's
// expedition table in one statement, new ones noted 'new', those already
// there 'again' with the rest of their row kept. On the later chapters'
// galaxy chapter 15's table holds the stars with starid % 44 = 43, and the
// stars above 0.19 are those with starid % 44 of 42 or 43.
#include <gtest/gtest.h>

#include "guide/chapters.h"
#include "tests/guide/later_cases.h"

namespace {

using judging::JudgeCase;

// Checks verdicts on scripts that are judged by the table they leave and by the statement that
// wrote it last, not by a result set. Nearly every script first builds the earlier expedition
// table, may add a column, and then merges the brighter stars in one of many ways. The order of
// the fragments matters: the upsert needs the table and its UNIQUE starid to exist, and what
// follows it can change the verdict. The index counts from 0, so 25 is chapter 26.
constexpr int kChapter = 25;

// UNIQUE on starid is what ON CONFLICT (starid) needs; SQLite rejects the upsert without a
// matching unique constraint. The visit is left out of the INSERT, so SQLite numbers the rows
// itself. The limit 0.195 lets in star 43 but not star 42, which leaves both a known and a new
// star for the limit 0.19. Both statements end in a semicolon, so more SQL can follow directly.
#define CH26_TABLE                                                                         \
    "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, " \
    "note TEXT NOT NULL CHECK (note <> ''));"                                              \
    "INSERT INTO expedition (starid, note) SELECT starid, 'bright' FROM stars WHERE "      \
    "intensity > 0.195;"
// Gives each row a value that the upsert does not name. An update in place keeps it, while a row
// deleted and inserted again gets NULL, which shows the two apart.
#define CH26_PLANETS                                                                    \
    "ALTER TABLE expedition ADD COLUMN planets INTEGER;"                                \
    "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid = " \
    "expedition.starid);"
// Star 42 is new and goes in as 'new'. Star 43 collides on starid, so only its note changes to
// 'again' and its visit stays. The WHERE also matters to the parser: without one, SQLite can take
// the ON after a SELECT's table for a join condition. Run a second time, the statement would find
// its own new rows and turn their notes to 'again' as well.
#define CH26_UPSERT                                                                            \
    "INSERT INTO expedition (starid, note) SELECT starid, 'new' FROM stars WHERE intensity > " \
    "0.19 ON CONFLICT (starid) DO UPDATE SET note = 'again'"
// Ends right after the number, so whatever is appended must start with a space or a semicolon.
#define CH26_STARS " FROM stars WHERE intensity > 0.19"

// In Ch26Excluded, excluded.note is the 'new' that the INSERT tried to add, and the CASE turns it
// into 'again'. Ch26WhereTrue filters inside the subquery, so the outer SELECT needs a WHERE of
// its own before ON CONFLICT. Ch26OrIgnore and Ch26DoNothing leave 'bright' on the stars already
// there. The REPLACE forms get the notes right but delete the old row first, so it comes back with
// a newly assigned visit and, where the column exists, NULL planets.
const JudgeCase kCases[] = {
    {"Ch26Answer", kChapter, CH26_TABLE CH26_UPSERT, true, kGuru26Ok, false},
    {"Ch26AfterChapter16", kChapter, CH26_TABLE CH26_PLANETS THEN_RUN CH26_UPSERT, true, kGuru26Ok,
     false},
    // Other ways: excluded, no conflict target, a subquery with WHERE true,
    // a look afterwards.
    {"Ch26Excluded", kChapter,
     CH26_TABLE CH26_PLANETS
     "INSERT INTO expedition (starid, note) SELECT starid, 'new'" CH26_STARS
     " ON CONFLICT (starid) DO UPDATE SET note = CASE excluded.note WHEN 'new' THEN 'again' END",
     true, kGuru26Ok, false},
    {"Ch26NoConflictTarget", kChapter,
     CH26_TABLE "insert into main.expedition (starid, note) select starid, 'new'" CH26_STARS
                " on conflict do update set note = 'again'",
     true, kGuru26Ok, false},
    {"Ch26WhereTrue", kChapter,
     CH26_TABLE "INSERT INTO expedition (starid, note) SELECT starid, 'new' FROM (SELECT starid "
                "FROM stars WHERE intensity > 0.19) WHERE true ON CONFLICT (starid) DO UPDATE "
                "SET note = 'again'",
     true, kGuru26Ok, false},
    {"Ch26LookAfter", kChapter, CH26_TABLE CH26_UPSERT THEN_RUN "SELECT * FROM expedition", true,
     kGuru26Ok, false},

    {"Ch26NoTable", kChapter, "SELECT 1", false, kGuru26No1, false},
    {"Ch26StarIdNotUnique", kChapter,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);"
     "INSERT INTO expedition SELECT starid, 'new'" CH26_STARS,
     false, kGuru26No1, false},
    {"Ch26OnlyChapter15", kChapter, CH26_TABLE "SELECT 1", false, kGuru26No2, false, "568 stars"},
    {"Ch26NotesByUpdate", kChapter,
     CH26_TABLE "INSERT INTO expedition (starid, note) SELECT starid, 'new' FROM stars WHERE "
                "starid % 44 = 42; UPDATE expedition SET note = 'again' WHERE starid % 44 = 43",
     false, kGuru26No3, false, "an UPDATE of expedition after your last INSERT"},
    // Filled under another name and renamed: nothing wrote expedition.
    {"Ch26FilledUnderAnotherName", kChapter,
     "CREATE TABLE voyage (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, note TEXT);"
     "INSERT INTO voyage (starid, note) SELECT starid, 'new'" CH26_STARS
     "; ALTER TABLE voyage RENAME TO expedition",
     false, kGuru26No3, false, "no statement that wrote expedition"},
    {"Ch26DeleteAfterTheUpsert", kChapter,
     CH26_TABLE CH26_UPSERT "; DELETE FROM expedition WHERE starid < 0", false, kGuru26No3, false,
     "a DELETE of expedition"},
    {"Ch26OrIgnore", kChapter,
     CH26_TABLE "INSERT OR IGNORE INTO expedition (starid, note) SELECT starid, 'new'" CH26_STARS,
     false, kGuru26No5, false},
    {"Ch26DoNothing", kChapter,
     CH26_TABLE "INSERT INTO expedition (starid, note) SELECT starid, 'new'" CH26_STARS
                " ON CONFLICT (starid) DO NOTHING",
     false, kGuru26No5, false},
    // Two statements sharing the work: the last one alone does not do it.
    {"Ch26UpdateThenInsert", kChapter,
     CH26_TABLE "UPDATE expedition SET note = 'again'; INSERT OR IGNORE INTO expedition (starid, "
                "note) SELECT starid, 'new'" CH26_STARS,
     false, kGuru26No5, false},
    // The note the INSERT brought, for the stars already there too.
    {"Ch26ExcludedNoteEverywhere", kChapter,
     CH26_TABLE "INSERT INTO expedition (starid, note) SELECT starid, 'again'" CH26_STARS
                " ON CONFLICT (starid) DO UPDATE SET note = excluded.note",
     false, kGuru26No5, false},
    {"Ch26NotesSwapped", kChapter,
     CH26_TABLE "INSERT INTO expedition (starid, note) SELECT starid, 'again'" CH26_STARS
                " ON CONFLICT (starid) DO UPDATE SET note = 'new'",
     false, kGuru26No5, false},
    {"Ch26OrReplace", kChapter,
     CH26_TABLE CH26_PLANETS
     "INSERT OR REPLACE INTO expedition (starid, note) SELECT starid, CASE WHEN starid IN "
     "(SELECT starid FROM expedition) THEN 'again' ELSE 'new' END" CH26_STARS,
     false, kGuru26No4, false},
    // Without a column of its own added, the visit alone is lost.
    {"Ch26ReplaceInto", kChapter,
     CH26_TABLE "REPLACE INTO expedition (starid, note) SELECT starid, CASE WHEN starid IN "
                "(SELECT starid FROM expedition) THEN 'again' ELSE 'new' END" CH26_STARS,
     false, kGuru26No4, false},
    // The stars picked by this galaxy's pattern: right today, but the star
    // made brighter on trial does not come in.
    {"Ch26TypedIn", kChapter,
     CH26_TABLE "INSERT INTO expedition (starid, note) SELECT starid, 'new' FROM stars WHERE "
                "starid % 44 >= 42 ON CONFLICT (starid) DO UPDATE SET note = 'again'",
     false, kGuru26No5, false},
};

// Ch26TempExpedition fills the real table first; the unqualified upsert then goes to the temp one,
// and main.expedition keeps its 568 'bright' rows. In Ch26RollbackTrigger the trigger must come
// after the upsert: created earlier, it would fire on the upsert's own DO UPDATE and roll back the
// open transaction. Ch26ExpeditionRenamed expects the same page as a script that never made the
// table, since the name is gone although the rows remain.
const JudgeCase kBadInput[] = {
    {"Ch26TempExpedition", kChapter,
     CH26_TABLE "CREATE TEMP TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER UNIQUE, "
                "note TEXT);" CH26_UPSERT,
     false, kGuru26No2, false, "DROP TABLE temp.expedition"},
    {"Ch26NoJournal", kChapter, CH26_TABLE CH26_UPSERT "; PRAGMA journal_mode = OFF", false,
     kTrialSetting, false, "journal_mode"},
    {"Ch26QueryOnly", kChapter, CH26_TABLE CH26_UPSERT "; PRAGMA query_only = ON", false,
     kTrialSetting, false, "query_only"},
    {"Ch26RollbackTrigger", kChapter,
     CH26_TABLE "BEGIN;" CH26_UPSERT
                "; CREATE TRIGGER t AFTER UPDATE ON expedition BEGIN SELECT RAISE(ROLLBACK, "
                "'no'); END",
     false, kTrialRefused, false, "a trigger of yours can end a transaction"},
    {"Ch26ExpeditionRenamed", kChapter,
     CH26_TABLE CH26_UPSERT "; ALTER TABLE expedition RENAME TO voyage", false, kGuru26No1, false},
    {"Ch26StarsEmptied", kChapter, CH26_TABLE CH26_UPSERT "; DELETE FROM stars", false, kNot25k,
     false},
};

// The tests pass different arguments to the shared check, so each table needs its own class to
// reach the right one.
class Chapter26Cases : public judging::LaterChapterCases {};
class Chapter26BadInput : public judging::LaterChapterCases {};

// The second argument is written out here only to reach the third, which the bad input below
// leaves at its default.
TEST_P(Chapter26Cases, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam(), true, true);
}
TEST_P(Chapter26BadInput, GiveTheirVerdictAndLeaveTheDataAlone) {
    ExpectVerdictLeavingDataAlone(GetParam(), false);
}

// Names must be unique within each suite, so a copied case needs a new name as well as new SQL.
const auto kName = [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Chapter26, Chapter26Cases, testing::ValuesIn(kCases), kName);
INSTANTIATE_TEST_SUITE_P(Chapter26, Chapter26BadInput, testing::ValuesIn(kBadInput), kName);

}  // namespace
