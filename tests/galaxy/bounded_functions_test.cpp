// The galaxy's bounded LIKE, GLOB and instr(): the engine's own answers on
// a connection without them, for every case within the bound, and a quick
// refusal beyond it where the engine's own would run for minutes.
#include "galaxy/bounded_functions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

// The first column of the one row `sql` gives, as text ("NULL" for null), or
// "error: <message>".
std::string Answer(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        return std::string("error: ") + sqlite3_errmsg(db);
    std::string answer;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        answer = text ? text : "NULL";
    } else {
        answer = std::string("error: ") + sqlite3_errmsg(db);
    }
    sqlite3_finalize(statement);
    return answer;
}

}  // namespace

TEST(BoundedFunctions, AnswerAsTheEnginesOwn) {
    const support::Db engine = support::OpenMemory();
    const support::Db bounded = support::OpenMemory();
    ASSERT_EQ(InstallBoundedFunctions(bounded.get()), SQLITE_OK);
    const char* cases[] = {
        "SELECT 'Sirius' LIKE 's%'",
        "SELECT 'Sirius' LIKE '%RIU_'",
        "SELECT 'Sirius' LIKE 'Sir'",
        "SELECT 'Ärger' LIKE 'ä%'",
        "SELECT 'Ärger' LIKE 'Ä%'",
        "SELECT 'ärger' LIKE '_rger'",
        "SELECT '日本語' LIKE '_本_'",
        "SELECT '10%' LIKE '10!%' ESCAPE '!'",
        "SELECT '10x' LIKE '10!%' ESCAPE '!'",
        "SELECT 'a_b' LIKE 'a§_b' ESCAPE '§'",
        "SELECT 'ab' LIKE 'a%' ESCAPE 'xy'",
        "SELECT 'ab' LIKE 'a%' ESCAPE ''",
        "SELECT 'ab' LIKE 'a%' ESCAPE NULL",
        "SELECT NULL LIKE 'a%'",
        "SELECT 'a' LIKE NULL",
        "SELECT 12345 LIKE '12%'",
        "SELECT 1.5 LIKE '1._'",
        "SELECT like('%b', 'ab')",
        "SELECT '' LIKE ''",
        "SELECT '' LIKE '%'",
        "SELECT 'Sirius' GLOB 'S*'",
        "SELECT 'Sirius' GLOB 's*'",
        "SELECT 'Sirius' GLOB '*[iu]?'",
        "SELECT 'Sirius' GLOB '*[^a-h]'",
        "SELECT 'x]y' GLOB '*[]]*'",
        "SELECT 'a-b' GLOB 'a[-]b'",
        "SELECT 'é' GLOB '?'",
        "SELECT NULL GLOB '*'",
        "SELECT glob('*s', 'Sirius')",
        "SELECT instr('Sirius', 'ri')",
        "SELECT instr('Sirius', 'x')",
        "SELECT instr('Sirius', '')",
        "SELECT instr('', '')",
        "SELECT instr('', 'a')",
        "SELECT instr('日本語の本', '本')",
        "SELECT instr('aé本x', 'x')",
        "SELECT instr(x'00ff00ff', x'ff')",
        "SELECT instr(x'61e697a5', x'97a5')",
        "SELECT instr('aé', x'a9')",
        "SELECT instr(x'', x'00')",
        "SELECT instr(x'', x'')",
        "SELECT instr(12345, 34)",
        "SELECT instr(NULL, 'a')",
        "SELECT instr('a', NULL)",
        "SELECT instr('aaaab', 'aab')",
        "SELECT count(*) FROM (SELECT 1 WHERE 'abc' LIKE '%b%' AND 'abc' NOT GLOB '*d')",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(Answer(bounded.get(), sql), Answer(engine.get(), sql));
    }
    // The engine's own bound on a pattern's length holds as it did.
    sqlite3_limit(engine.get(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 10);
    sqlite3_limit(bounded.get(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 10);
    for (const char* sql : {"SELECT 'a' LIKE '%%%%%%%%%%%a'", "SELECT 'a' GLOB '***********a'"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(Answer(bounded.get(), sql), Answer(engine.get(), sql));
        EXPECT_EQ(Answer(bounded.get(), sql), "error: LIKE or GLOB pattern too complex");
    }
}

// The learner's statements that once ran for minutes after Esc: each ends
// at once, LIKE and GLOB with the bound's message, instr() with its answer.
TEST(BoundedFunctions, NoCallOutlastsAMoment) {
    const support::Db bounded = support::OpenMemory();
    ASSERT_EQ(InstallBoundedFunctions(bounded.get()), SQLITE_OK);
    const std::string tooComplex = "error: LIKE or GLOB pattern too complex for a value this long";
    struct Case {
        const char* sql;
        std::string answer;
    };
    const Case cases[] = {
        {"SELECT printf('%.*c',3000000,'a') LIKE '%'||printf('%.*c',45000,'a')||'b'", tooComplex},
        {"SELECT printf('%.*c',3000000,'a') GLOB '*'||printf('%.*c',45000,'a')||'b'", tooComplex},
        {"SELECT instr(printf('%.*c',3900000,'a'), printf('%.*c',1900000,'a')||'b')", "0"},
        {"SELECT instr(printf('%.*c',3900000,'a')||'b', printf('%.*c',1900000,'a')||'b')",
         "2000001"},
        // Within the bound the pattern is matched, however long the value.
        {"SELECT printf('%.*c',3000000,'a')||'b' LIKE '%ab'", "1"},
        {"SELECT printf('%.*c',3000000,'a') LIKE printf('%.*c',3000,'a')||'b'", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(Answer(bounded.get(), c.sql), c.answer);
    }
}
