// Chapter 22. CASE, COALESCE and IS NULL: the stars 1 to 100, each with a
// word for its brightness and the number of its planets, 0 for none.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "guide/chapter_judge.h"
#include "guide/chapters.h"
#include "guide/learner_text.h"
#include "guide/reads_on_trial.h"
#include "guide/way_trials.h"
#include "query/result_table.h"
#include "query/translated.h"

namespace {

// The outer join keeps stars without planets, and counting p.planetid gives them 0 where COUNT(*)
// would give 1. Both limits are strict: an intensity of exactly 0.15 or 0.05 is 'middle'.
constexpr const char* kBandsAndPlanets =
    "SELECT s.starid, CASE WHEN s.intensity > 0.15 THEN 'bright' WHEN s.intensity < 0.05 THEN "
    "'dim' ELSE 'middle' END, COUNT(p.planetid) FROM main.stars s LEFT JOIN main.planets p ON "
    "p.starid = s.starid WHERE s.starid BETWEEN 1 AND 100 GROUP BY s.starid";
// On trial a bright star of the hundred turns dim, a star with planets
// loses them and a star without any gets one.
constexpr const char* kBrightStarDimmed =
    "UPDATE main.stars SET intensity = 0.01 WHERE starid = (SELECT MIN(starid) FROM main.stars "
    "WHERE starid BETWEEN 1 AND 100 AND intensity > 0.15)";
// Removes all planets of the lowest star that has any, not just one planet.
constexpr const char* kPlanetsTaken =
    "DELETE FROM main.planets WHERE starid = (SELECT MIN(starid) FROM main.planets WHERE starid "
    "BETWEEN 1 AND 100)";
constexpr const char* kPlanetGiven =
    "INSERT INTO main.planets (starid, orbitdistance, name, color, radius) SELECT MIN(starid), "
    "1000, 'Trial', 1, 10 FROM main.stars WHERE starid BETWEEN 1 AND 100 AND starid NOT IN "
    "(SELECT starid FROM main.planets)";

// A star's word and count, by its starid.
using StarRows = std::map<std::string, std::pair<std::string, std::string>>;

// Row 0 holds the headings, so reading starts at row 1. The keys are text and sort as text, "10"
// before "2", which decides the star that WhatDiffers meets first.
StarRows ByStar(const ResultTable& table) {
    StarRows rows;
    if (table.m_columnCount < 3) return rows;
    for (int r = 1; r < table.m_rowCount; ++r) {
        // If a star appears twice, its later row replaces the earlier one.
        rows[table.Cell(r, 0)] = {table.Cell(r, 1), table.Cell(r, 2)};
    }
    return rows;
}

// Whether a reading statement of `text` compares with NULL by =, <> or !=,
// which is never true.
bool ComparesWithNull(const std::string& text) {
    for (const std::string& statement : SplitStatements(text)) {
        // Statements that write are skipped, since = NULL is a proper assignment in the SET of an
        // UPDATE.
        if (!OnlyReads(statement)) continue;
        const std::vector<Token> tokens = Tokens(statement);
        for (size_t i = 1; i < tokens.size(); ++i) {
            const Token& before = tokens[i - 1];
            // Only the token just before NULL counts. IS NULL and IS NOT NULL have a word there
            // and do not match.
            if (tokens[i].kind == Token::Kind::Word && tokens[i].text == "NULL" &&
                before.kind == Token::Kind::Symbol &&
                (before.text == "=" || before.text == ">" || before.text == "<")) {
                return true;
            }
        }
    }
    return false;
}

class Chapter22 : public ChapterJudge {
  public:
    using ChapterJudge::ChapterJudge;

    Verdict CaseAndNull() {
        // The reference needs all hundred stars, and at least one of them with planets, or the
        // planet counts would show nothing.
        if (Count("SELECT COUNT(*) FROM main.stars WHERE starid BETWEEN 1 AND 100") != 100 ||
            Count("SELECT COUNT(DISTINCT starid) FROM main.planets WHERE starid BETWEEN 1 AND "
                  "100") <= 0) {
            return Fail(kNot25k);
        }
        const ResultRows wanted = RowsOfQuery(m_runCheck, m_check, kBandsAndPlanets);
        const ResultRows given = RowsInOrder(m_user);
        // Rows are compared as a set, so their order does not matter here.
        if (given.SameSetAs(wanted)) return OnHiddenData();
        // Looked at only once the rows are wrong, so a comparison with NULL that does no harm is
        // not held against the learner. It comes before the column count because it names a
        // likelier cause.
        if (ComparesWithNull(m_lastRun.sql)) return Fail(kGuru22No2);
        if (m_user.m_columnCount != 3) {
            return Fail(kGuru22No6, SawNote(Said(Tr("%d columns; the task asks for three."),
                                                 m_user.m_columnCount)));
        }
        // ByStar returns nothing for fewer than three columns, so the column count has to be
        // settled before this call.
        return WhatDiffers();
    }

  private:
    Verdict OnHiddenData() {
        const TrialReads hidden =
            ReadAgainOnTrial(m_lastRun, m_runCheck, m_check,
                             {kBrightStarDimmed, kPlanetsTaken, kPlanetGiven}, kBandsAndPlanets);
        // A barred or broken trial has no rows worth comparing, so both cases return before the
        // comparison.
        if (hidden.bar != CheckTrial::Bar::None) return hidden.refusal;
        if (hidden.lost) return hidden.unfinished;
        if (!hidden.wanted.rows.empty() && !hidden.given.SameSetAs(hidden.wanted)) {
            return Fail(kGuru22No5);
        }
        return Pass(kGuru22Ok);
    }

    // The first thing that differs, star by star: a missing star, a word, a
    // NULL or a count.
    Verdict WhatDiffers() {
        Check(kBandsAndPlanets);
        const StarRows wanted = ByStar(m_check);
        const StarRows given = ByStar(m_user);
        // Every star without planets, and only these, left out: a JOIN.
        int withoutPlanets = 0;
        bool onlyThoseMissing = true;
        for (const auto& [star, row] : wanted) {
            const bool none = row.second == "0";
            if (none) ++withoutPlanets;
            // Clears the flag when a star with planets is missing or one without planets is
            // present. A missing star with count 2 gives true != false and clears it; a missing
            // star with count 0 gives true != true and does not.
            if ((given.count(star) == 0) != none) onlyThoseMissing = false;
        }
        // Without the first condition, a galaxy where each of the hundred stars has planets would
        // blame a JOIN although no star is missing.
        if (withoutPlanets > 0 && onlyThoseMissing) return Fail(kGuru22No3);
        std::string wrongWord;
        for (const auto& [star, row] : given) {
            const auto found = wanted.find(star);
            if (found == wanted.end()) continue;
            const auto& [word, count] = found->second;
            if (row.second == ResultTable::kNullMarkup && count == "0") return Fail(kGuru22No1);
            // This is the mark of COUNT(*) over a LEFT JOIN: a star without planets still yields
            // one joined row, and that row is counted.
            if (row.second == "1" && count == "0") return Fail(kGuru22No4);
            // A wrong word is only remembered, so a NULL or a wrong count on a later star is still
            // reported first.
            if (row.first != word && wrongWord.empty()) wrongWord = star;
        }
        if (!wrongWord.empty()) {
            const auto& word = wanted.at(wrongWord).first;
            return Fail(kGuru22No7,
                        SawNote(Said(Tr("star %s has the word %s; its intensity makes it %s."),
                                     wrongWord.c_str(),
                                     ("<tt>" + given.at(wrongWord).first + "</tt>").c_str(),
                                     ("<tt>" + word + "</tt>").c_str())));
        }
        // Reached by what no earlier test names, such as a wrong count above 1, an extra star or a
        // repeated row. The row count includes the headings, hence the minus 1.
        return Fail(
            kGuru22No6,
            SawNote(Said(Tr("%d rows; the task asks for one row for each of the %zu stars."),
                         m_user.m_rowCount - 1, wanted.size())));
    }
};

}  // namespace

Verdict JudgeCaseNull(const JudgeInput& input) { return Chapter22(input).CaseAndNull(); }
