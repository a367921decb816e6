// The pages of the packed guide archive, read as the program reads the
// archive: a ZIP through the toolkit's streams, no display needed.
#pragma once

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <string>

namespace guide_pages {

// Every ".htm" entry of `archive` by its name; empty when it cannot be read.
inline std::map<std::string, std::string> ReadArchivePages(const std::string& archive) {
    std::map<std::string, std::string> pages;
    wxFFileInputStream file(archive);
    if (!file.IsOk()) return pages;
    wxZipInputStream zip(file);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        const std::string name = entry->GetName().ToStdString();
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".htm") != 0) continue;
        std::string text;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) text.append(buffer, zip.LastRead());
        pages[name] = text;
    }
    return pages;
}

}  // namespace guide_pages
