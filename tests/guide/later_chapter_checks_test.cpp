// The judgement of chapters 10 to 20, on a galaxy of their own with planets
// and moons: the learner's SQL runs first, then the judgement's checks and
// trials on the same connection, which must leave the learner's data alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "guide/archive_entries.h"
#include "guide/chapter_checks.h"
#include "guide/check_trial.h"
#include "query/query_runner.h"
#include "tests/guide/judge_cases.h"
#include "tests/guide/later_galaxy.h"
#include "tests/support/test_support.h"

namespace {

using judging::Count;
using judging::Dump;
using judging::JudgeCase;
using judging::kLaterGalaxy;
using judging::Name;
using support::EndsWith;

#define CH11_ANSWER                                                                               \
    "INSERT INTO hilight SELECT starid FROM (SELECT starid, COUNT(*) AS n FROM planets GROUP BY " \
    "starid) WHERE n = (SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM planets GROUP BY starid))"
constexpr const char* kCh11Answer = CH11_ANSWER;
// The same INSERT without its first word, to be written with OR IGNORE.
#define CH11_ANSWER_FROM_INTO                                                               \
    " INTO hilight SELECT starid FROM (SELECT starid, COUNT(*) AS n FROM planets GROUP BY " \
    "starid) WHERE n = (SELECT MAX(n) FROM (SELECT COUNT(*) AS n FROM planets GROUP BY starid))"
#define CH12_FIRST_TEN "INSERT INTO hilight SELECT starid FROM stars WHERE starid <= 10;"
#define CH12_ANSWER                                                                  \
    CH12_FIRST_TEN                                                                   \
    "SELECT s.name, p.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid " \
    "WHERE s.starid IN (SELECT starid FROM hilight)"
constexpr const char* kCh12Answer = CH12_ANSWER;
#define CH13_HIGHLIGHT \
    "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0"
#define CH13_VIEW                                                       \
    "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;" \
    "INSERT INTO hilight SELECT starid FROM bright WHERE class = 0"
constexpr const char* kCh13Answer = CH13_VIEW;
#define CH14_FILL                                                                                 \
    "INSERT INTO expedition (starid, note) SELECT starid, 'bright' FROM stars WHERE intensity > " \
    "0.195;"
#define CH14_ANSWER "CREATE TABLE expedition (starid INTEGER, note TEXT);" CH14_FILL
#define CH15_TABLE                                                                         \
    "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, " \
    "note TEXT NOT NULL CHECK (note <> ''));" CH14_FILL
#define CH16_COLUMN                                                                     \
    "ALTER TABLE expedition ADD COLUMN planets INTEGER;"                                \
    "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid = " \
    "expedition.starid);"
#define CH17_ANSWER "SELECT class, COUNT(*) FROM stars GROUP BY class HAVING COUNT(*) > 1800"
constexpr const char* kCh17Answer = CH17_ANSWER;
#define CH18_ANSWER                                          \
    "INSERT INTO hilight SELECT starid FROM planets EXCEPT " \
    "SELECT p.starid FROM planets p, moons m WHERE m.planetid = p.planetid"
constexpr const char* kCh18Answer = CH18_ANSWER;
#define CH18_ONE_MOON_OF_STAR_7                                                               \
    "INSERT INTO moons (planetid, orbitdistance, name, color, radius) SELECT MIN(planetid), " \
    "500, 'M', 1, 5 FROM planets WHERE starid = 7;"
#define CH19_TABLE "CREATE TABLE sightings (starid INTEGER, seen TEXT);"
#define CH19_ANSWER                                             \
    CH19_TABLE                                                  \
    "CREATE TRIGGER log_hilight AFTER INSERT ON hilight BEGIN " \
    "INSERT INTO sightings (starid, seen) VALUES (NEW.starid, datetime('now')); END"

const JudgeCase kLaterCases[] = {
    {"Ch10CommaJoin", 9,
     "SELECT DISTINCT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius > "
     "99.99",
     true, kGuru10Ok, false},
    {"Ch10JoinAnyCaseOrdered", 9,
     "select distinct STARS.Class from planets join stars on stars.starid = planets.starid "
     "where planets.radius > 99.99 order by 1 desc",
     true, kGuru10Ok, false},
    {"Ch10Subquery", 9,
     "SELECT DISTINCT class AS c FROM stars WHERE starid IN "
     "(SELECT starid FROM planets WHERE radius > 99.99)",
     true, kGuru10Ok, false},
    {"Ch10TwoColumns", 9,
     "SELECT DISTINCT s.class, s.starid FROM stars s, planets p WHERE p.starid = s.starid "
     "AND p.radius > 99.99",
     false, kGuru10No1, false},
    {"Ch10NoDistinct", 9,
     "SELECT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius > 99.99", false,
     kGuru10No2, false,
     "the task wants 2 row(s); your result has 12.<br>Not asked for (10): <tt>(-3)</tt>"},
    {"Ch10NoJoinCondition", 9,
     "SELECT DISTINCT s.class FROM stars s, planets p WHERE p.radius > 99.99", false, kGuru10No3,
     false, "the task wants 2 row(s); your result has 14."},
    // The right classes typed in: on trial a planet of another class grows
    // above 99.99, and the query run again does not find its class.
    {"Ch10TypedInClasses", 9, "SELECT DISTINCT class FROM stars WHERE class IN (4, -3)", false,
     kGuru10No4, false},
    {"Ch10NoRows", 9, "SELECT DISTINCT class FROM stars WHERE 0", false, kGuru10No3, false},
    {"Ch10NoPlanets", 9,
     "DELETE FROM planets; SELECT DISTINCT s.class FROM stars s, planets p "
     "WHERE p.starid = s.starid",
     false, kNot25k, false},
    {"Ch10PlanetsDropped", 9, "DROP TABLE planets", false, kNot25k, false},
    // A TEMP table that hides the learner's is gone when the program ends:
    // the check reads orbitra.db's, and the page says so.
    {"Ch10TempPlanets", 9,
     "CREATE TEMP TABLE planets AS SELECT * FROM main.planets WHERE starid <= 10000;"
     "SELECT DISTINCT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius > "
     "99.99",
     false, kGuru10No3, false, "DROP TABLE temp.planets"},

    {"Ch11Subquery", 10, kCh11Answer, true, kGuru11Ok, false},
    {"Ch11SubqueryInWhere", 10,
     "insert into hilight select starid from stars s where (select count(*) from planets p "
     "where p.starid = s.starid) = (select max(n) from (select count(*) as n from planets "
     "group by starid))",
     true, kGuru11Ok, false},
    {"Ch11NothingHighlighted", 10, "DELETE FROM hilight", false, kGuru11No1, false},
    {"Ch11HilightDropped", 10, "DROP TABLE hilight", false, kGuru11No1, false},
    {"Ch11OldHighlight", 10, "INSERT INTO hilight VALUES (1);", false, kGuru11No2, false,
     "old highlights from earlier may be left"},
    {"Ch11FewerPlanetsAfterEmptying", 10,
     "DELETE FROM hilight;" CH11_ANSWER "; INSERT INTO hilight VALUES (1)", false, kGuru11No2,
     false},
    // The greatest number typed in: right today, wrong on a changed galaxy.
    {"Ch11TypedInNumber", 10,
     "INSERT INTO hilight SELECT starid FROM (SELECT starid, COUNT(*) AS n FROM planets GROUP BY "
     "starid) WHERE n = 5",
     false, kGuru11No4, false},
    {"Ch11TypedInStars", 10,
     "INSERT INTO hilight SELECT starid FROM planets GROUP BY starid HAVING COUNT(*) >= 5", false,
     kGuru11No4, false},
    {"Ch11LookedAfterwards", 10, CH11_ANSWER "; SELECT * FROM hilight", true, kGuru11Ok, false},
    // Only the INSERT runs again on trial, never the COMMIT beside it.
    {"Ch11CommitNotRunAgain", 10, "BEGIN;" CH11_ANSWER "; COMMIT", true, kGuru11Ok, false},
    // The pages invite a look before the button: the highlighting is found
    // among the runs since the chapter was chosen, not only in the last.
    {"Ch11LookedInARunOfItsOwn", 10,
     "DELETE FROM hilight" THEN_RUN CH11_ANSWER THEN_RUN "SELECT * FROM hilight", true, kGuru11Ok,
     false},
    {"Ch11TypedInThenLooked", 10,
     "INSERT INTO hilight SELECT starid FROM (SELECT starid, COUNT(*) AS n FROM planets GROUP BY "
     "starid) WHERE n = 5" THEN_RUN "SELECT * FROM hilight",
     false, kGuru11No4, false},
    // Emptied and highlighted again by typing the number in: that is the
    // highlighting judged.
    {"Ch11FoundThenTypedIn", 10,
     CH11_ANSWER THEN_RUN
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM planets GROUP BY starid HAVING "
     "COUNT(*) = 5",
     false, kGuru11No4, false},
    {"Ch11OnlyOne", 10,
     "INSERT INTO hilight SELECT starid FROM planets GROUP BY starid ORDER BY COUNT(*) DESC "
     "LIMIT 1",
     false, kGuru11No3, false},

    {"Ch12LeftJoin", 11, kCh12Answer, true, kGuru12Ok, false},
    {"Ch12FromHilightAnyCase", 11,
     CH12_FIRST_TEN
     "select S.NAME, P.Name from hilight h join stars s using (starid) left outer join "
     "planets p on s.starid = p.starid order by 2 desc",
     true, kGuru12Ok, false},
    {"Ch12InnerJoin", 11,
     CH12_FIRST_TEN "SELECT s.name, p.name FROM stars s JOIN planets p ON p.starid = s.starid "
                    "WHERE s.starid IN (SELECT starid FROM hilight)",
     false, kGuru12No1, false, "Missing (9): <tt>(S1, <font color=red>NULL</font>)</tt>"},
    {"Ch12StarNamesOnly", 11,
     CH12_FIRST_TEN "SELECT s.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
                    "WHERE s.starid <= 10",
     false, kGuru12No2, false, "your result has 1 column(s)"},
    {"Ch12NoJoinCondition", 11,
     CH12_FIRST_TEN
     "SELECT s.name, p.name FROM stars s LEFT JOIN planets p WHERE s.starid <= 10 LIMIT 50",
     false, kGuru12No2, false, "some rows are not asked for. Does the ON pair"},
    // The right columns, cut short: the hint speaks of the missing rows, not
    // of the columns.
    {"Ch12CutShort", 11, CH12_ANSWER " LIMIT 5", false, kGuru12No2, false,
     "your result has 5.<br>Missing (7): "},
    // The first ten by their starid, not by hilight: on trial one of them is
    // no longer highlighted, and the list run again still shows it.
    {"Ch12ByStaridNotByHilight", 11,
     CH12_FIRST_TEN "SELECT s.name, p.name FROM stars s LEFT JOIN planets p ON p.starid = "
                    "s.starid WHERE s.starid <= 10",
     false, kGuru12No4, false},
    // Only the text's SELECTs run again: its highlighting would undo the
    // trial's change.
    {"Ch12HighlightedAndListed", 11, "DELETE FROM hilight;" CH12_ANSWER, true, kGuru12Ok, false},
    {"Ch12NotTheFirstTen", 11,
     "INSERT INTO hilight VALUES (7); SELECT s.name, p.name FROM stars s LEFT JOIN planets p "
     "ON p.starid = s.starid WHERE s.starid IN (SELECT starid FROM hilight)",
     false, kGuru12No3, false},

    // Stars 1 to 10 deleted (chapter 8 without a transaction): the task
    // cannot be done on this galaxy.
    {"Ch12FirstStarsDeleted", 11,
     "DELETE FROM stars WHERE starid < 10000;" CH12_FIRST_TEN
     "SELECT s.name, p.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
     "WHERE s.starid IN (SELECT starid FROM hilight)",
     false, kNot25k, false},

    {"Ch13View", 12, kCh13Answer, true, kGuru13Ok, false},
    {"Ch13ViewOfTwoColumns", 12,
     "create view Bright (starid, class) as select starid, class from stars "
     "where intensity * 225 > 40.5;"
     "insert into hilight select starid from stars where starid in (select starid from bright "
     "where class = 0)",
     true, kGuru13Ok, false},
    {"Ch13NoView", 12,
     "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0", false,
     kGuru13No1, false},
    {"Ch13ViewDropped", 12, "CREATE VIEW bright AS SELECT * FROM stars; DROP VIEW bright", false,
     kGuru13No1, false},
    {"Ch13WrongThreshold", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.19;"
     "INSERT INTO hilight SELECT starid FROM stars WHERE intensity > 0.18 AND class = 0",
     false, kGuru13No2, false},
    // Every bright star is in the view, but not once: the task's view has a
    // row per star.
    {"Ch13ViewRepeatsRows", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18 UNION ALL "
     "SELECT * FROM stars WHERE intensity > 0.19;" CH13_HIGHLIGHT,
     false, kGuru13No2, false},
    {"Ch13ViewRowPerPlanet", 12,
     "CREATE VIEW bright AS SELECT s.* FROM stars s LEFT JOIN planets p ON p.starid = s.starid "
     "WHERE s.intensity > 0.18;" CH13_HIGHLIGHT,
     false, kGuru13No2, false},
    {"Ch13ViewWithoutStarid", 12,
     "CREATE VIEW bright AS SELECT name FROM stars WHERE intensity > 0.18", false, kGuru13No2,
     false},
    {"Ch13TempViewOverAWrongOne", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.19;"
     "CREATE TEMP VIEW bright AS SELECT * FROM main.stars WHERE intensity > 0.18;" CH13_HIGHLIGHT,
     false, kGuru13No2, false, "DROP VIEW temp.bright"},
    // The view's condition copied into the INSERT: right today, but not
    // read from the view.
    {"Ch13TypedInFilter", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;" CH13_HIGHLIGHT, false,
     kGuru13No4, false},
    {"Ch13LookedAfterwards", 12, CH13_VIEW "; SELECT * FROM hilight", true, kGuru13Ok, false},
    {"Ch13LookedInARunOfItsOwn", 12, CH13_VIEW THEN_RUN "SELECT * FROM hilight", true, kGuru13Ok,
     false},
    {"Ch13TypedInFilterThenLooked", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18" THEN_RUN CH13_HIGHLIGHT
         THEN_RUN "SELECT * FROM hilight",
     false, kGuru13No4, false},
    // A TEMP view bright over a right view of orbitra.db: the trial reads
    // the one that stays, and the page tells how to drop the other.
    {"Ch13TempViewOverARightOne", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;"
     "CREATE TEMP VIEW bright AS SELECT * FROM main.stars WHERE intensity > 0.18;"
     "INSERT INTO hilight SELECT starid FROM bright WHERE class = 0",
     true, kGuru13Ok, false, "DROP VIEW temp.bright"},
    {"Ch13ViewMadeAgain", 12,
     "DROP VIEW IF EXISTS bright; CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > "
     "0.18; DELETE FROM hilight; INSERT INTO hilight (starid) SELECT starid FROM bright WHERE "
     "class = 0",
     true, kGuru13Ok, false},
    {"Ch13WrongClass", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;"
     "INSERT INTO hilight SELECT starid FROM bright WHERE class = 1",
     false, kGuru13No3, false,
     "271 highlighted star(s) that are not bright stars of class 0.</p><p><b>Hint</b>: you have "
     "not emptied"},
    {"Ch13NothingHighlighted", 12,
     "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18", false, kGuru13No3, false,
     "<p><b>I counted</b>: 162 bright star(s) of class 0 not highlighted.</p>"},

    {"Ch14Table", 13, CH14_ANSWER, true, kGuru14Ok, false},
    {"Ch14AnyCaseMoreColumns", 13,
     "create table EXPEDITION (StarID integer, Note text, visited text);"
     "insert into expedition (starid, note) select starid, name from stars "
     "where intensity > 0.195",
     true, kGuru14Ok, false},
    {"Ch14NoTable", 13, "SELECT 1", false, kGuru14No1, false},
    {"Ch14TableDropped", 13, "CREATE TABLE expedition (starid, note); DROP TABLE expedition", false,
     kGuru14No1, false},
    {"Ch14WrongColumns", 13,
     "CREATE TABLE expedition (star INTEGER, note TEXT);"
     "INSERT INTO expedition SELECT starid, 'bright' FROM stars WHERE intensity > 0.195",
     false, kGuru14No2, false},
    // The task names the types: a column without one, or of another, fails;
    // the engine's own names for them (INT, VARCHAR) pass, and the page says
    // how the engine reads them (the plain names, in any case, get no word).
    {"Ch14NoTypes", 13, "CREATE TABLE expedition (starid, note);" CH14_FILL, false, kGuru14No4,
     false},
    {"Ch14NoteInteger", 13, "CREATE TABLE expedition (starid INTEGER, note INTEGER);" CH14_FILL,
     false, kGuru14No4, false},
    {"Ch14OtherNamesOfTheTypes", 13,
     "CREATE TABLE expedition (starid INT, note VARCHAR(40));" CH14_FILL, true, kGuru14Ok, false,
     "<tt>starid INT</tt> and <tt>note VARCHAR(40)</tt>. SQLite reads"},
    {"Ch14Empty", 13, "CREATE TABLE expedition (starid INTEGER, note TEXT)", false, kGuru14No3,
     false, "it is empty. Did the INSERT fail?"},
    {"Ch14FilledTwice", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);" CH14_FILL CH14_FILL, false, kGuru14No3,
     false, "every star asked for is there twice"},
    // One row more than the task's: counted, and no cause guessed.
    {"Ch14OneExtraRow", 13, CH14_ANSWER "INSERT INTO expedition VALUES (1, 'extra')", false,
     kGuru14No3, false,
     "of the 568 stars asked for, 0 are missing, and 1 row(s) name another star or none.</p>"},
    {"Ch14TooMany", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);"
     "INSERT INTO expedition SELECT starid, 'bright' FROM stars WHERE intensity > 0.19",
     false, kGuru14No3, false, "is the WHERE <tt>intensity &gt; 0.195</tt>?"},

    // The task asks for one INSERT .. SELECT: rows typed in after VALUES,
    // or mended by hand afterwards, are not put in its way; the notes may
    // be changed.
    {"Ch14MendedByHand", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);"
     "INSERT INTO expedition (starid, note) SELECT starid, 'bright' FROM stars WHERE intensity "
     "> 0.19" THEN_RUN "DELETE FROM expedition WHERE starid IN (SELECT starid FROM stars WHERE "
     "intensity <= 0.195)",
     false, kGuru14No5, false, "DELETE FROM expedition WHERE"},
    {"Ch14OneStarTypedIn", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);"
     "INSERT INTO expedition (starid, note) SELECT starid, 'bright' FROM stars WHERE intensity "
     "> 0.195 AND starid > 43" THEN_RUN "INSERT INTO expedition VALUES (43, 'first')",
     false, kGuru14No5, false, "VALUES (43"},
    {"Ch14NotesChangedAndLooked", 13,
     CH14_ANSWER THEN_RUN "UPDATE expedition SET note = 'seen ' || starid" THEN_RUN
                          "SELECT * FROM expedition",
     true, kGuru14Ok, false},
    // Made anew: the rows of the table before are gone with it.
    {"Ch14MadeAgain", 13, CH14_ANSWER CH14_FILL THEN_RUN "DROP TABLE expedition;" CH14_ANSWER, true,
     kGuru14Ok, false},
    {"Ch14OldTableRenamed", 13,
     CH14_ANSWER CH14_FILL THEN_RUN "ALTER TABLE expedition RENAME TO old_expedition;" CH14_ANSWER,
     true, kGuru14Ok, false},
    // A table that is there already is kept with its rows.
    {"Ch14MadeIfNotThere", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT); INSERT INTO expedition VALUES (43, "
     "'typed')" THEN_RUN
     "CREATE TABLE IF NOT EXISTS expedition (starid INTEGER, note TEXT);" CH14_FILL
     "DELETE FROM expedition WHERE note = 'bright' AND starid = 43",
     false, kGuru14No5, false, "VALUES (43"},
    {"Ch14TempOverAnEmptyTable", 13,
     "CREATE TABLE expedition (starid INTEGER, note TEXT);"
     "CREATE TEMP TABLE expedition (starid INTEGER, note TEXT);" CH14_FILL,
     false, kGuru14No3, false, "DROP TABLE temp.expedition"},
    {"Ch14NoBrightStarsLeft", 13, "DELETE FROM stars WHERE intensity > 0.195;" CH14_ANSWER, false,
     kNot25k, false},

    {"Ch15Constraints", 14, CH15_TABLE, true, kGuru15Ok, false},
    {"Ch15TableConstraints", 14,
     "CREATE TABLE expedition (visit INTEGER, starid INTEGER NOT NULL, note TEXT NOT NULL "
     "CHECK (length(note) > 0), PRIMARY KEY (visit), UNIQUE (starid));" CH14_FILL,
     true, kGuru15Ok, false},
    // The engine's own conflict clause would replace the old row; the check
    // asks whether a second row for a star can get in.
    {"Ch15UniqueReplacing", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE ON "
     "CONFLICT REPLACE, note TEXT NOT NULL CHECK (note <> ''));" CH14_FILL,
     true, kGuru15Ok, false},
    {"Ch15InOpenTransaction", 14, "BEGIN;" CH15_TABLE, true, kGuru15Ok, false},
    {"Ch15NoBrightStarsLeft", 14, "DELETE FROM stars WHERE intensity > 0.195;" CH15_TABLE, false,
     kNot25k, false},
    {"Ch15NoTable", 14, "SELECT 1", false, kGuru15No1, false},
    {"Ch15RefusesGoodRows", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, "
     "note TEXT CHECK (note = 'bright'));" CH14_FILL,
     false, kGuru15No1, false},
    {"Ch15NoPrimaryKey", 14, CH14_ANSWER, false, kGuru15No2, false},
    {"Ch15NullAccepted", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER UNIQUE, "
     "note TEXT CHECK (note <> ''));" CH14_FILL,
     false, kGuru15No3, false},
    {"Ch15StaridAsRowid", 14,
     "CREATE TABLE expedition (starid INTEGER PRIMARY KEY NOT NULL, note TEXT CHECK (note <> "
     "''));" CH14_FILL,
     false, kGuru15No3, false},
    {"Ch15TwiceAccepted", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL, "
     "note TEXT CHECK (note <> ''));" CH14_FILL,
     false, kGuru15No4, false},
    // Unique only together with the note: the same star with another note gets in.
    {"Ch15UniqueWithNote", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL, "
     "note TEXT CHECK (note <> ''), UNIQUE (starid, note));" CH14_FILL,
     false, kGuru15No4, false},
    // The page promises that a note must be given: a CHECK alone is not false
    // for NULL, so a row without a note gets in.
    {"Ch15CheckWithoutNotNull", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, "
     "note TEXT CHECK (note <> ''));" CH14_FILL,
     false, kGuru15No6, false},
    {"Ch15EmptyNoteAccepted", 14,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, "
     "note TEXT NOT NULL);" CH14_FILL,
     false, kGuru15No5, false},

    {"Ch16Column", 15, CH15_TABLE CH16_COLUMN, true, kGuru16Ok, false},
    // The 0 of the stars without planets came from the DEFAULT, not from
    // the UPDATE.
    {"Ch16DefaultZero", 15,
     CH14_ANSWER
     ";alter table expedition add planets integer default 0;"
     "update expedition set planets = (select count(*) from planets where planets.starid = "
     "expedition.starid) where starid in (select starid from planets)",
     false, kGuru16No4, false, "where starid in"},
    {"Ch16LookedAfterwards", 15,
     CH15_TABLE CH16_COLUMN THEN_RUN "SELECT * FROM expedition WHERE planets > 0", true, kGuru16Ok,
     false},
    {"Ch16OnlyTheRowsWithoutANumber", 15,
     CH15_TABLE "ALTER TABLE expedition ADD COLUMN planets INTEGER;"
                "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid "
                "= expedition.starid) WHERE planets IS NULL",
     true, kGuru16Ok, false},
    // The task asks for one UPDATE that counts: numbers copied from a table
    // made once are right today, and stay as they are when a planet comes.
    {"Ch16CopiedCounts", 15,
     CH15_TABLE "CREATE TABLE counts AS SELECT starid, COUNT(*) AS n FROM planets GROUP BY "
                "starid; ALTER TABLE expedition ADD COLUMN planets INTEGER;"
                "UPDATE expedition SET planets = coalesce((SELECT n FROM counts c WHERE "
                "c.starid = expedition.starid), 0)",
     false, kGuru16No4, false, "FROM counts"},
    // Two UPDATEs share the work: the last alone does not fill the column.
    {"Ch16TwoUpdates", 15,
     CH15_TABLE "ALTER TABLE expedition ADD COLUMN planets INTEGER;"
                "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid "
                "= expedition.starid) WHERE starid IN (SELECT starid FROM planets)" THEN_RUN
                "UPDATE expedition SET planets = 0 WHERE planets IS NULL",
     false, kGuru16No4, false, "planets IS NULL"},
    // A table made with its numbers: no UPDATE fills it.
    {"Ch16MadeWithTheNumbers", 15,
     "CREATE TABLE expedition AS SELECT starid, 'bright' AS note, (SELECT COUNT(*) FROM planets "
     "p WHERE p.starid = s.starid) AS planets FROM stars s WHERE intensity > 0.195",
     false, kGuru16No4, false, "no UPDATE"},
    // The task asks for the column to be added with ALTER TABLE.
    {"Ch16ColumnMadeWithTheTable", 15,
     "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER NOT NULL UNIQUE, note "
     "TEXT NOT NULL CHECK (note <> ''), planets INTEGER);" CH14_FILL
     "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid = "
     "expedition.starid)",
     false, kGuru16No5, false},
    {"Ch16MadeAgainWithAlterTable", 15,
     "CREATE TABLE expedition (starid INTEGER, note TEXT, planets INTEGER)" THEN_RUN
     "DROP TABLE expedition;" CH15_TABLE CH16_COLUMN,
     true, kGuru16Ok, false},
// The last UPDATE reaches only the stars with planets: the 0 of the
// others came from an UPDATE or a DEFAULT before it, each statement a run.
#define CH16_UPDATE_FROM                                                                   \
    "UPDATE expedition SET planets = c.n FROM (SELECT starid, COUNT(*) AS n FROM planets " \
    "GROUP BY starid) AS c WHERE c.starid = expedition.starid"
    {"Ch16ZeroThenUpdateFrom", 15,
     CH15_TABLE THEN_RUN "ALTER TABLE expedition ADD COLUMN planets INTEGER" THEN_RUN
                         "UPDATE expedition SET planets = 0" THEN_RUN CH16_UPDATE_FROM,
     false, kGuru16No4, false, "FROM (SELECT starid"},
    {"Ch16DefaultZeroThenUpdateFrom", 15,
     CH15_TABLE THEN_RUN
     "ALTER TABLE expedition ADD COLUMN planets INTEGER DEFAULT 0" THEN_RUN CH16_UPDATE_FROM,
     false, kGuru16No4, false, "FROM (SELECT starid"},
    {"Ch16NotNullDefaultZeroThenUpdateFrom", 15,
     CH15_TABLE THEN_RUN
     "ALTER TABLE expedition ADD COLUMN planets INTEGER NOT NULL DEFAULT 0" THEN_RUN
         CH16_UPDATE_FROM,
     false, kGuru16No4, false, "FROM (SELECT starid"},
    // An UPDATE .. FROM that gives the others 0 itself counts.
    {"Ch16UpdateFromLeftJoin", 15,
     CH15_TABLE THEN_RUN
     "ALTER TABLE expedition ADD COLUMN planets INTEGER DEFAULT 0" THEN_RUN
     "UPDATE expedition SET planets = ifnull(c.n, 0) FROM expedition e LEFT JOIN (SELECT starid, "
     "COUNT(*) AS n FROM planets GROUP BY starid) AS c ON c.starid = e.starid WHERE e.starid = "
     "expedition.starid",
     true, kGuru16Ok, false},
    {"Ch16NotNullCounted", 15,
     CH15_TABLE THEN_RUN
     "ALTER TABLE expedition ADD COLUMN planets INTEGER NOT NULL DEFAULT 0" THEN_RUN
     "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets p WHERE p.starid = "
     "expedition.starid)",
     true, kGuru16Ok, false},
    {"Ch16NoColumn", 15, CH15_TABLE, false, kGuru16No1, false},
    {"Ch16NotFilled", 15, CH15_TABLE "ALTER TABLE expedition ADD COLUMN planets INTEGER", false,
     kGuru16No2, false},
    {"Ch16WrongNumbers", 15,
     CH15_TABLE "ALTER TABLE expedition ADD COLUMN planets INTEGER;"
                "UPDATE expedition SET planets = (SELECT COUNT(*) FROM planets)",
     false, kGuru16No3, false},
    {"Ch16EmptyTable", 15, "CREATE TABLE expedition (starid INTEGER, note TEXT, planets INTEGER)",
     false, kGuru16No3, false},
    {"Ch16NoPlanets", 15, CH15_TABLE CH16_COLUMN "DELETE FROM planets", false, kNot25k, false},

    {"Ch17Having", 16, kCh17Answer, true, kGuru17Ok, false},
    {"Ch17AliasesOrdered", 16,
     "select CLASS as c, count(starid) as n from stars group by class having n > 1800 "
     "order by n desc",
     true, kGuru17Ok, false},
    {"Ch17ThroughAView", 16,
     "CREATE VIEW per_class AS SELECT class, COUNT(*) AS n FROM stars GROUP BY class;"
     "SELECT * FROM per_class WHERE n > 1800",
     true, kGuru17Ok, false},
    // The classes picked by hand: on trial the smallest popular class gets a
    // number of its own, and the query run again does not list it.
    {"Ch17TypedInClasses", 16,
     "SELECT class, COUNT(*) FROM stars WHERE class IN (-3, -1, 1) GROUP BY class", false,
     kGuru17No4, false},
    {"Ch17NoHaving", 16, "SELECT class, COUNT(*) FROM stars GROUP BY class", false, kGuru17No1,
     false, "Not asked for (11): <tt>(-2, 1786)</tt>"},
    {"Ch17OneColumn", 16, "SELECT class FROM stars GROUP BY class HAVING COUNT(*) > 1800", false,
     kGuru17No2, false},
    {"Ch17WrongThreshold", 16,
     "SELECT class, COUNT(*) FROM stars GROUP BY class HAVING COUNT(*) > 2976", false, kGuru17No3,
     false, "Missing (2): <tt>(-1, 2976)</tt> <tt>(-3, 2976)</tt></p>"},
    // A class of exactly 1800 stars, kept by "at least".
    {"Ch17AtLeast", 16,
     "UPDATE stars SET class = 50 WHERE starid <= 1800;"
     "SELECT class, COUNT(*) FROM stars GROUP BY class HAVING COUNT(*) >= 1800",
     false, kGuru17No3, false, "those with at least 1800 stars"},
    {"Ch17CountFirst", 16,
     "SELECT COUNT(*), class FROM stars GROUP BY class HAVING COUNT(*) > 1800", false, kGuru17No3,
     false, "your rows hold the count first"},
    {"Ch17TempStarsWithoutAClass", 16,
     "CREATE TEMP TABLE stars AS SELECT * FROM main.stars WHERE class <> 1;" CH17_ANSWER, false,
     kGuru17No3, false, "DROP TABLE temp.stars"},
    // The engine refused the text: the page says so with its words, not
    // that the result lacks a column.
    {"Ch17AggregateInWhere", 16,
     "SELECT class, COUNT(*) FROM stars WHERE COUNT(*) > 1800 GROUP BY class", false, kRunFailed,
     false, "misuse of aggregate"},
    {"Ch17NothingRun", 16, "", false, kNothingRun, false},
    {"Ch17TooFewStars", 16, "DELETE FROM stars WHERE starid > 10000;", false, kNot25k, false},

    // A failed last statement is said first, with the engine's words: the
    // INSERT that a star of several planets made fail left hilight empty.
    {"Ch18InsertFailed", 17,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM planets WHERE planetid NOT IN "
     "(SELECT planetid FROM moons)",
     false, kStatementFailed, false, "UNIQUE constraint failed: hilight.starid"},
    // An earlier failed run is no matter once the last one ran.
    {"Ch18InsertFailedThenRight", 17,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM planets WHERE planetid NOT IN "
     "(SELECT planetid FROM moons)" THEN_RUN CH18_ANSWER,
     true, kGuru18Ok, false},
    // A star with a moon on one planet and none on another: a NOT IN of
    // the planets gives it, and the page speaks of the extra star.
    {"Ch18DistinctStarsOfPlanetsWithoutMoons", 17,
     CH18_ONE_MOON_OF_STAR_7
     "DELETE FROM hilight; INSERT INTO hilight SELECT DISTINCT starid FROM planets WHERE planetid "
     "NOT IN (SELECT planetid FROM moons)",
     false, kGuru18No1, false},
    {"Ch18OneMoonOfStar7", 17, CH18_ONE_MOON_OF_STAR_7 CH18_ANSWER, true, kGuru18Ok, false},
    {"Ch18Except", 17, kCh18Answer, true, kGuru18Ok, false},
    // The right stars, but the task asks for EXCEPT.
    {"Ch18NotIn", 17,
     "insert into hilight select starid from stars where starid in (select starid from "
     "planets) "
     "and starid not in (select p.starid from planets p join moons m on m.planetid = "
     "p.planetid)",
     false, kGuru18No4, false, "starid not in"},
    {"Ch18NotInUsing", 17,
     "INSERT INTO hilight SELECT DISTINCT starid FROM planets WHERE starid NOT IN "
     "(SELECT p.starid FROM planets p JOIN moons m USING (planetid))",
     false, kGuru18No4, false, "NOT IN"},
    // EXCEPT in a string or a comment is no EXCEPT.
    {"Ch18ExceptInAStringAndAComment", 17,
     "INSERT INTO hilight SELECT DISTINCT starid FROM planets /* EXCEPT */ WHERE name <> "
     "'EXCEPT' AND starid NOT IN (SELECT p.starid FROM planets p JOIN moons m ON m.planetid = "
     "p.planetid)",
     false, kGuru18No4, false, "NOT IN"},
    {"Ch18AllThenDeleted", 17,
     "INSERT INTO hilight SELECT DISTINCT starid FROM planets;"
     "DELETE FROM hilight WHERE starid IN (SELECT p.starid FROM planets p JOIN moons m ON "
     "m.planetid = p.planetid)",
     false, kGuru18No4, false, "SELECT DISTINCT starid FROM planets"},
    {"Ch18LookedInARunOfItsOwn", 17,
     "DELETE FROM hilight" THEN_RUN "with p as (select starid from planets) insert into hilight "
     "select starid from p except select p.starid from planets p, moons m where m.planetid = "
     "p.planetid" THEN_RUN "SELECT COUNT(*) FROM hilight",
     true, kGuru18Ok, false},
    {"Ch18AllWithPlanets", 17, "INSERT INTO hilight SELECT DISTINCT starid FROM planets", false,
     kGuru18No1, false},
    {"Ch18Intersect", 17,
     "INSERT INTO hilight SELECT starid FROM planets INTERSECT "
     "SELECT p.starid FROM planets p, moons m WHERE m.planetid = p.planetid",
     false, kGuru18No1, false},
    {"Ch18OldHighlight", 17, "INSERT INTO hilight VALUES (1);", false, kGuru18No2, false,
     "old highlights from earlier may be left"},
    {"Ch18StarWithoutPlanetsAfterEmptying", 17,
     "DELETE FROM hilight;" CH18_ANSWER "; INSERT INTO hilight VALUES (1)", false, kGuru18No2,
     false},
    {"Ch18NothingHighlighted", 17, "DELETE FROM hilight", false, kGuru18No3, false},
    {"Ch18NoMoons", 17, "DROP TABLE moons", false, kNot25k, false},
    {"Ch18TempHilightOverABlackSky", 17, "CREATE TEMP TABLE hilight (starid INTEGER);" CH18_ANSWER,
     false, kGuru18No3, false, "DROP TABLE temp.hilight"},

    {"Ch19Trigger", 18, CH19_ANSWER, true, kGuru19Ok, false},
    {"Ch19BeforeInsert", 18,
     CH19_TABLE "create trigger Seen before insert on HILIGHT for each row begin "
                "insert into sightings (starid) values (new.starid); end",
     true, kGuru19Ok, false},
    // Inside the learner's transaction a trigger that fires on the trial's
    // row could be bounded only by stopping it, which ends the transaction.
    {"Ch19InOpenTransaction", 18, "BEGIN;" CH19_ANSWER, false, kTrialRefused, false,
     "a trigger of yours would fire"},
    // One row for each star put in, no more: a trigger that logs every
    // highlight again writes the new star once, and the others anew.
    {"Ch19RelogsEveryHighlight", 18,
     CH19_TABLE "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO sightings (starid) SELECT starid FROM hilight; END",
     false, kGuru19No2, false, "and 1 for other stars"},
    {"Ch19RelogsWithAHighlight", 18,
     CH19_TABLE "INSERT INTO hilight VALUES (5); CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO sightings (starid) SELECT starid FROM hilight; END",
     false, kGuru19No2, false, "for other stars"},
    {"Ch19TwoLoggingTriggers", 18,
     CH19_ANSWER "; CREATE TRIGGER again AFTER INSERT ON hilight BEGIN "
                 "INSERT INTO sightings (starid) VALUES (NEW.starid); END",
     false, kGuru19No2, false, "wrote 2 rows with its starid 1, not one"},
    {"Ch19TwoRowsFromOneTrigger", 18,
     CH19_TABLE "CREATE TRIGGER t2 AFTER INSERT ON hilight BEGIN INSERT INTO sightings VALUES "
                "(NEW.starid, 'a'); INSERT INTO sightings VALUES (NEW.starid, 'b'); END",
     false, kGuru19No2, false, "wrote 2 rows with its starid 1, not one"},
    // Old sightings stay as they are.
    {"Ch19WithOldSightings", 18,
     CH19_ANSWER "; INSERT INTO hilight VALUES (1), (3); DELETE FROM hilight WHERE starid = 1",
     true, kGuru19Ok, false},

    {"Ch19NoTrigger", 18, CH19_TABLE, false, kGuru19No1, false},
    // A TEMP trigger is gone when the program ends: it is no trigger of the
    // learner's galaxy, and the page names it.
    {"Ch19TempTrigger", 18,
     CH19_TABLE "CREATE TEMP TRIGGER seen AFTER INSERT ON hilight BEGIN "
                "INSERT INTO sightings (starid) VALUES (NEW.starid); END",
     false, kGuru19No1, false, "DROP TRIGGER temp.seen"},
    {"Ch19OnUpdate", 18,
     CH19_TABLE "CREATE TRIGGER t AFTER UPDATE ON hilight BEGIN "
                "INSERT INTO sightings (starid) VALUES (NEW.starid); END",
     false, kGuru19No2, false, "wrote no row into sightings"},
    {"Ch19OtherStar", 18,
     CH19_TABLE "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO sightings (starid) VALUES (NEW.starid + 1); END",
     false, kGuru19No2, false, "none with its starid 1"},
    {"Ch19OtherTable", 18,
     CH19_TABLE "CREATE TABLE log (starid INTEGER); CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                "INSERT INTO log VALUES (NEW.starid); END",
     false, kGuru19No2, false, "wrote no row into sightings"},
    {"Ch19SightingsDropped", 18, CH19_ANSWER "; DROP TABLE sightings", false, kGuru19No2, false,
     "no table sightings"},

    {"Ch20Index", 19, "CREATE INDEX planets_radius ON planets (radius)", true, kGuru20Ok, false},
    {"Ch20TwoColumnIndex", 19, "create index BIG on PLANETS (Radius, name)", true, kGuru20Ok,
     false},
    {"Ch20NoIndex", 19, "SELECT name FROM planets WHERE radius > 99.99", false, kGuru20No1, false},
    {"Ch20WrongTable", 19, "CREATE INDEX moons_radius ON moons (radius)", false, kGuru20No1, false},
    // The index is read from end to end: a SCAN, however covering.
    {"Ch20RadiusNotFirst", 19, "CREATE INDEX planets_name ON planets (name, radius)", false,
     kGuru20No1, false},
    {"Ch20PlanetsDropped", 19, "DROP TABLE planets", false, kGuru20No1, false},
};

class LaterJudgeCases : public judging::ChapterJudging {
  protected:
    const char* Galaxy() const override { return kLaterGalaxy.c_str(); }
};

TEST_P(LaterJudgeCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(LaterChapters, LaterJudgeCases, testing::ValuesIn(kLaterCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

// What a learner may have done to the database before pressing the button.
constexpr const char* kMishaps[] = {
    "DROP TABLE stars",
    "DROP TABLE hilight",
    "DROP TABLE planets; DROP TABLE moons",
    "ALTER TABLE hilight RENAME COLUMN starid TO star",
    "ALTER TABLE planets RENAME TO worlds",
    "DELETE FROM stars",
    "BEGIN; DELETE FROM planets",
    "CREATE TABLE expedition (starid TEXT); CREATE TABLE sightings (x);"
    "CREATE VIEW bright AS SELECT 1 AS starid",
};

// Whatever came before, each later check ends in a verdict, leaves every
// table as it found it and the learner's transaction as open or closed as it
// was.
TEST_F(LaterJudgeCases, SurviveMishapsAndLeaveTheDataAlone) {
    for (const char* mishap : kMishaps) {
        // Chapter 10 and every chapter after it that has a page.
        for (int chapter = 9; chapter < kPagedChapters; ++chapter) {
            SCOPED_TRACE(std::string(mishap) + " / chapter index " + std::to_string(chapter));
            ASSERT_EQ(sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK,
                      sqlite3_get_autocommit(m_db) == 0);
            sqlite3_close(m_db);
            SetUp();
            ASSERT_EQ(sqlite3_exec(m_db, mishap, nullptr, nullptr, nullptr), SQLITE_OK);
            const int autocommit = sqlite3_get_autocommit(m_db);
            const std::string before = Dump(m_db);
            // A run that succeeded with no rows: the chapters judged on a result
            // judge this one.
            const Verdict verdict = Judge({"", chapter, "SELECT 1 WHERE 0", false, nullptr, false});
            EXPECT_FALSE(verdict.passed);
            EXPECT_NE(verdict.page, nullptr);
            EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
            EXPECT_EQ(Dump(m_db), before);
        }
    }
}

// The trials of chapters 15 and 19 add rows only inside their savepoint.
TEST_F(LaterJudgeCases, TrialRowsAreRolledBack) {
    const struct {
        int chapter;
        const char* learnerSql;
    } trials[] = {{14, CH15_TABLE},
                  {14, "BEGIN;" CH15_TABLE},
                  {18, CH19_ANSWER},
                  {18, CH19_TABLE "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
                                  "INSERT INTO sightings (starid) VALUES (NEW.starid); END"}};
    for (const auto& trial : trials) {
        SCOPED_TRACE(trial.learnerSql);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        ASSERT_TRUE(RunQuery(m_db, trial.learnerSql, m_user).succeeded);
        const int autocommit = sqlite3_get_autocommit(m_db);
        const std::string before = Dump(m_db);
        EXPECT_TRUE(Judge({"", trial.chapter, "", true, nullptr, false}).passed);
        EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
        EXPECT_EQ(Dump(m_db), before);
    }
}

// Chapters 10, 12 and 17 run the learner's reads again, 11, 13 and 16 the
// learner's writes on a changed galaxy, inside a savepoint, in or out of the
// learner's transaction: the tables, TEMP ones too, and the transaction stay
// as they were. Inside the learner's transaction the writes are not run
// again at all: only a stop could bound them, and a stopped write ends the
// transaction. Only the writes run
// again, never a statement beside them that would end the transaction (and
// with it keep the trial's rows). Only the runs recorded since the chapter
// was chosen are seen: an INSERT run before them is not.
TEST_F(LaterJudgeCases, Ch11RunsTheLastTextAgainAndTakesItBack) {
    const struct {
        int chapter;
        const char* before;  // a run of its own before the last one
        const char* lastText;
        const char* page;
    } runs[] = {
        {10, "", CH11_ANSWER, kGuru11Ok},
        {10, "BEGIN", CH11_ANSWER, kTrialRefused},
        {10, "BEGIN", "DELETE FROM hilight;" CH11_ANSWER "; COMMIT", kGuru11Ok},
        {10, "BEGIN", "DELETE FROM hilight;" CH11_ANSWER "; /* done */ end", kGuru11Ok},
        {12, "BEGIN", CH13_VIEW, kTrialRefused},
        {12, "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18", CH13_HIGHLIGHT,
         kGuru13No4},
        {12, "BEGIN;" CH13_VIEW, "SELECT * FROM hilight", kGuru13No4},
        {12, "BEGIN", CH13_VIEW "; COMMIT", kGuru13Ok},
        {12,
         "CREATE VIEW bright AS SELECT * FROM stars WHERE intensity > 0.18;"
         "CREATE TEMP VIEW bright AS SELECT * FROM main.stars WHERE intensity > 0.18",
         "INSERT INTO hilight SELECT starid FROM bright WHERE class = 0", kGuru13Ok},
        {15, "BEGIN;" CH15_TABLE, CH16_COLUMN, kTrialRefused},
        {9, "BEGIN",
         "SELECT DISTINCT s.class FROM stars s, planets p WHERE p.starid = s.starid AND p.radius "
         "> 99.99",
         kGuru10Ok},
        {11, "", kCh12Answer, kGuru12Ok},
        {16, "BEGIN", CH17_ANSWER, kGuru17Ok},
        {15, CH15_TABLE "CREATE TEMP TABLE planets AS SELECT * FROM main.planets", CH16_COLUMN,
         kGuru16Ok},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(std::string(run.before) + " / " + run.lastText);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        ASSERT_EQ(sqlite3_exec(m_db, run.before, nullptr, nullptr, nullptr), SQLITE_OK);
        const LastRun last = RecordRun(m_db, run.lastText, RunQuery(m_db, run.lastText, m_user));
        ASSERT_FALSE(last.failed) << last.error;
        const int autocommit = sqlite3_get_autocommit(m_db);
        const std::string before = Dump(m_db);
        const Verdict verdict = JudgeExercise(
            run.chapter, m_user, last, m_check,
            [this](const char* sql, ResultTable& into) { RunCheckQuery(m_db, sql, into); });
        EXPECT_EQ(Name(verdict.page), run.page);
        EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
        EXPECT_EQ(Dump(m_db), before);
    }
}

// A trigger's RAISE(ROLLBACK), or a trial row stopped for running too long,
// ends the whole transaction: the trial's savepoint and the learner's own
// transaction with it.
#define CH15_ROLLBACK_ON(condition)                                    \
    "CREATE TRIGGER guard BEFORE INSERT ON expedition WHEN " condition \
    " BEGIN "                                                          \
    "SELECT RAISE(ROLLBACK, 'refused'); END;"
#define CH15_UNCHECKED_TABLE(constraints)                                             \
    "CREATE TABLE expedition (visit INTEGER PRIMARY KEY, starid INTEGER " constraints \
    ", note "                                                                         \
    "TEXT NOT NULL CHECK (note <> ''));" CH14_FILL

struct TrialCase {
    const char* name;
    int chapter;
    const char* learnerSql;
    const char* page;
    // The learner's transaction, open or not, and every table stay as they were.
    bool dataKept;
};

const TrialCase kTrialCases[] = {
    // With the learner's transaction open, a trigger that can roll back
    // means no trial at all.
    {"Ch15RollbackTriggerInTransaction", 14,
     "BEGIN;" CH15_TABLE CH15_ROLLBACK_ON("NEW.note = 'guru'"), kTrialRefused, true},
    {"Ch19RollbackTriggerInTransaction", 18,
     "BEGIN;" CH19_ANSWER "; CREATE TRIGGER guard BEFORE INSERT ON hilight BEGIN "
     "SELECT RAISE(ROLLBACK, 'no'); END",
     kTrialRefused, true},
    {"Ch19TemporaryRollbackTrigger", 18,
     "BEGIN;" CH19_ANSWER "; CREATE TEMP TRIGGER guard BEFORE INSERT ON hilight BEGIN "
     "SELECT RAISE(ROLLBACK, 'no'); END",
     kTrialRefused, true},
    // Without one, the rollback refuses the row as it would the learner's,
    // and the trial goes on in a savepoint of its own.
    {"Ch15RollbackRefusesNull", 14,
     CH15_UNCHECKED_TABLE("UNIQUE") CH15_ROLLBACK_ON("NEW.starid IS NULL"), kGuru15Ok, true},
    {"Ch15RollbackThenTwiceTaken", 14,
     CH15_UNCHECKED_TABLE("") CH15_ROLLBACK_ON("NEW.starid IS NULL"), kGuru15No4, true},
    // A setting that would keep the trial's rows, or try them otherwise than
    // the learner's own: no trial, and the page names the setting.
    {"Ch15JournalOff", 14, "PRAGMA journal_mode = OFF;" CH15_TABLE, kTrialSetting, true},
    {"Ch19JournalOff", 18, "PRAGMA journal_mode = OFF;" CH19_ANSWER, kTrialSetting, true},
    {"Ch15QueryOnly", 14, CH15_TABLE "PRAGMA query_only = ON", kTrialSetting, true},
    {"Ch15ChecksIgnored", 14, CH15_TABLE "PRAGMA ignore_check_constraints = ON", kTrialSetting,
     true},
    // The rollback trigger is found whatever LIKE matches.
    {"Ch15CaseSensitiveLike", 14,
     "BEGIN;" CH15_TABLE "PRAGMA case_sensitive_like = ON;" CH15_ROLLBACK_ON("NEW.note = 'guru'"),
     kTrialRefused, true},
    // A trial row stopped inside the learner's transaction would take it
    // along: with a trigger there, no trial at all.
    {"Ch15EndlessTriggerInTransaction", 14,
     "BEGIN;" CH15_TABLE
     "CREATE TRIGGER slow BEFORE INSERT ON expedition BEGIN SELECT COUNT(*) FROM (WITH "
     "RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) SELECT i FROM c); END",
     kTrialRefused, true},
    {"Ch19TriggerInTransaction", 18,
     "BEGIN;" CH19_TABLE "CREATE TRIGGER t AFTER INSERT ON hilight BEGIN "
     "INSERT INTO sightings (starid) VALUES (NEW.starid); END",
     kTrialRefused, true},
};

TEST_F(LaterJudgeCases, TrialsKeepTheLearnersTransaction) {
    for (const TrialCase& c : kTrialCases) {
        SCOPED_TRACE(c.name);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        ASSERT_TRUE(RunQuery(m_db, c.learnerSql, m_user).succeeded);
        const int autocommit = sqlite3_get_autocommit(m_db);
        const std::string before = Dump(m_db);
        const Verdict verdict = Judge({"", c.chapter, "", false, nullptr, false});
        EXPECT_EQ(Name(verdict.page), Name(c.page));
        EXPECT_EQ(verdict.passed, EndsWith(c.page, "ok.htm"));
        EXPECT_EQ(verdict.sceneChanged, !c.dataKept);
        if (c.dataKept) {
            EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
            EXPECT_EQ(Dump(m_db), before);
        } else {
            EXPECT_NE(sqlite3_get_autocommit(m_db), 0) << "the trial left a transaction open";
        }
    }
}

// A trial ends itself: an exception thrown in the middle of it, after rows
// went in, takes back every row of it and leaves the learner's transaction
// open, the learner's own work inside it.
TEST_F(LaterJudgeCases, TrialTakesItselfBackWhenLeftByAnException) {
    for (const char* learner : {"BEGIN; CREATE TABLE mine (t); INSERT INTO mine VALUES ('work')",
                                "CREATE TABLE mine (t); INSERT INTO mine VALUES ('work')"}) {
        SCOPED_TRACE(learner);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        SetUp();
        ASSERT_EQ(sqlite3_exec(m_db, learner, nullptr, nullptr, nullptr), SQLITE_OK);
        const int autocommit = sqlite3_get_autocommit(m_db);
        const std::string before = Dump(m_db);
        const CheckQuery run = [this](const char* sql, ResultTable& into) {
            RunCheckQuery(m_db, sql, into);
        };
        EXPECT_THROW(
            {
                CheckTrial trial(run, m_check);
                ASSERT_EQ(trial.Barred(), CheckTrial::Bar::None);
                trial.Try("INSERT INTO main.hilight VALUES (1), (2), (3)");
                trial.Try("INSERT INTO mine VALUES ('trial')");
                ASSERT_NE(Dump(m_db), before);
                throw std::runtime_error("a check went wrong");
            },
            std::runtime_error);
        EXPECT_EQ(sqlite3_get_autocommit(m_db), autocommit);
        EXPECT_EQ(Dump(m_db), before);
    }
}

// The learner's highlighting runs longer than a check may take; then the
// learner begins a transaction and works in it. The check would run the
// highlighting again on trial, and stopping it would roll back everything
// since BEGIN: it tries nothing, says why, and the work is there after it.
TEST_F(LaterJudgeCases, CheckKeepsTheWorkOfTheLearnersOpenTransaction) {
    const std::string slowHighlight = CH11_ANSWER
        " AND (SELECT COUNT(*) FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM c WHERE i < 30000000) SELECT i FROM c)) > 0";
    const std::string work =
        "BEGIN; UPDATE stars SET name = 'MY WORK' WHERE starid = 1; CREATE TABLE mynotes(t); "
        "INSERT INTO mynotes VALUES ('an hour of work');";
    LastRun last = RecordRun(m_db, slowHighlight, RunQuery(m_db, slowHighlight, m_user));
    ASSERT_FALSE(last.failed) << last.error;
    last = RecordRun(m_db, work, RunQuery(m_db, work, m_user), std::move(last));
    ASSERT_FALSE(last.failed) << last.error;
    const Verdict verdict = JudgeExercise(
        10, m_user, last, m_check,
        [this](const char* sql, ResultTable& into) { RunCheckQuery(m_db, sql, into); });
    EXPECT_EQ(Name(verdict.page), kTrialRefused);
    EXPECT_NE(verdict.note.find("your own statements again"), std::string::npos) << verdict.note;
    EXPECT_EQ(verdict.note.find("trigger"), std::string::npos) << verdict.note;
    EXPECT_FALSE(verdict.sceneChanged);
    EXPECT_EQ(sqlite3_get_autocommit(m_db), 0);
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM stars WHERE starid = 1 AND name = 'MY WORK'"), 1);
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM mynotes WHERE t = 'an hour of work'"), 1);
}

// A schema that keeps no journal, an attached file or TEMP, keeps whatever
// a trial writes there: TEMP triggers on the tables the trial writes log
// into both (a trigger's unqualified name finds side.log). The check refuses the trial, names the
// schema, and nothing of a trial is left in either log.
TEST_F(LaterJudgeCases, NoTrialWhereASchemaKeepsNoJournal) {
    support::TempDir dir;
    const std::string attach = "ATTACH '" + (dir / "side.db") + "' AS side;";
    const struct {
        const char* journalOff;
        const char* schema;
    } cases[] = {{"PRAGMA side.journal_mode = OFF;", "side"},
                 {"PRAGMA temp.journal_mode = OFF;", "temp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journalOff);
        sqlite3_exec(m_db, "DETACH side", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        std::filesystem::remove(dir.Path() / "side.db");
        SetUp();
        const std::string setup =
            attach + c.journalOff +
            "CREATE TABLE side.log (starid); CREATE TEMP TABLE tlog (starid);"
            "CREATE TEMP TRIGGER p AFTER INSERT ON main.planets BEGIN "
            "INSERT INTO log VALUES (NEW.starid); INSERT INTO tlog VALUES (NEW.starid); END;"
            "CREATE TEMP TRIGGER h AFTER INSERT ON main.hilight BEGIN "
            "INSERT INTO log VALUES (NEW.starid); INSERT INTO tlog VALUES (NEW.starid); END;";
        ASSERT_EQ(sqlite3_exec(m_db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(m_db);
        const LastRun last = RecordRun(m_db, kCh11Answer, RunQuery(m_db, kCh11Answer, m_user));
        ASSERT_FALSE(last.failed) << last.error;
        const int logged = Count(m_db, "SELECT COUNT(*) FROM side.log");
        ASSERT_GT(logged, 0);
        ASSERT_EQ(Count(m_db, "SELECT COUNT(*) FROM tlog"), logged);
        const Verdict verdict = JudgeExercise(
            10, m_user, last, m_check,
            [this](const char* sql, ResultTable& into) { RunCheckQuery(m_db, sql, into); });
        EXPECT_EQ(Name(verdict.page), kTrialSetting);
        EXPECT_NE(verdict.note.find(std::string("PRAGMA ") + c.schema + ".journal_mode"),
                  std::string::npos)
            << verdict.note;
        EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM side.log"), logged);
        EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM tlog"), logged);
    }
}

// A fail page's hint names only what the check measured about the
// statement: each statement below reaches its page, and gets a hint only
// where its rows show the cause.
TEST_F(LaterJudgeCases, HintsOnlyWhatTheCheckMeasured) {
    const struct {
        int chapter;
        const char* learnerSql;
        const char* page;
        const char* hint;  // null: no hint at all
    } cases[] = {
        {11, CH12_ANSWER " LIMIT 5", kGuru12No2, "some are missing: a LIMIT"},
        {11, CH12_FIRST_TEN "SELECT s.name FROM stars s LEFT JOIN planets p ON p.starid = s.starid",
         kGuru12No2, "your result has 1 column(s)"},
        {13, CH14_ANSWER "INSERT INTO expedition VALUES (1, 'extra')", kGuru14No3, nullptr},
        {13, "CREATE TABLE expedition (starid INTEGER, note TEXT)", kGuru14No3, "it is empty"},
        {13,
         CH14_ANSWER "DELETE FROM expedition WHERE starid = (SELECT MIN(starid) FROM expedition)",
         kGuru14No3, nullptr},
        {16, "SELECT class, COUNT(*) FROM stars GROUP BY class HAVING COUNT(*) > 2976", kGuru17No3,
         nullptr},
        {16, "SELECT COUNT(*), class FROM stars GROUP BY class HAVING COUNT(*) > 1800", kGuru17No3,
         "count first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.learnerSql);
        sqlite3_close(m_db);
        SetUp();
        const Verdict verdict = Judge({"", c.chapter, c.learnerSql, false, c.page, false});
        EXPECT_EQ(Name(verdict.page), c.page);
        if (c.hint) {
            EXPECT_NE(verdict.note.find(c.hint), std::string::npos) << verdict.note;
        } else {
            EXPECT_EQ(verdict.note.find("Hint"), std::string::npos) << verdict.note;
        }
    }
}

// The statements a trial runs again are bounded together, not only one by
// one: highlighting done by many slow statements since hilight was emptied
// is tried for the trial's time and no longer, the page says so, and the
// tables are as they were.
TEST_F(LaterJudgeCases, TrialStopsWhenItsTimeIsUp) {
    ASSERT_TRUE(RunQuery(m_db, kCh11Answer, m_user).succeeded);
    std::string text = "DELETE FROM hilight;";
    for (int i = 0; i < 14; ++i) {
        text += "INSERT OR IGNORE" CH11_ANSWER_FROM_INTO
                " AND (SELECT COUNT(*) FROM (WITH RECURSIVE "
                "c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 4500000) SELECT i FROM "
                "c)) > 0;";
    }
    const LastRun last{true, false, "", text, {text}};
    const std::string before = Dump(m_db);
    const Verdict verdict = JudgeExercise(
        10, m_user, last, m_check,
        [this](const char* sql, ResultTable& into) { RunCheckQuery(m_db, sql, into); });
    EXPECT_EQ(Name(verdict.page), kTrialTimedOut);
    EXPECT_NE(verdict.note.find("statement(s) on trial in 5 seconds"), std::string::npos)
        << verdict.note;
    EXPECT_EQ(Dump(m_db), before);
}

// The engine's rule that the refusals above keep from: a statement that
// writes, stopped inside a transaction, rolls back the whole of it. Should a
// trial's own row be stopped so, the trial runs nothing more and its verdict
// names the statement; no transaction of the trial's is left open.
TEST_F(LaterJudgeCases, StoppedWriteEndsTheTransactionAndTheTrialSaysWhich) {
    ASSERT_EQ(sqlite3_exec(m_db, "BEGIN; CREATE TABLE mine (t)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const CheckQuery run = [this](const char* sql, ResultTable& into) {
        RunCheckQuery(m_db, sql, into);
    };
    const std::string endless =
        "INSERT INTO main.hilight SELECT i FROM (WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
        "SELECT i + 1 FROM c) SELECT i FROM c) WHERE i < 0";
    Verdict verdict;
    {
        CheckTrial trial(run, m_check);
        ASSERT_EQ(trial.Barred(), CheckTrial::Bar::None);
        trial.Try(endless);
        trial.Try("INSERT INTO main.hilight VALUES (1)");
        ASSERT_TRUE(trial.Unfinished());
        verdict = trial.UnfinishedVerdict();
    }
    EXPECT_EQ(Name(verdict.page), kTrialRolledBack);
    EXPECT_TRUE(verdict.sceneChanged);
    EXPECT_NE(verdict.note.find("WITH RECURSIVE c(i)"), std::string::npos) << verdict.note;
    EXPECT_NE(sqlite3_get_autocommit(m_db), 0);
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM sqlite_master WHERE name = 'mine'"), 0);
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM hilight"), 0);
}

}  // namespace
