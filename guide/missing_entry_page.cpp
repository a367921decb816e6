/*
 * Builds a small HTML page that says what was not found and where, then where the guide is read
 * from. The two flags work independently: archiveFound picks the first paragraph, installed the
 * second.
 */
#include "guide/missing_entry_page.h"

#include "guide/archive_entries.h"
#include "query/result_table.h"
#include "query/translated.h"

std::string MissingEntryPage(const char* entry, bool archiveFound, const std::string& directory,
                             bool installed) {
    // Without the archive, the archive itself is what is missing; entry is read only when the
    // archive was found.
    const std::string missing = archiveFound ? std::string(entry) : std::string(kArchiveFile);
    const std::string file = "<b>" + EscapeHtml(missing.c_str()) + "</b>";
    const std::string folder = "<code>" + EscapeHtml(directory.c_str()) + "</code>";
    const std::string archive = std::string("<b>") + kArchiveFile + "</b>";
    std::string page = "<html><body><h3>" + std::string(Tr("Guide page missing")) + "</h3><p>";
    // The arguments follow the order of the placeholders: file, archive, folder in the first
    // sentence, but only file and folder in the second.
    page += archiveFound ? Said(Tr("The file %s was not found in the guide archive %s in the "
                                   "directory %s."),
                                file.c_str(), archive.c_str(), folder.c_str())
                         : Said(Tr("The file %s was not found in the directory %s."), file.c_str(),
                                folder.c_str());
    page += "</p><p>";
    page += installed ? Said(Tr("Orbitra reads its guide from %s in the folder it was installed "
                                "with; installing it again puts the file back."),
                             kArchiveFile)
                      : Said(Tr("Orbitra reads its guide from %s in the directory it was started "
                                "in."),
                             kArchiveFile);
    page += "</p></body></html>";
    return page;
}
