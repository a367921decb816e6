// The main window: every pane, and the state that the commands share.
#pragma once

#include <wx/frame.h>
#include <wx/image.h>

#include "guide/chapter_checks.h"
#include "query/result_table.h"
#include "ui/database_access.h"
#include "ui/edit_history.h"

class GfxPanel;
class wxStaticBitmap;
class wxChoice;
class wxHtmlWindow;
class wxButton;
class wxTextCtrl;

inline constexpr long kMainWindowStyle =
    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX;

class Orbitra : public wxFrame {
  public:
    // `database` is how every command reaches the galaxy connection.
    Orbitra(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
            const wxSize& size, long style, DatabaseAccess database);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
    void BuildControls();

    // Application shell (command_table.cpp, query_file_commands.cpp).
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnAboutSql(wxCommandEvent& event);
    void OnCannedStatement(wxCommandEvent& event);
    void OnLoadQuery(wxCommandEvent& event);
    void OnSaveQuery(wxCommandEvent& event);

    // Query runner (query_commands.cpp).
    void OnRunQuery(wxCommandEvent& event);
    void OnRunQueryMenu(wxCommandEvent& event);

    // Galaxy generation (regenerate_commands.cpp).
    void OnRegenerate25k(wxCommandEvent& event);
    void OnRegenerate10k(wxCommandEvent& event);
    void OnRegenerateSphere(wxCommandEvent& event);
    void RegenerateDatabase(int mode);

    // Tutorial guide (guide_commands.cpp).
    void OnChapterChosen(wxCommandEvent& event);
    void OnDoneButton(wxCommandEvent& event);
    bool JudgeChapter(int index);

    // The eleven control pointers; the toolkit's parent windows own the controls.
    GfxPanel* m_gfxPanel;
    wxStaticBitmap* m_facePicture;
    wxChoice* m_chapterList;
    wxHtmlWindow* m_guruPane;
    wxButton* m_checkButton;
    wxHtmlWindow* m_resultPane;
    wxTextCtrl* m_queryEditor;
    wxButton* m_loadButton;
    wxButton* m_saveButton;
    wxButton* m_runButton;
    wxHtmlWindow* m_referencePane;

    wxImage m_faceNormal;
    wxImage m_faceSad;
    wxImage m_faceHappy;

    ResultTable m_queryResult;
    ResultTable m_checkResult;
    // How the last run since the chapter was chosen ended.
    LastRun m_lastRun;

  private:
    // The guide's part of building the window: faces, chapters, first page.
    void StartGuide();

    // The query editor's undo and redo (editor_commands.cpp).
    void OnEditorText(wxCommandEvent& event);
    void OnEditorKey(wxKeyEvent& event);
    EditHistory m_editHistory;

    DatabaseAccess m_database;
    // Where the learner last put the sash (or where it starts), kept while a
    // narrow window holds it further left.
    int m_sashWanted = 0;
    void ShowFace(const wxImage& face);

    wxDECLARE_CLASS(Orbitra);
    wxDECLARE_EVENT_TABLE();
};
