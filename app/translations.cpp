#include "app/translations.h"

#include <libintl.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/stdpaths.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdlib>

namespace {

// From the program's folder: bin/ in the build tree, libexec/orbitra/ when
// installed.
constexpr const char* kCatalogueFolders[] = {"../share/locale", "../../share/locale"};

// The display-free libraries translate through the C library's gettext:
// bound to the same folder, it reads the same orbitra.mo. The C library
// translates only under a locale other than "C"; when the desktop's locale is
// not installed (the toolkit translates without it), messages follow
// C.UTF-8 in the language the toolkit chose.
void UseTheSameCatalogueInTheCLibrary(const wxArrayString& folders, const wxString& language) {
    for (const wxString& folder : folders) {
        if (language.empty() ||
            !wxFileName::FileExists(folder + "/" + language + "/LC_MESSAGES/orbitra.mo"))
            continue;
        bindtextdomain("orbitra", folder.utf8_str());
        break;
    }
    bind_textdomain_codeset("orbitra", "UTF-8");
    if (std::setlocale(LC_MESSAGES, "") == nullptr) std::setlocale(LC_MESSAGES, "C.UTF-8");
    // Numbers that the engine prints are read back with atof.
    std::setlocale(LC_NUMERIC, "C");
    // A LANGUAGE list of the desktop's own is kept: the toolkit chose from it.
    const char* list = std::getenv("LANGUAGE");
    if (!language.empty() && (list == nullptr || *list == '\0'))
        setenv("LANGUAGE", language.utf8_str(), 1);
}

}  // namespace

void UseDesktopLanguage() {
    // A damaged catalogue is reported as an error, which would be a dialog.
    wxLogNull quiet;
    auto* translations = new wxTranslations;
    const wxFileName program(wxStandardPaths::Get().GetExecutablePath());
    wxArrayString folders;
    for (const char* folder : kCatalogueFolders) {
        wxFileName path(program.GetPath() + "/" + folder, wxEmptyString);
        path.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(path.GetPath());
        folders.push_back(path.GetPath());
    }
    translations->SetLanguage(wxLANGUAGE_DEFAULT);
    wxTranslations::Set(translations);
    const bool loaded = translations->AddCatalog("orbitra");
    UseTheSameCatalogueInTheCLibrary(
        folders, loaded ? translations->GetBestTranslation("orbitra") : wxString());
}

void AddToolkitWords() {
    wxLogNull quiet;
    if (wxTranslations* translations = wxTranslations::Get()) translations->AddStdCatalog();
}
