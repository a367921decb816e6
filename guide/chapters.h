// The chapter list of the guide.
#pragma once

#include "guide/archive_entries.h"

struct Chapter {
    // Text of the chapter list's entry.
    const char* entry;
    // Archive entry of the chapter's page.
    const char* page;
};

inline constexpr int kChapterCount = 21;

inline constexpr Chapter kChapters[kChapterCount] = {
    {"1. Welcome..", kChapterPages[0]},
    {"2. SELECT ..", kChapterPages[1]},
    {"3. SELECT .. FROM ..", kChapterPages[2]},
    {"4. SELECT .. FROM .. WHERE .. ORDER BY .. DESC", kChapterPages[3]},
    {"5. MAX(), MIN(), COUNT(), AVG(), SUM(), NULL", kChapterPages[4]},
    {"6. INSERT INTO .. VALUES ..", kChapterPages[5]},
    {"7. INSERT INTO .. SELECT ..", kChapterPages[6]},
    {"8. Transactions, DELETE FROM .. WHERE ..", kChapterPages[7]},
    {"9. UPDATE .. SET .. WHERE ..", kChapterPages[8]},
    {"10. SELECT FROM table1, table2.., DISTINCT", kChapterPages[9]},
    {"11. SELECT .. FROM (SELECT .. FROM ..)", kChapterPages[10]},
    {"12. SELECT FROM .. JOIN ..", kChapterPages[11]},
    {"13. CREATE VIEW, DROP VIEW", kChapterPages[12]},
    {"14. CREATE TABLE, DROP TABLE", kChapterPages[13]},
    {"15. Constraints", kChapterPages[14]},
    {"16. ALTER TABLE", kChapterPages[15]},
    {"17. SELECT .. GROUP BY .. HAVING ..", kChapterPages[16]},
    {"18. UNION, UNION ALL, INTERSECT, EXCEPT", kChapterPages[17]},
    {"19. Triggers", kChapterPages[18]},
    {"20. Indexes", kChapterPages[19]},
    {"That's all for now", kEndPage},
};

// The page that the chapter list shows for a selection (-1 for none).
inline const char* ChapterPage(int selection) {
    return selection >= 0 && selection < kPagedChapters ? kChapters[selection].page : kEndPage;
}

// The selection after a pass: the next entry, or none past the last one.
inline int NextChapter(int selection) {
    const int next = selection + 1;
    return next < kChapterCount ? next : -1;
}
