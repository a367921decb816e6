#include "ui/learner_place_file.h"

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>

namespace {

// The group the values live in.
constexpr const char* kGroup = "/place/";
// A kept text is the editor's, a few megabytes at most; a file far larger
// is not one of ours.
constexpr wxFileOffset kLargestFile = 64 << 20;

}  // namespace

PlaceReading ReadPlaceFile(const wxString& path) {
    // The toolkit reports what it cannot read as error messages, which the
    // program's log would show in a dialog.
    wxLogNull quiet;
    PlaceReading reading;
    const wxFileName name(path);
    if (wxFileName::DirExists(path)) {
        reading.problem = wxString::Format("%s is a folder", name.GetFullName());
        return reading;
    }
    if (!wxFileName::FileExists(path)) {
        if (!wxFileName::IsDirWritable(name.GetPath())) {
            reading.problem = "this folder cannot be written";
        }
        return reading;
    }
    if (!wxFileName::IsFileWritable(path) || !wxFileName::IsDirWritable(name.GetPath())) {
        reading.problem = wxString::Format("%s cannot be written", name.GetFullName());
    }
    if (name.GetSize() > kLargestFile) return reading;
    wxFileInputStream in(path);
    if (!in.IsOk()) return reading;
    wxFileConfig config(in);
    // A query may well hold a '$'.
    config.SetExpandEnvVars(false);
    // Every value of the group: the place takes those it knows.
    PlaceValues values;
    config.SetPath(kGroup);
    wxString key;
    long cookie = 0;
    for (bool more = config.GetFirstEntry(key, cookie); more;
         more = config.GetNextEntry(key, cookie)) {
        wxString value;
        if (config.Read(key, &value)) values[key.utf8_string()] = value.utf8_string();
    }
    reading.place = PlaceFromValues(values);
    return reading;
}

bool WritePlaceFile(const wxString& path, const LearnerPlace& place) {
    wxLogNull quiet;
    wxStringInputStream empty(wxEmptyString);
    wxFileConfig config(empty);
    config.SetExpandEnvVars(false);
    for (const auto& [key, value] : PlaceToValues(place)) {
        config.Write(kGroup + wxString(key), wxString::FromUTF8(value.data(), value.size()));
    }
    wxTempFileOutputStream out(path);
    if (!out.IsOk() || !config.Save(out, wxConvUTF8)) {
        out.Discard();
        return false;
    }
    return out.Commit();
}
