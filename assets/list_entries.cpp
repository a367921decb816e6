// Prints the guide archive's entries as the chapter table names them, one a
// line, for the archive's build: a verdict page of one chapter alone is
// followed by the fragment that holds the chapter's worked solution, whose
// name gives the chapter's number too. The first line, "# chapters N", says
// how many chapters have a page, for the pages that speak of the course.
//   orbitra_archive_entries entries.txt
#include <cstdio>
#include <cstring>

#include "guide/chapters.h"

namespace {

// How many rows of the table list `page` among their verdicts.
int RowsListing(const char* page) {
    int rows = 0;
    for (const Chapter& chapter : kChapters) {
        for (const char* verdict : chapter.verdicts) {
            if (std::strcmp(verdict, page) == 0) ++rows;
        }
    }
    return rows;
}

// The chapter whose own verdict page `entry` is, or null: a page that one
// row alone lists.
const Chapter* OwnPageOf(const char* entry) {
    if (RowsListing(entry) != 1) return nullptr;
    for (const Chapter& chapter : kChapters) {
        for (const char* verdict : chapter.verdicts) {
            if (std::strcmp(verdict, entry) == 0) return &chapter;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbitra_archive_entries <file to write>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "# chapters %d\n", kPagedChapters);
    for (const char* entry : kArchiveEntries) {
        const Chapter* chapter = OwnPageOf(entry);
        if (chapter != nullptr) {
            std::fprintf(out, "%s solutions/%s\n", entry, chapter->page);
        } else {
            std::fprintf(out, "%s\n", entry);
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
