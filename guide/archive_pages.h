// Reading the guide archive into the window, without a dialog when an entry
// or the whole archive is missing.
#pragma once

#include <wx/image.h>

class wxHtmlWindow;
class wxFileSystem;

// Makes archive pages read as HTML: left to the desktop's MIME database,
// ".htm" may map to a type the HTML window shows as plain text. Call before
// the first page is loaded.
void PrepareArchiveReading();

#include <string>

#include "guide/archive_entries.h"

// Loads `entry` of the archive into `pane`, with `note` (HTML) under its
// heading; when it cannot be opened, the pane shows a short page saying
// which file is missing where. The pane's opened page is the entry's
// location either way it loads. `archive` is the file the pages are read
// from (the working directory's, or an installation's by its full path).
void ShowArchivePage(wxHtmlWindow* pane, const char* entry, const std::string& note = {},
                     const std::string& archive = kArchiveFile);

// Decodes picture `entry` of the archive; an invalid image when it is missing
// or unreadable.
wxImage LoadArchiveImage(wxFileSystem& fileSystem, const char* entry);
