#include "ui/task_strip.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include <utility>

#include "ui/ids.h"
#include "ui/screen_reader.h"
#include "ui/theme_pages.h"

namespace {

// Lines of task text the strip shows; a longer task scrolls inside them.
constexpr int kTaskLines = 3;
constexpr int kFaceSize = 32;
// The colours of the task box on the chapter pages, so that the strip reads
// the same on a light or a dark desktop theme.
constexpr const char* kTaskBody = "<body bgcolor=\"#ffe9b0\" text=\"#202030\" link=\"#2040a0\">";
constexpr const char* kPassColour = "#2a7a2a";
constexpr const char* kFailColour = "#b23a2a";

wxString FoldLabel(bool folded) { return wxString::FromUTF8(folded ? "\u25b8" : "\u25be"); }

wxString Link(const char* target, const wxString& text) {
    return wxString::Format(" <a href=\"%s\">%s</a>", target, text);
}

}  // namespace

TaskStrip::TaskStrip(wxWindow* parent, std::function<void(bool judged)> openGuru,
                     std::function<void()> openSchema)
    : wxPanel(parent, ID_TASK_STRIP, wxDefaultPosition, wxSize(300, 150), wxTAB_TRAVERSAL),
      m_openGuru(std::move(openGuru)),
      m_openSchema(std::move(openSchema)) {
    // GTK allocates the text once at the strip's creation size, before the
    // page is laid out; a strip at the default size would give the text's
    // scrollbar a negative length (a Gtk-CRITICAL). Its minimum follows its
    // contents all the same.
    SetMinSize(wxDefaultSize);
    auto* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    m_text = new wxHtmlWindow(this, ID_TASK_TEXT, wxDefaultPosition, wxSize(200, 150),
                              wxHW_SCROLLBAR_AUTO | wxSTATIC_BORDER);
    m_text->SetBorders(3);
    ShowPagesInThemeColours(m_text, false);
    MirrorForScreenReaders(m_text, wxGetTranslation("Task"));
    // In the HTML window's own font, which its text is laid out in.
    const int lineHeight = m_text->GetCharHeight() + m_text->GetCharHeight() / 4;
    m_text->SetMinSize(wxSize(-1, kTaskLines * lineHeight + 2 * 3 + 4));
    m_text->Bind(wxEVT_HTML_LINK_CLICKED, &TaskStrip::OnLink, this);
    column->Add(m_text, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 1);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 0, wxEXPAND);
    m_fold = new wxButton(this, ID_TASK_FOLD, FoldLabel(false), wxDefaultPosition, wxDefaultSize,
                          wxBU_EXACTFIT);
    m_fold->Bind(wxEVT_BUTTON, &TaskStrip::OnFold, this);
    NameForScreenReaders(m_fold, wxGetTranslation("Fold the task"));
    row->Add(m_fold, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    auto* schema = new wxButton(this, ID_TASK_SCHEMA, wxGetTranslation("Schema"), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
    schema->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_openSchema();
        event.Skip();
    });
    row->Add(schema, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    wxImage blank(kFaceSize, kFaceSize);
    m_face = new wxStaticBitmap(this, ID_TASK_FACE, wxBitmap(blank), wxDefaultPosition,
                                wxSize(kFaceSize, kFaceSize));
    m_face->Hide();
    NameForScreenReaders(m_face, wxGetTranslation("Guru's face"));
    row->Add(m_face, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->AddStretchSpacer(1);
    m_check = new wxButton(this, ID_TASK_CHECK, wxGetTranslation("&Ok, I'm done.."));
    row->Add(m_check, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
}

void TaskStrip::ShowTask(const wxString& taskHtml, const wxString& heading) {
    m_judged = false;
    m_task = taskHtml.empty() ? "<b>" + heading + "</b>" : taskHtml;
    m_face->Hide();
    ShowText(m_task + Link(kFullTaskLink, wxGetTranslation("The full task")));
}

void TaskStrip::ShowVerdict(bool passed, const wxString& headline, const wxImage& face) {
    m_judged = true;
    if (face.IsOk()) {
        m_face->SetBitmap(wxBitmap(face.Scale(kFaceSize, kFaceSize, wxIMAGE_QUALITY_HIGH)));
    }
    m_face->Show();
    ShowText(wxString::Format("<font color=\"%s\"><b>%s</b></font>",
                              passed ? kPassColour : kFailColour, headline) +
             Link(kVerdictLink, wxGetTranslation("The Guru's answer")) + "<br>" + m_task);
}

void TaskStrip::MatchButton(const wxButton& check) {
    m_check->Enable(check.IsEnabled());
    // Laid out again only for a new label: a run asks at its start and end.
    if (m_check->GetLabel() == check.GetLabel()) return;
    m_check->SetLabel(check.GetLabel());
    Layout();
}

void TaskStrip::SetFolded(bool folded) {
    m_folded = folded;
    m_text->Show(!folded);
    m_fold->SetLabel(FoldLabel(folded));
    // The page gives the room back to the result pane and the editor. Before
    // the window is first shown the page is at its creation size, too small
    // for a layout (GTK would complain of the squeezed controls); the first
    // showing lays it out.
    if (GetParent()->IsShownOnScreen()) GetParent()->Layout();
}

void TaskStrip::OnFold(wxCommandEvent& event) {
    SetFolded(!m_folded);
    event.Skip();
}

void TaskStrip::OnLink(wxHtmlLinkEvent& event) {
    // Only the strip's own links; anything else stays in the strip.
    const wxString target = event.GetLinkInfo().GetHref();
    if (target == kFullTaskLink || target == kVerdictLink) m_openGuru(target == kVerdictLink);
}

void TaskStrip::ShowText(const wxString& html) { m_text->SetPage(kTaskBody + html + "</body>"); }
