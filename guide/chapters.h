// The chapters of the guide, one row each: the entry of the chapter list,
// the chapter's page, its judge and the verdict pages the judge may give.
// The chapter list, the dispatch of the judgement and the entries the
// archive must hold (kArchiveEntries, which the archive's build reads
// through orbitra_archive_entries) all come from this table.
//
// A new chapter: its page names and judge declared here and a row below, its
// judge in guide/judges/, its pages in assets/ (a fail page takes the
// chapter's worked solution from assets/solutions/ where it says
// <!--#solution-->), its cases in the tests.
#pragma once

#include <array>
#include <initializer_list>

#include "guide/archive_entries.h"
#include "guide/chapter_judge.h"

// The verdict pages of each chapter: a name ending in "ok.htm" goes with a
// pass, any other with a fail.
// Chapter 1.
inline constexpr const char* kGuru01Ok = "guru01ok.htm";
// Chapter 2.
inline constexpr const char* kGuru02Ok = "guru02ok.htm";
inline constexpr const char* kGuru02No = "guru02no.htm";
inline constexpr const char* kGuru02No2 = "guru02no2.htm";
// Chapter 3.
inline constexpr const char* kGuru03Ok = "guru03ok.htm";
inline constexpr const char* kGuru03No1 = "guru03no1.htm";
inline constexpr const char* kGuru03No2 = "guru03no2.htm";
inline constexpr const char* kGuru03No3 = "guru03no3.htm";
// A query that gave back no rows.
inline constexpr const char* kGuru03NoResults = "guru03noresults.htm";
// An empty galaxy, one page for each chapter that reads the stars.
inline constexpr const char* kGuru03NoStars = "guru03nostars.htm";
// Chapter 4.
inline constexpr const char* kGuru04Ok = "guru04ok.htm";
inline constexpr const char* kGuru04No1 = "guru04no1.htm";
inline constexpr const char* kGuru04No2 = "guru04no2.htm";
inline constexpr const char* kGuru04No3 = "guru04no3.htm";
inline constexpr const char* kGuru04No4 = "guru04no4.htm";
inline constexpr const char* kGuru04No5 = "guru04no5.htm";
inline constexpr const char* kGuru04NoStars = "guru04nostars.htm";
// Without its four columns, no row at all included.
inline constexpr const char* kGuru04WrongColumns = "guru04wrongcolumns.htm";
// Chapter 5.
inline constexpr const char* kGuru05Ok = "guru05ok.htm";
inline constexpr const char* kGuru05No = "guru05no.htm";
inline constexpr const char* kGuru05No2 = "guru05no2.htm";
inline constexpr const char* kGuru05NoStars = "guru05nostars.htm";
// Chapter 6.
inline constexpr const char* kGuru06Ok = "guru06ok.htm";
inline constexpr const char* kGuru06No1 = "guru06no1.htm";
inline constexpr const char* kGuru06No2 = "guru06no2.htm";
inline constexpr const char* kGuru06No3 = "guru06no3.htm";
inline constexpr const char* kGuru06No4 = "guru06no4.htm";
// Highlights that did not go in with INSERT .. VALUES.
inline constexpr const char* kGuru06No5 = "guru06no5.htm";
inline constexpr const char* kGuru06NoStars = "guru06nostars.htm";
// Chapter 7.
inline constexpr const char* kGuru07Ok = "guru07ok.htm";
inline constexpr const char* kGuru07No = "guru07no.htm";
inline constexpr const char* kGuru07No2 = "guru07no2.htm";
inline constexpr const char* kGuru07No3 = "guru07no3.htm";
inline constexpr const char* kGuru07No4 = "guru07no4.htm";
// Highlights not put in by one INSERT .. SELECT alone.
inline constexpr const char* kGuru07No5 = "guru07no5.htm";
inline constexpr const char* kGuru07NoStars = "guru07nostars.htm";
// Chapter 8.
inline constexpr const char* kGuru08Ok = "guru08ok.htm";
inline constexpr const char* kGuru08No1 = "guru08no1.htm";
inline constexpr const char* kGuru08No2 = "guru08no2.htm";
inline constexpr const char* kGuru08No3 = "guru08no3.htm";
inline constexpr const char* kGuru08No4 = "guru08no4.htm";
// Chapter 9.
inline constexpr const char* kGuru09Ok = "guru09ok.htm";
inline constexpr const char* kGuru09No1 = "guru09no1.htm";
// Chapter 10.
inline constexpr const char* kGuru10Ok = "guru10ok.htm";
inline constexpr const char* kGuru10No1 = "guru10no1.htm";
inline constexpr const char* kGuru10No2 = "guru10no2.htm";
inline constexpr const char* kGuru10No3 = "guru10no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru10No4 = "guru10no4.htm";
// Chapter 11.
inline constexpr const char* kGuru11Ok = "guru11ok.htm";
inline constexpr const char* kGuru11No1 = "guru11no1.htm";
inline constexpr const char* kGuru11No2 = "guru11no2.htm";
inline constexpr const char* kGuru11No3 = "guru11no3.htm";
inline constexpr const char* kGuru11No4 = "guru11no4.htm";
// Chapter 12.
inline constexpr const char* kGuru12Ok = "guru12ok.htm";
inline constexpr const char* kGuru12No1 = "guru12no1.htm";
inline constexpr const char* kGuru12No2 = "guru12no2.htm";
inline constexpr const char* kGuru12No3 = "guru12no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru12No4 = "guru12no4.htm";
// Chapter 13.
inline constexpr const char* kGuru13Ok = "guru13ok.htm";
inline constexpr const char* kGuru13No1 = "guru13no1.htm";
inline constexpr const char* kGuru13No2 = "guru13no2.htm";
inline constexpr const char* kGuru13No3 = "guru13no3.htm";
inline constexpr const char* kGuru13No4 = "guru13no4.htm";
// Chapter 14.
inline constexpr const char* kGuru14Ok = "guru14ok.htm";
inline constexpr const char* kGuru14No1 = "guru14no1.htm";
inline constexpr const char* kGuru14No2 = "guru14no2.htm";
inline constexpr const char* kGuru14No3 = "guru14no3.htm";
inline constexpr const char* kGuru14No4 = "guru14no4.htm";
// Rows not put in by one INSERT .. SELECT.
inline constexpr const char* kGuru14No5 = "guru14no5.htm";
// Chapter 15.
inline constexpr const char* kGuru15Ok = "guru15ok.htm";
inline constexpr const char* kGuru15No1 = "guru15no1.htm";
inline constexpr const char* kGuru15No2 = "guru15no2.htm";
inline constexpr const char* kGuru15No3 = "guru15no3.htm";
inline constexpr const char* kGuru15No4 = "guru15no4.htm";
inline constexpr const char* kGuru15No5 = "guru15no5.htm";
inline constexpr const char* kGuru15No6 = "guru15no6.htm";
// Chapter 16.
inline constexpr const char* kGuru16Ok = "guru16ok.htm";
inline constexpr const char* kGuru16No1 = "guru16no1.htm";
inline constexpr const char* kGuru16No2 = "guru16no2.htm";
inline constexpr const char* kGuru16No3 = "guru16no3.htm";
// Counts not worked out by one UPDATE.
inline constexpr const char* kGuru16No4 = "guru16no4.htm";
// The column planets made with the table instead of by ALTER TABLE.
inline constexpr const char* kGuru16No5 = "guru16no5.htm";
// Chapter 17.
inline constexpr const char* kGuru17Ok = "guru17ok.htm";
inline constexpr const char* kGuru17No1 = "guru17no1.htm";
inline constexpr const char* kGuru17No2 = "guru17no2.htm";
inline constexpr const char* kGuru17No3 = "guru17no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru17No4 = "guru17no4.htm";
// Chapter 18.
inline constexpr const char* kGuru18Ok = "guru18ok.htm";
inline constexpr const char* kGuru18No1 = "guru18no1.htm";
inline constexpr const char* kGuru18No2 = "guru18no2.htm";
inline constexpr const char* kGuru18No3 = "guru18no3.htm";
// Highlights not put in with EXCEPT.
inline constexpr const char* kGuru18No4 = "guru18no4.htm";
// Chapter 19.
inline constexpr const char* kGuru19Ok = "guru19ok.htm";
inline constexpr const char* kGuru19No1 = "guru19no1.htm";
inline constexpr const char* kGuru19No2 = "guru19no2.htm";
// Chapter 20.
inline constexpr const char* kGuru20Ok = "guru20ok.htm";
inline constexpr const char* kGuru20No1 = "guru20no1.htm";
// Chapter 21.
inline constexpr const char* kGuru21Ok = "guru21ok.htm";
// An ORDER BY that leaves ties open.
inline constexpr const char* kGuru21No1 = "guru21no1.htm";
inline constexpr const char* kGuru21No2 = "guru21no2.htm";
inline constexpr const char* kGuru21No3 = "guru21no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru21No4 = "guru21no4.htm";
// Chapter 22.
inline constexpr const char* kGuru22Ok = "guru22ok.htm";
// NULL where the count should be 0.
inline constexpr const char* kGuru22No1 = "guru22no1.htm";
// A comparison with = NULL, which is never true.
inline constexpr const char* kGuru22No2 = "guru22no2.htm";
// The stars without planets left out.
inline constexpr const char* kGuru22No3 = "guru22no3.htm";
// A star without planets counted as one.
inline constexpr const char* kGuru22No4 = "guru22no4.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru22No5 = "guru22no5.htm";
inline constexpr const char* kGuru22No6 = "guru22no6.htm";
// A star with the word of another band.
inline constexpr const char* kGuru22No7 = "guru22no7.htm";
// Chapter 23.
inline constexpr const char* kGuru23Ok = "guru23ok.htm";
// Only the rings that hold stars, as a plain GROUP BY gives them.
inline constexpr const char* kGuru23No1 = "guru23no1.htm";
// An empty ring counted as NULL or 1.
inline constexpr const char* kGuru23No2 = "guru23no2.htm";
inline constexpr const char* kGuru23No3 = "guru23no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru23No4 = "guru23no4.htm";
// Chapter 24.
inline constexpr const char* kGuru24Ok = "guru24ok.htm";
// One row for each class: GROUP BY with MAX.
inline constexpr const char* kGuru24No1 = "guru24no1.htm";
// Ties left open, or each kept.
inline constexpr const char* kGuru24No2 = "guru24no2.htm";
inline constexpr const char* kGuru24No3 = "guru24no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru24No4 = "guru24no4.htm";
// Chapter 25.
inline constexpr const char* kGuru25Ok = "guru25ok.htm";
// The moons counted, but not as a running count.
inline constexpr const char* kGuru25No1 = "guru25no1.htm";
// Not the distance to the planet before.
inline constexpr const char* kGuru25No2 = "guru25no2.htm";
inline constexpr const char* kGuru25No3 = "guru25no3.htm";
// A result that stays as it was on a changed galaxy: typed in, not found.
inline constexpr const char* kGuru25No4 = "guru25no4.htm";
// Chapter 26.
inline constexpr const char* kGuru26Ok = "guru26ok.htm";
// The chapter 15 table, with starid UNIQUE, is not there.
inline constexpr const char* kGuru26No1 = "guru26no1.htm";
// Stars above 0.19 missing from the table.
inline constexpr const char* kGuru26No2 = "guru26no2.htm";
// No INSERT into the table since the chapter was chosen.
inline constexpr const char* kGuru26No3 = "guru26no3.htm";
// An INSERT OR REPLACE that loses the other columns' values.
inline constexpr const char* kGuru26No4 = "guru26no4.htm";
// On trial the statement does not do what the task's own upsert does.
inline constexpr const char* kGuru26No5 = "guru26no5.htm";

// The judges, one file each in guide/judges/.
Verdict JudgeWelcome(const JudgeInput& input);
Verdict JudgeSelect(const JudgeInput& input);
Verdict JudgeSelectFrom(const JudgeInput& input);
Verdict JudgeWhereOrderBy(const JudgeInput& input);
Verdict JudgeAggregates(const JudgeInput& input);
Verdict JudgeInsertValues(const JudgeInput& input);
Verdict JudgeInsertSelect(const JudgeInput& input);
Verdict JudgeTransactions(const JudgeInput& input);
Verdict JudgeUpdate(const JudgeInput& input);
Verdict JudgeDistinctJoin(const JudgeInput& input);
Verdict JudgeSubquery(const JudgeInput& input);
Verdict JudgeLeftJoin(const JudgeInput& input);
Verdict JudgeView(const JudgeInput& input);
Verdict JudgeCreateTable(const JudgeInput& input);
Verdict JudgeConstraints(const JudgeInput& input);
Verdict JudgeAlterTable(const JudgeInput& input);
Verdict JudgeGroupBy(const JudgeInput& input);
Verdict JudgeSetOperations(const JudgeInput& input);
Verdict JudgeTrigger(const JudgeInput& input);
Verdict JudgeIndex(const JudgeInput& input);
Verdict JudgeLimitOffset(const JudgeInput& input);
Verdict JudgeCaseNull(const JudgeInput& input);
Verdict JudgeRecursive(const JudgeInput& input);
Verdict JudgeWindowRank(const JudgeInput& input);
Verdict JudgeRunningTotal(const JudgeInput& input);
Verdict JudgeUpsert(const JudgeInput& input);

struct Chapter {
    // Text of the chapter list's entry.
    const char* entry;
    // Archive entry of the chapter's page.
    const char* page;
    // Gives the verdict on the exercise; null for an entry without one,
    // which passes without a page and without a check query.
    ChapterJudgeFunction judge;
    // Judged on the learner's last result rather than on the tables: a
    // failed run, or none since the chapter was chosen, is said first.
    bool judgedOnResult;
    // Every page the judge may give.
    std::initializer_list<const char*> verdicts;
};

inline constexpr Chapter kChapters[] = {
    {"1. Welcome..", "guru01.htm", JudgeWelcome, false, {kGuru01Ok}},
    {"2. SELECT ..", "guru02.htm", JudgeSelect, true, {kGuru02Ok, kGuru02No, kGuru02No2}},
    {"3. SELECT .. FROM ..",
     "guru03.htm",
     JudgeSelectFrom,
     true,
     {kGuru03Ok, kGuru03No1, kGuru03No2, kGuru03No3, kGuru03NoResults, kGuru03NoStars, kNotRight}},
    {"4. SELECT .. FROM .. WHERE .. ORDER BY .. DESC",
     "guru04.htm",
     JudgeWhereOrderBy,
     true,
     {kGuru04Ok, kGuru04No1, kGuru04No2, kGuru04No3, kGuru04No4, kGuru04No5, kGuru04NoStars,
      kGuru04WrongColumns}},
    {"5. MAX(), MIN(), COUNT(), AVG(), SUM(), NULL",
     "guru05.htm",
     JudgeAggregates,
     true,
     {kGuru05Ok, kGuru05No, kGuru05No2, kGuru05NoStars, kTrialRefused, kTrialSetting,
      kTrialRolledBack}},
    {"6. INSERT INTO .. VALUES ..",
     "guru06.htm",
     JudgeInsertValues,
     false,
     {kGuru06Ok, kGuru06No1, kGuru06No2, kGuru06No3, kGuru06No4, kGuru06No5, kGuru06NoStars}},
    {"7. INSERT INTO .. SELECT ..",
     "guru07.htm",
     JudgeInsertSelect,
     false,
     {kGuru07Ok, kGuru07No, kGuru07No2, kGuru07No3, kGuru07No4, kGuru07No5, kGuru07NoStars}},
    {"8. Transactions, DELETE FROM .. WHERE ..",
     "guru08.htm",
     JudgeTransactions,
     false,
     {kGuru08Ok, kGuru08No1, kGuru08No2, kGuru08No3, kGuru08No4, kTrialSetting}},
    {"9. UPDATE .. SET .. WHERE ..",
     "guru09.htm",
     JudgeUpdate,
     false,
     {kGuru09Ok, kGuru09No1, kTooFewStars}},
    {"10. SELECT FROM table1, table2.., DISTINCT",
     "guru10.htm",
     JudgeDistinctJoin,
     true,
     {kGuru10Ok, kGuru10No1, kGuru10No2, kGuru10No3, kGuru10No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"11. SELECT .. FROM (SELECT .. FROM ..)",
     "guru11.htm",
     JudgeSubquery,
     false,
     {kGuru11Ok, kGuru11No1, kGuru11No2, kGuru11No3, kGuru11No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"12. SELECT FROM .. JOIN ..",
     "guru12.htm",
     JudgeLeftJoin,
     true,
     {kGuru12Ok, kGuru12No1, kGuru12No2, kGuru12No3, kGuru12No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"13. CREATE VIEW, DROP VIEW",
     "guru13.htm",
     JudgeView,
     false,
     {kGuru13Ok, kGuru13No1, kGuru13No2, kGuru13No3, kGuru13No4, kTrialRefused, kTrialSetting,
      kTrialRolledBack}},
    {"14. CREATE TABLE, DROP TABLE",
     "guru14.htm",
     JudgeCreateTable,
     false,
     {kGuru14Ok, kGuru14No1, kGuru14No2, kGuru14No3, kGuru14No4, kGuru14No5, kNot25k}},
    {"15. Constraints",
     "guru15.htm",
     JudgeConstraints,
     false,
     {kGuru15Ok, kGuru15No1, kGuru15No2, kGuru15No3, kGuru15No4, kGuru15No5, kGuru15No6, kNot25k,
      kTrialRefused, kTrialSetting, kTrialRolledBack}},
    {"16. ALTER TABLE",
     "guru16.htm",
     JudgeAlterTable,
     false,
     {kGuru16Ok, kGuru16No1, kGuru16No2, kGuru16No3, kGuru16No4, kGuru16No5, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"17. SELECT .. GROUP BY .. HAVING ..",
     "guru17.htm",
     JudgeGroupBy,
     true,
     {kGuru17Ok, kGuru17No1, kGuru17No2, kGuru17No3, kGuru17No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"18. UNION, UNION ALL, INTERSECT, EXCEPT",
     "guru18.htm",
     JudgeSetOperations,
     false,
     {kGuru18Ok, kGuru18No1, kGuru18No2, kGuru18No3, kGuru18No4, kNot25k}},
    {"19. Triggers",
     "guru19.htm",
     JudgeTrigger,
     false,
     {kGuru19Ok, kGuru19No1, kGuru19No2, kTrialRefused, kTrialSetting, kTrialRolledBack}},
    {"20. Indexes", "guru20.htm", JudgeIndex, false, {kGuru20Ok, kGuru20No1}},
    {"21. ORDER BY .. LIMIT .. OFFSET .., ties",
     "guru21.htm",
     JudgeLimitOffset,
     true,
     {kGuru21Ok, kGuru21No1, kGuru21No2, kGuru21No3, kGuru21No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"22. CASE, COALESCE(), IS NULL",
     "guru22.htm",
     JudgeCaseNull,
     true,
     {kGuru22Ok, kGuru22No1, kGuru22No2, kGuru22No3, kGuru22No4, kGuru22No5, kGuru22No6, kGuru22No7,
      kNot25k, kTrialRefused, kTrialSetting, kTrialRolledBack}},
    {"23. WITH .., WITH RECURSIVE ..",
     "guru23.htm",
     JudgeRecursive,
     true,
     {kGuru23Ok, kGuru23No1, kGuru23No2, kGuru23No3, kGuru23No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"24. ROW_NUMBER(), RANK() OVER (PARTITION BY ..)",
     "guru24.htm",
     JudgeWindowRank,
     true,
     {kGuru24Ok, kGuru24No1, kGuru24No2, kGuru24No3, kGuru24No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"25. SUM() OVER (ORDER BY ..), LAG()",
     "guru25.htm",
     JudgeRunningTotal,
     true,
     {kGuru25Ok, kGuru25No1, kGuru25No2, kGuru25No3, kGuru25No4, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"26. INSERT .. ON CONFLICT .. DO UPDATE",
     "guru26.htm",
     JudgeUpsert,
     false,
     {kGuru26Ok, kGuru26No1, kGuru26No2, kGuru26No3, kGuru26No4, kGuru26No5, kNot25k, kTrialRefused,
      kTrialSetting, kTrialRolledBack}},
    {"That's all for now", kEndPage, nullptr, false, {}},
};

inline constexpr int kChapterCount = sizeof kChapters / sizeof kChapters[0];
// The chapters with a page of their own; the last entry shows the end page.
inline constexpr int kPagedChapters = kChapterCount - 1;

// The page that the chapter list shows for a selection (-1 for none).
inline const char* ChapterPage(int selection) {
    return selection >= 0 && selection < kPagedChapters ? kChapters[selection].page : kEndPage;
}

// The selection after a pass: the next entry, or none past the last one.
inline int NextChapter(int selection) {
    const int next = selection + 1;
    return next < kChapterCount ? next : -1;
}

namespace chapter_table {

// Names gathered once each, in the order first met.
struct EntryList {
    static constexpr int kCapacity = 256;
    const char* names[kCapacity] = {};
    int count = 0;

    static constexpr bool Same(const char* a, const char* b) {
        while (*a != '\0' && *a == *b) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    constexpr void Add(const char* name) {
        for (int i = 0; i < count; ++i) {
            if (Same(names[i], name)) return;
        }
        names[count++] = name;
    }
};

constexpr EntryList CollectArchiveEntries() {
    EntryList list;
    for (const char* entry : {kIndexPage, kFaceNormal, kFaceHappy, kFaceSad}) list.Add(entry);
    for (const Chapter& chapter : kChapters) {
        list.Add(chapter.page);
        if (chapter.judgedOnResult) {
            list.Add(kNothingRun);
            list.Add(kRunFailed);
        } else if (chapter.verdicts.size() > 0) {
            // A chapter judged on the galaxy's state, told by its verdicts:
            // its judge's address is no constant in every build (the
            // sanitizers').
            list.Add(kStatementFailed);
        }
        for (const char* verdict : chapter.verdicts) {
            list.Add(verdict);
            if (EntryList::Same(verdict, kTrialRolledBack)) list.Add(kTrialTimedOut);
        }
    }
    return list;
}

inline constexpr EntryList kCollected = CollectArchiveEntries();

}  // namespace chapter_table

// Every entry the program opens by name: the Reference page, the faces, the
// chapter pages and every verdict page, each once. What the archive must hold.
inline constexpr std::array<const char*, chapter_table::kCollected.count> kArchiveEntries = [] {
    std::array<const char*, chapter_table::kCollected.count> entries{};
    for (int i = 0; i < chapter_table::kCollected.count; ++i) {
        entries[i] = chapter_table::kCollected.names[i];
    }
    return entries;
}();
