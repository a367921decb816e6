/*
 * Builds the HTML page that names the file that was not found, the archive itself or one entry of
 * it, and the directory searched.
 */
#include "guide/missing_entry_page.h"

#include "guide/archive_entries.h"
#include "query/result_table.h"

std::string MissingEntryPage(const char* entry, bool archiveFound, const std::string& directory) {
    // Without the archive, `entry` plays no part: the archive is the missing file.
    const std::string missing = archiveFound ? std::string(entry) : std::string(kArchiveFile);
    std::string page = "<html><body><h3>Guide page missing</h3><p>The file <b>";
    page += EscapeHtml(missing.c_str());
    page += "</b> was not found";
    if (archiveFound) {
        page += " in the guide archive <b>";
        page += kArchiveFile;
        page += "</b>";
    }
    page += " in the directory <code>";
    page += EscapeHtml(directory.c_str());
    page += "</code>.</p><p>Orbitra reads its guide from ";
    page += kArchiveFile;
    page += " in the directory it was started in.</p></body></html>";
    return page;
}
