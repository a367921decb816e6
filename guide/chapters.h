// The chapter list and the archive locations of the guide.
#pragma once

#include <string>

inline constexpr const char* kArchivePrefix = "file:orbitra.dat#zip:";

struct Chapter {
    const char* entry;
    // Archive entry of the chapter's page.
    const char* page;
};

inline constexpr int kChapterCount = 21;

inline constexpr Chapter kChapters[kChapterCount] = {
    {"1. Welcome..", "guru01.htm"},
    {"2. SELECT ..", "guru02.htm"},
    {"3. SELECT .. FROM ..", "guru03.htm"},
    {"4. SELECT .. FROM .. WHERE .. ORDER BY .. DESC", "guru04.htm"},
    {"5. MAX(), MIN(), COUNT(), AVG(), SUM(), NULL", "guru05.htm"},
    {"6. INSERT INTO .. VALUES ..", "guru06.htm"},
    {"7. INSERT INTO .. SELECT ..", "guru07.htm"},
    {"8. Transactions, DELETE FROM .. WHERE ..", "guru08.htm"},
    {"9. UPDATE .. SET .. WHERE ..", "guru09.htm"},
    {"~10. SELECT FROM table1, table2.., DISTINCT", "guruend.htm"},
    {"~11. SELECT .. FROM (SELECT .. FROM ..)", "guruend.htm"},
    {"~12. SELECT FROM .. JOIN ..", "guruend.htm"},
    {"~13. CREATE VIEW, DROP VIEW", "guruend.htm"},
    {"~14. CREATE TABLE, DROP TABLE", "guruend.htm"},
    {"~15. Constraints", "guruend.htm"},
    {"~16. ALTER TABLE", "guruend.htm"},
    {"~17. SELECT .. GROUP BY .. HAVING ..", "guruend.htm"},
    {"~18. UNION, UNION ALL, INTERSECT, EXCEPT", "guruend.htm"},
    {"~19. Triggers", "guruend.htm"},
    {"~20. Indexes", "guruend.htm"},
    {"That's all for now", "guruend.htm"},
};

// The archive location of an entry.
inline std::string ArchiveLocation(const char* entry) { return std::string(kArchivePrefix) + entry; }

// The page that the chapter list shows for a selection (-1 for none).
inline const char* ChapterPage(int selection) {
    return selection >= 0 && selection < 9 ? kChapters[selection].page : "guruend.htm";
}
