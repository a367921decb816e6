#include "app/translations.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

namespace {

// From the program's folder: bin/ in the build tree, libexec/orbitra/ when
// installed.
constexpr const char* kCatalogueFolders[] = {"../share/locale", "../../share/locale"};

}  // namespace

void UseDesktopLanguage() {
    // A damaged catalogue is reported as an error, which would be a dialog.
    wxLogNull quiet;
    auto* translations = new wxTranslations;
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    for (const char* folder : kCatalogueFolders) {
        wxFileName path(program.GetPath() + "/" + folder, wxEmptyString);
        path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(path.GetPath());
    }
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    wxTranslations::Set(translations);
    // The toolkit's own words (its dialogs' buttons), where Debian has them.
    translations->AddStdCatalog();
    translations->AddCatalog("orbitra");
}
