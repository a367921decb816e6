// The task strip at the top of the "SQL Query" page: the chosen chapter's
// short task, or the last verdict's face and headline, and a check button
// that is the Guru page's check button again, so the learner need not leave
// the editor to reread the task or to be judged. The strip shows; the main
// window decides (its OnDoneButton serves both buttons).
#pragma once

#include <wx/image.h>
#include <wx/panel.h>

#include <functional>

class wxButton;
class wxHtmlWindow;
class wxHtmlLinkEvent;
class wxStaticBitmap;

class TaskStrip : public wxPanel {
  public:
    // The links of the strip's text: to the full task on the chapter's page,
    // and to the verdict page.
    static constexpr const char* kFullTaskLink = "guru:task";
    static constexpr const char* kVerdictLink = "guru:verdict";

    // `openGuru` brings the Guru page forward: at the full task while the
    // chapter is read, at the verdict once judged (its argument);
    // `openSchema` the "Schema" page, whose tab may be scrolled out of sight.
    TaskStrip(wxWindow* parent, std::function<void(bool judged)> openGuru,
              std::function<void()> openSchema);

    // Reading: the short task (HTML); `heading` instead when there is none.
    void ShowTask(const wxString& taskHtml, const wxString& heading);
    // Judged: the face, and the verdict page's headline above the task.
    void ShowVerdict(bool passed, const wxString& headline, const wxImage& face);
    // Gives the strip's button the label and the enabled state of `check`.
    void MatchButton(const wxButton& check);

    void SetFolded(bool folded);
    bool IsFolded() const { return m_folded; }

  private:
    void OnFold(wxCommandEvent& event);
    void OnLink(wxHtmlLinkEvent& event);
    void ShowText(const wxString& html);

    std::function<void(bool)> m_openGuru;
    std::function<void()> m_openSchema;
    wxButton* m_fold = nullptr;
    wxStaticBitmap* m_face = nullptr;
    wxHtmlWindow* m_text = nullptr;
    wxButton* m_check = nullptr;
    wxString m_task;
    bool m_judged = false;
    bool m_folded = false;
};
