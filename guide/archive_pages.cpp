#include "guide/archive_pages.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/html/htmlproc.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/sysopt.h>

#include <memory>

#include "guide/archive_entries.h"
#include "guide/missing_entry_page.h"
#include "guide/page_note.h"

namespace {

// Puts a verdict's note into the page while the pane loads it, so that the
// pane still knows the page by its archive location (and its anchors work).
// The pane owns it; it is enabled only for the load that carries a note.
class NoteProcessor : public wxHtmlProcessor {
  public:
    explicit NoteProcessor(std::string note) : m_note(std::move(note)) {}
    wxString Process(const wxString& text) const override {
        const std::string page = WithNote(text.utf8_string(), m_note);
        return wxString::FromUTF8(page.data(), page.size());
    }

  private:
    const std::string m_note;
};

}  // namespace

void PrepareArchiveReading() {
    // The toolkit's own table maps htm to text/html and jpg to image/jpeg.
    wxSystemOptions::SetOption("filesys.no-mimetypesmanager", 1);
}

void ShowArchivePage(wxHtmlWindow* pane, const char* entry, const std::string& note,
                     const std::string& archive) {
    const wxString location = ArchiveLocation(entry);
    {
        // The toolkit reports a page it cannot open in an error dialog, once
        // per page; the pane below says it instead.
        wxLogNull quiet;
        wxFileSystem fileSystem;
        const std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location));
        NoteProcessor* processor = nullptr;
        if (file && !note.empty()) {
            processor = new NoteProcessor(note);
            pane->AddProcessor(processor);
        }
        const bool loaded = file && pane->LoadPage(location);
        // The pane keeps its processors until it is destroyed.
        if (processor) processor->Enable(false);
        if (loaded) return;
    }
    // An installation names its archive by its full path, a build's program
    // by its name in the working directory.
    const wxFileName file(wxString::FromUTF8(archive));
    wxFileName absolute(file);
    absolute.MakeAbsolute();
    const std::string page = MissingEntryPage(entry, file.FileExists(),
                                              absolute.GetPath().utf8_string(), file.IsAbsolute());
    pane->SetPage(wxString::FromUTF8(page.data(), page.size()));
}

wxImage LoadArchiveImage(wxFileSystem& fileSystem, const char* entry) {
    wxImage image;
    wxLogNull quiet;
    const std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(ArchiveLocation(entry)));
    if (!file || !file->GetStream()) return image;
    // A ZIP entry's stream cannot seek, and telling the picture's format from
    // its content needs to; decode from a copy in memory instead.
    wxMemoryOutputStream copy;
    copy.Write(*file->GetStream());
    wxMemoryInputStream picture(copy);
    image.LoadFile(picture, wxBITMAP_TYPE_ANY, -1);
    return image;
}
