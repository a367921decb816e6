/*
 * Reads the entry names of a ZIP archive front to back through wxWidgets streams, without
 * unpacking any content.
 */
#include "tests/support/archive_listing.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <memory>

namespace support {

std::vector<std::string> ListArchive(const std::string& path) {
    std::vector<std::string> names;
    wxFFileInputStream file(wxString::FromUTF8(path));
    if (!file.IsOk()) return names;
    wxZipInputStream zip(file);
    // Each entry returned is ours to delete; null ends the loop.
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry()))
        names.push_back(entry->GetName().utf8_string());
    return names;
}

}  // namespace support
