// The judgement of chapters 1 to 9 on a small galaxy in memory: the learner's
// SQL runs first, as the query editor would run it, then the judgement reads
// its last result, the star count and its own check queries on the same
// connection.
#include "guide/chapter_checks.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>

#include "galaxy/galaxy_build.h"
#include "guide/archive_entries.h"
#include "query/query_runner.h"
#include "tests/guide/judge_cases.h"
#include "tests/support/test_support.h"

namespace {

using judging::ChapterJudging;
using judging::Count;
using judging::JudgeCase;

// Stars 1 to 16000; x has both signs and is 0 for some stars, z is never 0,
// class runs through -3 to 10 (class 7 where starid % 14 is 10).
constexpr const char* kGalaxy =
    "CREATE TABLE stars (starid INTEGER PRIMARY KEY, name TEXT, x DOUBLE NOT NULL, "
    "y DOUBLE NOT NULL, z DOUBLE NOT NULL, class INTEGER NOT NULL, intensity DOUBLE NOT NULL);"
    "CREATE TABLE hilight (starid INTEGER UNIQUE);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
    "INSERT INTO stars SELECT i, 'S' || i, ((i * 37) % 200) - 100, (i % 37) * 0.5, "
    "(i % 11) + 1, (i % 14) - 3, 0.5 FROM n;";

// A TEMP table stars with every star, and orbitra.db's emptied; a TEMP
// table stars without a star beside the galaxy.
#define TEMP_STARS_OVER_NO_STARS \
    "CREATE TEMP TABLE stars AS SELECT * FROM main.stars; DELETE FROM main.stars;"
#define EMPTY_TEMP_STARS "CREATE TEMP TABLE stars AS SELECT * FROM main.stars WHERE 0;"
#define CH4_ANSWER_TEXT \
    "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y"
constexpr const char* kCh4Answer = CH4_ANSWER_TEXT;
#define CH6_FIVE                                                                                 \
    "DELETE FROM hilight; INSERT INTO hilight VALUES (5008); INSERT INTO hilight VALUES (5022);" \
    "INSERT INTO hilight VALUES (5036); INSERT INTO hilight VALUES (5050);"                      \
    "INSERT INTO hilight VALUES (5064);"
constexpr const char* kFiveClass7 = CH6_FIVE;
// The five and one row more.
#define CH6_FIVE_AND(starid)                                                                   \
    "DELETE FROM hilight; INSERT INTO hilight VALUES (5008), (5022), (5036), (5050), (5064), " \
    "(" starid ")"
// The y of chapter 4's stars set to `value` before the answer runs.
#define CH4_Y(value) "UPDATE stars SET y = " value " WHERE starid <= 100;"

const JudgeCase kCases[] = {
    {"Ch1Welcome", 0, "", true, kGuru01Ok, false},

    {"Ch2Seconds", 1, "SELECT 24*60*60", true, kGuru02Ok, false},
    // The whole cell is the number: a real of the same value passes, a
    // fraction or trailing text does not.
    {"Ch2RealSeconds", 1, "SELECT 24.0*60*60", true, kGuru02Ok, false},
    {"Ch2SecondsAsText", 1, "SELECT ' ' || 24*60*60", true, kGuru02Ok, false},
    // Worked out, not typed in: a * in a string or a comment is no product.
    {"Ch2TypedIn", 1, "SELECT 86400", false, kGuru02No2, false},
    {"Ch2TypedInAsText", 1, "SELECT ' 86400'", false, kGuru02No2, false},
    {"Ch2StarOnlyInComments", 1, "SELECT 86400 AS \"a*b\" -- 24*60*60\n/* * */", false, kGuru02No2,
     false},
    {"Ch2OtherOrder", 1, "SELECT 60 * 60 * 24 AS seconds", true, kGuru02Ok, false},
    {"Ch2Fraction", 1, "SELECT 86400.9", false, kGuru02No, false},
    {"Ch2SmallFraction", 1, "SELECT 86400.75", false, kGuru02No, false},
    {"Ch2TrailingText", 1, "SELECT '86400abc'", false, kGuru02No, false},
    {"Ch2WrongNumber", 1, "SELECT 24*60", false, kGuru02No, false},
    {"Ch2EmptyResult", 1, "SELECT 86400 WHERE 0", false, kGuru02No, false},
    {"Ch2NoWrapAround", 1, "SELECT 4295053696", false, kGuru02No, false},
    // A failed run, or none since the chapter was chosen, is said first.
    {"Ch2FailedRun", 1, "SELECT 24*60*60 FROM nowhere", false, kRunFailed, false,
     "no such table: nowhere"},
    {"Ch2NothingRun", 1, "", false, kNothingRun, false},

    {"Ch3Coordinates", 2, "SELECT x, y, z FROM stars", true, kGuru03Ok, false},
    {"Ch3CaseOfNames", 2, "SELECT X, Y, z FROM stars", true, kGuru03Ok, false},
    {"Ch3FourColumns", 2, "SELECT x, y, z, starid FROM stars", false, kGuru03No1, false},
    {"Ch3FourColumnsBeforeNoStars", 2, "SELECT * FROM stars", false, kGuru03No1, false},
    {"Ch3NoStars", 2, "DELETE FROM stars; SELECT x, y, z FROM stars", false, kGuru03NoStars, false},
    {"Ch3MisspelledTable", 2, "SELECT x, y, z FROM star", false, kRunFailed, false,
     "no such table: star"},
    {"Ch3NothingRun", 2, "", false, kNothingRun, false},
    // The checks read the table of orbitra.db, not a TEMP one hiding it.
    {"Ch3TempStars", 2,
     "CREATE TEMP TABLE stars AS SELECT * FROM main.stars; SELECT x, y, z FROM stars", true,
     kGuru03Ok, false, "DROP TABLE temp.stars"},
    {"Ch3NoRows", 2, "SELECT x, y, z FROM stars WHERE 0", false, kGuru03NoResults, false},
    {"Ch3TwoColumns", 2, "SELECT x, y FROM stars", false, kNotRight, false},
    // Every star, each once: every row the query gives is counted, not only
    // the 1000 the result keeps, and held against the stars.
    {"Ch3SomeStarsOnly", 2, "SELECT x, y, z FROM stars WHERE starid < 10", false, kGuru03No2, false,
     "gives 9 row(s); the galaxy has 16000"},
    {"Ch3OneStarLeftOut", 2, "SELECT x, y, z FROM stars WHERE starid > 1", false, kGuru03No2, false,
     "gives 15999 row(s); the galaxy has 16000 star(s).<br>Missing (1): <tt>(-63.0, 0.5, "
     "2.0)</tt></p>"},
    // (1, 2, 3) is where a star of this galaxy is: one star, the rest left out.
    {"Ch3MadeUpRow", 2, "SELECT 1 AS x, 2 AS y, 3 AS z", false, kGuru03No2, false,
     "gives 1 row(s)"},
    {"Ch3MadeUpRowAdded", 2, "SELECT 9 AS x, 9 AS y, 9 AS z UNION ALL SELECT x, y, z FROM stars",
     false, kGuru03No3, false,
     "gives 16001 row(s); the galaxy has 16000 star(s).<br>Not a star's (1): <tt>(9, 9, "
     "9)</tt></p>"},
    {"Ch3StarTwice", 2,
     "SELECT x, y, z FROM stars UNION ALL SELECT x, y, z FROM stars WHERE starid = 5", false,
     kGuru03No3, false, "gives 16001 row(s)"},
    // Star 2 twice in the place of star 1: as many rows, a star left out.
    {"Ch3OneStarSwapped", 2,
     "SELECT x, y, z FROM stars WHERE starid > 1 UNION ALL SELECT x, y, z FROM stars WHERE "
     "starid = 2",
     false, kGuru03No2, false, "gives 16000 row(s)"},
    {"Ch3OrderedAliasedLooked", 2,
     "SELECT COUNT(*) FROM stars; SELECT s.x, s.y, s.z FROM stars AS s ORDER BY z DESC; -- done",
     true, kGuru03Ok, false},
    {"Ch3FromACommonTable", 2, "WITH c AS (SELECT * FROM stars) SELECT x, y, z FROM c", true,
     kGuru03Ok, false},
    {"Ch3SmallGalaxy", 2, "DELETE FROM stars WHERE starid > 500; SELECT x, y, z FROM stars", true,
     kGuru03Ok, false},
    {"Ch3RenamedColumn", 2, "SELECT x, y, z AS height FROM stars", false, kNotRight, false},
    {"Ch3ZRenamedZz", 2, "SELECT x, y, z AS zz FROM stars", false, kNotRight, false},

    {"Ch4Answer", 3, kCh4Answer, true, kGuru04Ok, false},
    {"Ch4CaseOfNames", 3,
     "SELECT StarID, X, Y, Z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y", true, kGuru04Ok,
     false},
    {"Ch4AllColumns", 3, "SELECT * FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y", false,
     kGuru04WrongColumns, false},
    {"Ch4ColumnOrder", 3, "SELECT x, starid, y, z FROM stars WHERE starid <= 100 ORDER BY y", false,
     kGuru04WrongColumns, false},
    {"Ch4NoStars", 3, "DELETE FROM stars; SELECT 1 AS starid, 0 AS x, 0 AS y, 0 AS z", false,
     kGuru04NoStars, false},
    // Without a row the engine names no column either.
    {"Ch4NoRowsNoColumns", 3, "SELECT starid, x, y, z FROM stars WHERE 0", false,
     kGuru04WrongColumns, false},
    {"Ch4ThreeRows", 3,
     "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y LIMIT 3", false,
     kGuru04No1, false, "the task wants 51 row(s); your result has 3.<br>Missing (48): "},
    // Every star the task defines, each once: star 100 lies at x = 0.
    {"Ch4Star100LeftOut", 3,
     "SELECT starid, x, y, z FROM stars WHERE starid < 100 AND x > 0 ORDER BY y", false, kGuru04No1,
     false, "Missing (1): <tt>(100, 0.0, 13.0, 2.0)</tt>"},
    {"Ch4FirstTenOnly", 3,
     "SELECT starid, x, y, z FROM stars WHERE starid <= 10 AND x >= 0 ORDER BY y", false,
     kGuru04No1, false, "your result has 5."},
    {"Ch4AStarTwice", 3,
     "SELECT * FROM (SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 "
     "UNION ALL SELECT starid, x, y, z FROM stars WHERE starid = 100) ORDER BY y",
     false, kGuru04No5, false, "Not asked for (1): <tt>(100, 0.0, 13.0, 2.0)</tt>"},
    {"Ch4ValuesNotTheStars", 3,
     "SELECT starid, x, y + 1 AS y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y", false,
     kGuru04No5, false, "Not asked for (51): "},
    {"Ch4OnTheGalaxyAsItIs", 3, "DELETE FROM stars WHERE starid = 100;" CH4_ANSWER_TEXT, true,
     kGuru04Ok, false},
    {"Ch4NegativeX", 3, "SELECT starid, x, y, z FROM stars WHERE starid <= 100 ORDER BY y", false,
     kGuru04No2, false, "Not asked for (49): <tt>(1, -63.0, 0.5, 2.0)</tt>"},
    {"Ch4StaridAbove100", 3, "SELECT starid, x, y, z FROM stars WHERE x >= 0 ORDER BY y", false,
     kGuru04No3, false, "your result has 1000 (or more: the pane keeps 1000)"},
    {"Ch4Descending", 3,
     "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x >= 0 ORDER BY y DESC", false,
     kGuru04No4, false},
    {"Ch4EqualExactY", 3, CH4_Y("CASE WHEN starid < 50 THEN 2.5 ELSE 3 END") CH4_ANSWER_TEXT, true,
     kGuru04Ok, false},
    // Equal neighbours pass even where a float would hold them above their value.
    {"Ch4EqualYNotExactInFloat", 3,
     CH4_Y("CASE WHEN starid < 50 THEN 0.1 ELSE 1 END") CH4_ANSWER_TEXT, true, kGuru04Ok, false},
    {"Ch4StepDownAFloatHides", 3,
     CH4_Y("CASE WHEN starid = 3 THEN 0.7 ELSE 0.69999999 END") "SELECT starid, x, y, z FROM stars "
                                                                "WHERE starid <= 100 AND x >= 0 "
                                                                "ORDER BY starid",
     false, kGuru04No4, false},

    {"Ch5Sum", 4, "SELECT SUM(y/x) FROM stars", true, kGuru05Ok, false},
    {"Ch5SumAliasedWithoutTheCentre", 4, "SELECT SUM(y / x) AS total FROM stars WHERE x <> 0", true,
     kGuru05Ok, false},
    {"Ch5Total", 4, "SELECT TOTAL(y/x) FROM stars", true, kGuru05Ok, false},
    // A hint names the mistake the number shows, and only that one.
    {"Ch5RatioOfSums", 4, "SELECT SUM(y)/SUM(x) FROM stars", false, kGuru05No, false,
     "<tt>SUM(y) / SUM(x)</tt>, the quotient of two sums"},
    {"Ch5OtherWayRound", 4, "SELECT SUM(x/y) FROM stars", false, kGuru05No, false,
     "the sum of <tt>x / y</tt>"},
    {"Ch5Mean", 4, "SELECT AVG(y / x) FROM stars", false, kGuru05No, false,
     "<tt>AVG(y / x)</tt>, the mean"},
    {"Ch5OneStarLeftOut", 4, "SELECT SUM(y/x) FROM stars WHERE starid > 1", false, kGuru05No,
     false},
    {"Ch5NoResult", 4, "SELECT 1 WHERE 0", false, kGuru05No, false},
    {"Ch5NoStars", 4, "DELETE FROM stars; SELECT SUM(y/x) FROM stars", false, kGuru05NoStars,
     false},

    {"Ch6FiveOfClass7", 5, kFiveClass7, true, kGuru06Ok, false},
    {"Ch6BoundsInclusive", 5,
     "UPDATE stars SET class = 7 WHERE starid IN (5000, 15000);"
     "INSERT INTO hilight VALUES (5000); INSERT INTO hilight VALUES (15000);"
     "INSERT INTO hilight VALUES (5008); INSERT INTO hilight VALUES (5022);"
     "INSERT INTO hilight VALUES (5036)",
     true, kGuru06Ok, false},
    // A chapter judged on the galaxy's state says a failed last run first.
    {"Ch6LookedWithATypo", 5, CH6_FIVE THEN_RUN "SELECT * FROM hilite", false, kStatementFailed,
     false, "no such table: hilite"},
    {"Ch6FailedThenDone", 5, "SELECT * FROM hilite" THEN_RUN CH6_FIVE, true, kGuru06Ok, false},
    {"Ch6NoStars", 5, "DELETE FROM stars;" CH6_FIVE, false, kGuru06NoStars, false},
    // The task asks for exactly the five in hilight: a row that names no
    // star shines for nothing, yet it is one of the table's rows.
    {"Ch6RowNamingNoStar", 5, CH6_FIVE_AND("999999"), false, kGuru06No4, false},
    {"Ch6NullRow", 5, CH6_FIVE_AND("NULL"), false, kGuru06No4, false},
    {"Ch6SameStarTwice", 5,
     "DROP TABLE hilight; CREATE TABLE hilight (starid INTEGER);"
     "INSERT INTO hilight VALUES (5008), (5008), (5022), (5036), (5050)",
     false, kGuru06No4, false},
    {"Ch6NothingHighlighted", 5, "DELETE FROM hilight", false, kGuru06No1, false},
    // Old highlights are named only where hilight was not emptied since the
    // chapter was chosen.
    {"Ch6WrongClass", 5, "INSERT INTO hilight VALUES (5005)", false, kGuru06No2, false,
     "old highlights from earlier may be left"},
    {"Ch6BelowRange", 5, "INSERT INTO hilight VALUES (4994)", false, kGuru06No3, false,
     "old highlights from earlier may be left"},
    {"Ch6AboveRange", 5, "INSERT INTO hilight VALUES (15018)", false, kGuru06No3, false,
     "old highlights from earlier may be left"},
    {"Ch6WrongClassAfterEmptying", 5, "DELETE FROM hilight; INSERT INTO hilight VALUES (5005)",
     false, kGuru06No2, false},
    {"Ch6BelowRangeAfterEmptying", 5,
     "DELETE FROM hilight" THEN_RUN "INSERT INTO hilight VALUES (4994)", false, kGuru06No3, false},
    {"Ch6Six", 5,
     "INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND starid >= 5000 "
     "LIMIT 6",
     false, kGuru06No4, false},
    // The task asks for INSERT .. VALUES: the right five, found and put in
    // with INSERT .. SELECT, are not put in its way.
    {"Ch6InsertSelect", 5,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND "
     "starid >= 5000 LIMIT 5",
     false, kGuru06No5, false, "INSERT INTO hilight SELECT"},
    {"Ch6LookedAfterwards", 5, CH6_FIVE THEN_RUN "SELECT * FROM hilight", true, kGuru06Ok, false},
    {"Ch6ARunForEach", 5,
     "DELETE FROM hilight" THEN_RUN "INSERT INTO hilight VALUES (5008)" THEN_RUN
     "insert into HILIGHT (starid) values (5022), (5036)" THEN_RUN
     "INSERT OR IGNORE INTO main.hilight VALUES (5050)" THEN_RUN "SELECT * FROM hilight" THEN_RUN
     "INSERT INTO \"hilight\" VALUES (5064)",
     true, kGuru06Ok, false},
    // Emptied and filled again with VALUES: what went in before is gone.
    {"Ch6SelectThenValues", 5,
     "INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND starid >= 5000 LIMIT 5;"
     "SELECT * FROM hilight" THEN_RUN CH6_FIVE,
     true, kGuru06Ok, false},
    // A DELETE with a WHERE empties nothing: the rows put in before it count.
    {"Ch6SelectThenOneReplaced", 5,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND "
     "starid >= 5000 LIMIT 5" THEN_RUN "DELETE FROM hilight WHERE starid = 5064" THEN_RUN
     "INSERT INTO hilight VALUES (5064)",
     false, kGuru06No5, false, "SELECT starid"},
    // A comment is no part of the statement's words, nor is a string.
    {"Ch6CommentBeforeValues", 5,
     "DELETE FROM hilight; INSERT INTO hilight /* (starid) */ -- five\n VALUES (5008), (5022), "
     "(5036), ('5050'), (5064)",
     true, kGuru06Ok, false},
    // VALUES in a comment or a string is no VALUES clause.
    {"Ch6ValuesInACommentAndAString", 5,
     "DELETE FROM hilight; INSERT INTO hilight /* VALUES (1) */ SELECT starid FROM stars "
     "WHERE class = 7 AND starid >= 5000 AND name <> 'VALUES (2)' LIMIT 5",
     false, kGuru06No5, false, "SELECT starid"},
    {"Ch6Four", 5,
     "INSERT INTO hilight SELECT starid FROM stars WHERE class = 7 AND starid >= 5000 "
     "LIMIT 4",
     false, kGuru06No4, false},

    {"Ch7Range", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= 11000", true,
     kGuru07Ok, false},
    {"Ch7BetweenOnTheGalaxyAsItIs", 6,
     "DELETE FROM stars WHERE starid = 10500;"
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11000",
     true, kGuru07Ok, false},
    // Exactly the stars from 10000 to 11000: 899 of them are not enough.
    {"Ch7NineHundredMissing", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid < 10899", false,
     kGuru07No2, false},
    {"Ch7TooFew", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid < 10898", false,
     kGuru07No2, false},
    {"Ch7LastStarMissing", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid < 11000", false,
     kGuru07No2, false},
    {"Ch7StarTwice", 6,
     "DROP TABLE hilight; CREATE TABLE hilight (starid INTEGER);"
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11000;"
     "INSERT INTO hilight VALUES (10500)",
     false, kGuru07No3, false},
    {"Ch7NoSuchStar", 6,
     "DELETE FROM stars WHERE starid = 10500;"
     "WITH RECURSIVE n(i) AS (SELECT 10000 UNION ALL SELECT i + 1 FROM n WHERE i < 11000) "
     "INSERT INTO hilight SELECT i FROM n",
     false, kGuru07No3, false},
    {"Ch7OutsideRange", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 9999 AND starid <= 11000", false,
     kGuru07No, false, "you have not emptied hilight since you chose this chapter"},
    // Both ends left out: 999 stars, the page asks for 1001.
    {"Ch7EndsLeftOut", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid > 10000 AND starid < 11000", false,
     kGuru07No2, false},
    // Stars past the first thousand highlights count too.
    {"Ch7RangeTooWide", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= 12000",
     false, kGuru07No, false, "you have not emptied hilight since you chose this chapter"},
    {"Ch7LateStarOutside", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 AND starid <= 11000;"
     "INSERT INTO hilight VALUES (5)",
     false, kGuru07No, false, "you have not emptied hilight since you chose this chapter"},
    // The task asks for one INSERT .. SELECT: the right stars, mended
    // afterwards by hand, are not put in its way.
    {"Ch7LastStarAddedWithValues", 6,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 10000 "
     "AND starid < 11000" THEN_RUN "INSERT INTO hilight VALUES (11000)",
     false, kGuru07No5, false, "VALUES (11000)"},
    {"Ch7TooManyThenTrimmed", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 9990 AND starid <= 11000;"
     "DELETE FROM hilight WHERE starid < 10000",
     false, kGuru07No5, false, "DELETE FROM hilight WHERE"},
    {"Ch7RangeThenLooked", 6,
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11000" THEN_RUN
     "SELECT COUNT(*) FROM hilight",
     true, kGuru07Ok, false},
    // A table dropped and made anew is emptied as by DELETE.
    {"Ch7TableMadeAnew", 6,
     "INSERT INTO hilight VALUES (5)" THEN_RUN
     "DROP TABLE IF EXISTS hilight; CREATE TABLE hilight (starid INTEGER UNIQUE);"
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11000",
     true, kGuru07Ok, false},
    {"Ch7NullHighlight", 6, "INSERT INTO hilight VALUES (NULL)", false, kGuru07No, false,
     "you have not emptied hilight since you chose this chapter"},
    // Emptied first: no word of old highlights.
    {"Ch7OutsideRangeAfterEmptying", 6,
     "DELETE FROM hilight; INSERT INTO hilight SELECT starid FROM stars WHERE starid >= 9999 AND "
     "starid <= 11000",
     false, kGuru07No, false},
    {"Ch7NoHilightTable", 6, "DROP TABLE hilight", false, kGuru07No4, false},
    {"Ch7NoStars", 6, "DELETE FROM stars; INSERT INTO hilight VALUES (10000)", false,
     kGuru07NoStars, false},
    {"Ch7NothingHighlighted", 6, "DELETE FROM hilight", false, kGuru07No4, false},

    {"Ch8RolledBack", 7, "BEGIN; DELETE FROM stars WHERE starid < 10000", true, kGuru08Ok, true},
    // Without a transaction the ROLLBACK fails before its SELECT: the cell
    // keeps the first query's 10000.
    {"Ch8NoTransaction", 7, "DELETE FROM stars WHERE starid < 10000", false, kGuru08No3, true},
    {"Ch8TooFewStars", 7, "BEGIN; DELETE FROM stars WHERE starid < 15902", false, kGuru08No1,
     false},
    {"Ch8DeletedTooFew", 7, "BEGIN; DELETE FROM stars WHERE starid < 5000", false, kGuru08No2,
     false},
    // Exactly the stars below 10000: star 10000 is not one of them.
    {"Ch8DeletedStar10000Too", 7, "BEGIN; DELETE FROM stars WHERE starid <= 10000", false,
     kGuru08No4, true},
    {"Ch8DeletedAnotherToo", 7, "BEGIN; DELETE FROM stars WHERE starid < 10000 OR starid = 12345",
     false, kGuru08No4, true},
    // No journal: the check's ROLLBACK could not take the DELETE back, so
    // it is not run.
    {"Ch8NoJournal", 7, "PRAGMA journal_mode = OFF; BEGIN; DELETE FROM stars WHERE starid < 10000",
     false, kTrialSetting, false, "journal_mode"},
    {"Ch8StarsGoneBeforeTheTransaction", 7,
     "DELETE FROM stars WHERE starid < 10000; BEGIN; DELETE FROM stars WHERE starid < 10000", false,
     kGuru08No3, true},

    // Chapter 9 on this galaxy only for what needs no real disc; its
    // flattening is judged on the generated galaxy below.
    {"Ch9FewStars", 8, "UPDATE stars SET z = 0 WHERE starid > 10000 AND starid < 15000", false,
     kTooFewStars, false},
    {"Ch9NoStarsTable", 8, "DROP TABLE stars", false, kTooFewStars, false},

    // A TEMP table stars decides no count of stars: over an emptied galaxy
    // the empty-galaxy page comes, and an empty one over the galaxy does not
    // hide it; the page says the TEMP table is there.
    {"Ch3TempStarsOverNoStars", 2, TEMP_STARS_OVER_NO_STARS "SELECT x, y, z FROM stars", false,
     kGuru03NoStars, false, "DROP TABLE temp.stars"},
    {"Ch3EmptyTempStars", 2, EMPTY_TEMP_STARS "SELECT x, y, z FROM main.stars", true, kGuru03Ok,
     false, "DROP TABLE temp.stars"},
    {"Ch4TempStarsOverNoStars", 3, TEMP_STARS_OVER_NO_STARS CH4_ANSWER_TEXT, false, kGuru04NoStars,
     false, "DROP TABLE temp.stars"},
    {"Ch5TempStarsOverNoStars", 4, TEMP_STARS_OVER_NO_STARS "SELECT SUM(y/x) FROM stars", false,
     kGuru05NoStars, false, "DROP TABLE temp.stars"},
    {"Ch5EmptyTempStars", 4, EMPTY_TEMP_STARS "SELECT SUM(y/x) FROM main.stars", true, kGuru05Ok,
     false, "DROP TABLE temp.stars"},
    {"Ch6TempStarsOverNoStars", 5, TEMP_STARS_OVER_NO_STARS CH6_FIVE, false, kGuru06NoStars, false,
     "DROP TABLE temp.stars"},
    {"Ch7TempStarsOverNoStars", 6,
     TEMP_STARS_OVER_NO_STARS
     "INSERT INTO hilight SELECT starid FROM stars WHERE starid BETWEEN 10000 AND 11000",
     false, kGuru07NoStars, false, "DROP TABLE temp.stars"},
    // Twice the stars in TEMP, too few in orbitra.db.
    {"Ch9TempStarsOverTooFew", 8,
     "CREATE TEMP TABLE stars AS SELECT * FROM main.stars UNION ALL SELECT starid + 16000, name, "
     "x, y, z, class, intensity FROM main.stars",
     false, kTooFewStars, false, "DROP TABLE temp.stars"},

    {"LastEntryNoCheck", kChapterCount - 1, "", true, nullptr, false},
    {"NoSelection", -1, "", true, nullptr, false},
};

class JudgeCases : public ChapterJudging {
  protected:
    const char* Galaxy() const override { return kGalaxy; }
};

TEST_P(JudgeCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Chapters, JudgeCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

// The 25k galaxy as the generator builds it, made once and copied into each
// case's connection: its disc is symmetric about the plane, as the learner's is.
class GeneratedGalaxyCases : public JudgeCases {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(sqlite3_open(":memory:", &s_master), SQLITE_OK);
        ASSERT_TRUE(FillGalaxy(s_master, 1, nullptr).succeeded);
    }
    static void TearDownTestSuite() {
        sqlite3_close(s_master);
        s_master = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(s_master, nullptr);
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        sqlite3_backup* copy = sqlite3_backup_init(m_db, "main", s_master, "main");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(sqlite3_backup_step(copy, -1), SQLITE_DONE);
        EXPECT_EQ(sqlite3_backup_finish(copy), SQLITE_OK);
    }
    static sqlite3* s_master;
};

sqlite3* GeneratedGalaxyCases::s_master = nullptr;

#define CH9_BAND_UPDATE(set) "UPDATE stars SET " set " WHERE starid > 10000 AND starid < 15000"

// The band 10001..14999 is judged by its thickness against the rest's and
// against its own as generated: z scaled by about 0.55 or less passes, 0.6
// does not.
const JudgeCase kGeneratedGalaxyCases[] = {
    {"Ch9SuggestedUpdate", 8, CH9_BAND_UPDATE("z = z * 0.3"), true, kGuru09Ok, false},
    // A TEMP table of a few stars decides neither the count nor the band.
    {"Ch9FewTempStars", 8,
     "CREATE TEMP TABLE stars AS SELECT * FROM main.stars WHERE starid < 100; UPDATE main.stars "
     "SET z = z * 0.3 WHERE starid > 10000 AND starid < 15000",
     true, kGuru09Ok, false, "DROP TABLE temp.stars"},
    {"Ch9AtExactlyTwentyThousandStars", 8,
     "DELETE FROM stars WHERE starid > 20000; " CH9_BAND_UPDATE("z = z * 0.3"), true, kGuru09Ok,
     false},
    {"Ch9Halved", 8, CH9_BAND_UPDATE("z = z * 0.5"), true, kGuru09Ok, false},
    {"Ch9ScaledBy055", 8, CH9_BAND_UPDATE("z = z * 0.55"), true, kGuru09Ok, false},
    {"Ch9IntoThePlane", 8, CH9_BAND_UPDATE("z = 0"), true, kGuru09Ok, false},
    {"Ch9ScaledBy06", 8, CH9_BAND_UPDATE("z = z * 0.6"), false, kGuru09No1, false},
    {"Ch9Unchanged", 8, "SELECT 1", false, kGuru09No1, false},
    // A shift moves the plain mean of z by as much as flattening does.
    {"Ch9Shifted", 8, CH9_BAND_UPDATE("z = z - 0.0001"), false, kGuru09No1, false},
    {"Ch9BandDeleted", 8, "DELETE FROM stars WHERE starid > 10000 AND starid < 15000", false,
     kGuru09No1, false},
    {"Ch9BandThinnedByDeleting", 8,
     "DELETE FROM stars WHERE starid > 10000 AND starid < 15000 AND abs(z) > 0.01", false,
     kGuru09No1, false},
    {"Ch9WholeGalaxyFlattened", 8, "UPDATE stars SET z = z * 0.3", false, kGuru09No1, false},
    {"Ch9OtherStarsFlattened", 8, "UPDATE stars SET z = z * 0.3 WHERE starid > 15000", false,
     kGuru09No1, false},
    // The band is judged against where the generator put it too: the rest
    // made thicker leaves the band as it was.
    {"Ch9OtherStarsThickened", 8,
     "UPDATE stars SET z = z * 2 WHERE starid < 10000 OR starid > 15000", false, kGuru09No1, false},
    {"Ch9ThickenedAndBarelyFlattened", 8,
     "UPDATE stars SET z = z * 2 WHERE starid < 10000 OR starid > 15000;" CH9_BAND_UPDATE(
         "z = z * 0.9"),
     false, kGuru09No1, false},
    // The page says what the averages cannot see: a few other stars moved.
    {"Ch9AFewOtherStarsMoved", 8,
     "UPDATE stars SET z = z + 0.5 WHERE starid IN (3, 20000);" CH9_BAND_UPDATE("z = z * 0.3"),
     true, kGuru09Ok, false},
    // The menu's shrinking of the whole galaxy flattens the band no more than the rest.
    {"Ch9Shrunk", 8, "UPDATE stars SET x = x * 0.5, y = y * 0.5, z = z * 0.5", false, kGuru09No1,
     false},
    {"Ch9ShrunkThenFlattened", 8,
     "UPDATE stars SET x = x * 0.5, y = y * 0.5, z = z * 0.5;" CH9_BAND_UPDATE("z = z * 0.5"), true,
     kGuru09Ok, false},
};

TEST_P(GeneratedGalaxyCases, GivesVerdict) { ExpectVerdict(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Chapters, GeneratedGalaxyCases, testing::ValuesIn(kGeneratedGalaxyCases),
                         [](const testing::TestParamInfo<JudgeCase>& info) {
                             return info.param.name;
                         });

TEST_F(JudgeCases, Ch8EndsTheTransactionAndBringsTheStarsBack) {
    const Verdict verdict =
        Judge({"", 7, "BEGIN; DELETE FROM stars WHERE starid < 10000", true, kGuru08Ok, true});
    EXPECT_TRUE(verdict.passed);
    EXPECT_NE(sqlite3_get_autocommit(m_db), 0);
    EXPECT_EQ(Count(m_db, "SELECT count(*) FROM stars"), 16000);
}

TEST_F(JudgeCases, Ch8WithoutTransactionLeavesTheDeleteDone) {
    Judge({"", 7, "DELETE FROM stars WHERE starid < 10000", false, kGuru08No3, true});
    EXPECT_EQ(Count(m_db, "SELECT count(*) FROM stars"), 6001);
}

// Highlights that were there before the chapter was chosen are not seen put
// in with VALUES: the five must all be among the rows the runs since put in.
TEST_F(JudgeCases, Ch6CountsOnlyTheRowsSeenPutIn) {
    ASSERT_EQ(sqlite3_exec(m_db, "INSERT INTO hilight VALUES (5008), (5022), (5036)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ExpectVerdict(
        {"", 5, "INSERT INTO hilight VALUES (5050), (5064)", false, kGuru06No5, false, "2 row(s)"});
}

// A hint names the mistake that the missing stars show, and none where
// they show none: star 100 lies at x = 0 here, so its absence alone may
// come of either condition.
TEST_F(JudgeCases, Ch4HintsOnlyWhatTheMissingStarsShow) {
    const struct {
        const char* learnerSql;
        const char* hint;  // null: no hint
    } cases[] = {
        {"SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x > 0 ORDER BY y", nullptr},
        {"SELECT starid, x, y, z FROM stars WHERE starid < 100 AND x >= 0 ORDER BY y", nullptr},
        {"UPDATE stars SET x = 0 WHERE starid IN (3, 5);"
         "SELECT starid, x, y, z FROM stars WHERE starid <= 100 AND x > 0 ORDER BY y",
         "<tt>x &gt; 0</tt> leaves them out"},
        {"UPDATE stars SET x = 5 WHERE starid = 100;"
         "SELECT starid, x, y, z FROM stars WHERE starid < 100 AND x >= 0 ORDER BY y",
         "<tt>&lt; 100</tt> leaves it out"},
        {"SELECT starid, x, y, z FROM stars WHERE starid <= 50 AND x >= 0 ORDER BY y", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.learnerSql);
        sqlite3_close(m_db);
        SetUp();
        const Verdict verdict = Judge({"", 3, c.learnerSql, false, kGuru04No1, false});
        EXPECT_EQ(judging::Name(verdict.page), kGuru04No1);
        if (c.hint) {
            EXPECT_NE(verdict.note.find(c.hint), std::string::npos) << verdict.note;
        } else {
            EXPECT_EQ(verdict.note.find("Hint"), std::string::npos) << verdict.note;
        }
    }
}

// The sum read off the pane and typed in is right today; on trial a star
// moves, and the number stays as it was.
TEST_F(JudgeCases, Ch5TypedInSumFailsOnAMovedStar) {
    ResultTable sum;
    ASSERT_TRUE(RunQuery(m_db, "SELECT SUM(y/x) FROM stars", sum).succeeded);
    ASSERT_EQ(sum.m_rowCount, 2);
    const std::string typedIn = "SELECT " + sum.Cell(1, 0);
    ExpectVerdict({"", 4, typedIn.c_str(), false, kGuru05No2, false});
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM stars WHERE starid = 1 AND y = 0.5"), 1);
    // In the learner's transaction, a read is run again; no trigger, no write
    // of the learner's: the trial goes on, and is taken back.
    ASSERT_EQ(sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
    ExpectVerdict({"", 4, typedIn.c_str(), false, kGuru05No2, false});
    EXPECT_EQ(sqlite3_get_autocommit(m_db), 0);
    EXPECT_EQ(Count(m_db, "SELECT COUNT(*) FROM stars WHERE starid = 1 AND y = 0.5"), 1);
}

TEST_F(JudgeCases, ChecksLeaveTheLearnersResultAlone) {
    Judge({"", 4, "SELECT SUM(y)/SUM(x) AS ratio FROM stars", false, kGuru05No, false});
    EXPECT_EQ(m_user.m_rowCount, 2);
    EXPECT_EQ(m_user.Cell(0, 0), "ratio");
}

TEST(ChapterChecks, NoConnectionMeansNoRows) {
    ResultTable table;
    table.Cell(1, 0) = "left over";
    RunCheckQuery(nullptr, "SELECT 1", table);
    EXPECT_EQ(table.m_rowCount, 0);
    EXPECT_EQ(table.Cell(1, 0), "left over");
}

// The learner's schema cannot make a check hang or crash: a stars view of
// thirty million rows ends in the check's budget with no row, and empty
// results reported row-less by a pragma read as no rows.
TEST(ChapterChecks, ChecksEndAndTakeEmptyResults) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA empty_result_callbacks=1; CREATE TABLE hilight (starid);"
                           "CREATE VIEW stars AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL "
                           "SELECT i+1 FROM c WHERE i<30000000) SELECT i AS starid, 1.0 AS x, "
                           "2.0 AS y, 0.5 AS z FROM c",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (const char* sql : {"SELECT SUM(y/x) FROM stars", "SELECT * from hilight"}) {
        ResultTable table;
        RunCheckQuery(db, sql, table);
        EXPECT_EQ(table.m_rowCount, 0) << sql;
    }
    sqlite3_close(db);
}

}  // namespace
