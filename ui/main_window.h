// The main window: every pane, and the state that the commands share.
#pragma once

#include <wx/filehistory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/timer.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "galaxy/connection_owner.h"
#include "galaxy/file_at_rest.h"
#include "guide/chapter_checks.h"
#include "query/background_run.h"
#include "query/result_table.h"
#include "ui/ids.h"
#include "ui/query_editor.h"
#include "workbench/learner_files.h"
#include "workbench/learner_place.h"
#include "workbench/schema_stamp.h"

class GfxPanel;
class SceneReadAfterRun;
class wxStaticBitmap;
class wxChoice;
class wxHtmlWindow;
class wxButton;
class wxTextCtrl;
class wxStaticText;
class TaskStrip;
class SchemaPanel;
class wxSplitterWindow;
class wxMenuBar;
class EditorFinder;

inline constexpr long kMainWindowStyle =
    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX;

class Orbitra : public wxFrame {
  public:
    // `galaxy` lends every command the galaxy connection; it outlives the
    // window. `files`: where the place, the history, the icon are (by
    // default, in the working directory).
    Orbitra(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
            const wxSize& size, long style, ConnectionOwner& galaxy, LearnerFiles files = {});

    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);

    // The learner's SQL is running; the commands that would touch the
    // connection are refused until it ends.
    bool RunInProgress() const { return m_run != nullptr; }
    // A new galaxy of `mode` (1: 25k, 2: 10k, 3: 1k sphere) without asking
    // the learner first (regenerate_commands.cpp).
    void RegenerateDatabase(int mode);
    // The "Schema" page, while it is the one shown, read again from the
    // connection (workbench_commands.cpp).
    void RefreshSchema();
    // The query file named on the command line, read as Load reads it; it
    // takes the place of the kept editor text (query_file_commands.cpp).
    void StartWithQueryFile(const wxString& path);
    // Runs `work` at the first idle moment after the galaxy's first frame
    // (at once when that has passed, or when the view cannot be seen): for
    // what the start need not wait for.
    void AfterFirstFrame(std::function<void()> work);

    // The result tables of the last run and of the last verdict, and the
    // guide's three faces, as the pages and the picture show them.
    const ResultTable& QueryResult() const { return m_queryResult; }
    const ResultTable& CheckResult() const { return m_checkResult; }
    const wxImage& FaceNormal() const { return m_faceNormal; }
    const wxImage& FaceSad() const { return m_faceSad; }
    const wxImage& FaceHappy() const { return m_faceHappy; }

  private:
    // The commands; the event table (command_table.cpp) names them.
    // Application shell (command_table.cpp, query_file_commands.cpp).
    void OnQuit(wxCommandEvent& event);
    void OnAboutSql(wxCommandEvent& event);
    void OnCannedStatement(wxCommandEvent& event);
    void OnLoadQuery(wxCommandEvent& event);
    void OnSaveQuery(wxCommandEvent& event);
    void OnRecentQuery(wxCommandEvent& event);
    // Load's part after its dialog, for a recent or a dropped file too: the
    // file in the editor (an undoable edit) or Load's error box; whether it
    // was read.
    bool LoadQueryFrom(const wxString& path);
    // The file's folder is the dialogs' next, the file the newest recent one.
    void RememberQueryFile(const wxString& path);
    wxString QueryDialogFolder() const;
    // The query files last loaded or saved, kept in the place file; the
    // folder last used, empty when none was.
    wxFileHistory m_recentQueries{kRecentQueries, ID_RECENT_QUERY_FIRST};
    wxString m_queryFolder;
    // The query editor's history list (editor_commands.cpp).
    void OnQueryHistory(wxCommandEvent& event);

    // The Edit and View menus, F1, Ctrl+Q, the About box and the CSV export
    // (edit_view_menus.cpp).
    void AddDesktopMenus(wxMenuBar* bar);
    void BindDesktopCommands();
    void ShowEditor();
    void OnEditCommand(wxCommandEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnExportCsv(wxCommandEvent& event);
    std::unique_ptr<EditorFinder> m_finder;
    // The editor's zoom as kept, until the editor is made.
    int m_editorZoom = 0;

    // Query runner (query_commands.cpp).
    void OnRunQuery(wxCommandEvent& event);
    void OnRunQueryMenu(wxCommandEvent& event);

    // Galaxy generation (regenerate_commands.cpp).
    void OnRegenerate25k(wxCommandEvent& event);
    void OnRegenerate10k(wxCommandEvent& event);
    void OnRegenerateSphere(wxCommandEvent& event);
    // A galaxy file the engine cannot read, found when the "SQL Query" page's
    // controls are made and after each regeneration: the line that says so
    // (empty when the file is sound), and that line as the Guru's pages show
    // it above their text.
    void NoteGalaxyDamage();
    std::string GalaxyDamageNote() const;
    std::string m_galaxyDamageLine;

    // Tutorial guide (guide_commands.cpp).
    void OnChapterChosen(wxCommandEvent& event);
    void OnDoneButton(wxCommandEvent& event);
    bool JudgeChapter(int index);

    // The learner's workbench (workbench_commands.cpp): the task strip on the
    // "SQL Query" page, the "Schema" page and the place kept in orbitra.ini.
    // The strip and the schema are brought up to date at the end of every run.
    void UpdateTaskStrip();
    // The short task of chapter page `entry`, as the strip shows it; kept
    // per page.
    std::string ShortTaskOf(const char* entry);
    std::map<std::string, std::string> m_shortTasks;
    // The strip's check button alone, as the Guru's is now.
    void MatchTaskStripButton();
    void OnClose(wxCloseEvent& event);

    // The window's controls, built once by Create.
    void BuildControls();
    // The menus, and the pages in their order on the notebook; the sash
    // between the galaxy and the notebook.
    void BuildMenus();
    void BuildGalaxyPane(wxWindow* splitter);
    wxWindow* BuildGuruPage(wxWindow* notebook);
    wxWindow* BuildQueryPage(wxWindow* notebook);
    // The "SQL Query" page's controls, made once: after the first frame, or
    // when something needs them first (see main_window.cpp).
    void BuildQueryPageControls();
    void BindQueryPageBuilding();
    void KeepMinimumSize();
    wxWindow* BuildReferencePage(wxWindow* notebook);
    void KeepSash(wxSplitterWindow* splitter, wxWindow* notebook);

    // The eleven control pointers; the toolkit's parent windows own the controls.
    GfxPanel* m_gfxPanel;
    wxStaticBitmap* m_facePicture;
    wxChoice* m_chapterList;
    wxHtmlWindow* m_guruPane;
    wxButton* m_checkButton;
    wxHtmlWindow* m_resultPane;
    QueryEditor* m_queryEditor;
    wxButton* m_loadButton;
    wxButton* m_saveButton;
    wxButton* m_runButton;
    wxHtmlWindow* m_referencePane;
    wxWindow* m_queryPage = nullptr;
    // Between the result pane and the editor.
    wxSplitterWindow* m_resultSplitter = nullptr;

    wxImage m_faceNormal;
    wxImage m_faceSad;
    wxImage m_faceHappy;

    ResultTable m_queryResult;
    ResultTable m_checkResult;
    // How the last run since the chapter was chosen ended.
    LastRun m_lastRun;

    // The guide's part of building the window: faces, chapters, first page.
    void StartGuide();

    // The run of the learner's SQL on its own thread (query_commands.cpp).
    // Declared after the result tables: it is stopped and waited for before
    // they go.
    void BindRunCommands();
    void SetRunControlsEnabled(bool enabled);
    void SetLongRunControlsEnabled(bool enabled);
    bool m_longRunControlsOff = false;
    // The seconds the "running" page shows.
    long long m_runningSecondsShown = -1;
    void ShowRunningPage();
    void OnRunTick(wxTimerEvent& event);
    // True when the view is to read its scene again; `show`: a frame of the
    // scene that the run's thread read is drawn now (not when closing).
    bool FinishRun(bool show);
    BackgroundRun::FollowUp SceneReadAfterTheRun();
    std::shared_ptr<SceneReadAfterRun> m_sceneAfterRun;
    // FinishRun, then the view's reload and first frame of what the run
    // left, now rather than when the toolkit's frame clock comes round: the
    // learner waits for it.
    void FinishRunAndShowIt();
    // The connection as the run holds it; returned once the run has ended
    // (declared before the run, which ends first).
    ConnectionOwner::Loan m_runLoan;
    std::unique_ptr<BackgroundRun> m_run;
    // The table the next run fills, the one shown before the last: kept
    // rather than made for each run.
    std::unique_ptr<ResultTable> m_spareTable;
    wxTimer m_runTimer;
    // The file the run's connection writes to: closing the window asks
    // whether it would survive the process's end.
    RunFileState m_runFile;
    // A line about a galaxy file that another program replaced, shown above
    // the run's page.
    std::string m_followedLine;
    // Only the editor's selection is running.
    bool m_onlySelection = false;
    // The view's next load follows a run: the page says if it fails.
    bool m_reportNextLoad = false;
    // The text of the run, as it went to the engine.
    std::string m_runText;
    // The workbench's part of building and closing the window.
    void BuildTaskStrip(wxWindow* queryPage, wxSizer* queryColumn);
    void BuildSchemaPage(wxWindow* notebook);
    void BuildPassedLine(wxWindow* guruPage, wxSizer* guruSizer);
    void RestorePlace();
    void OnIdleRestoreText(wxIdleEvent& event);
    void OnIdleAfterFirstFrame(wxIdleEvent& event);
    bool m_firstFrameShown = false;
    std::vector<std::function<void()>> m_afterFirstFrame;
    // The chapter's page, unless shown already (a chapter chosen first).
    void ShowPendingChapter();
    bool m_chapterPagePending = false;
    void KeepPlace();
    void ShowPassed();
    void OpenGuruPage(bool judged);
    void InsertIntoEditor(const wxString& name);
    TaskStrip* m_taskStrip = nullptr;
    // Whether the strip is folded, kept until the strip is made.
    bool m_taskFolded = false;
    SchemaPanel* m_schemaPanel = nullptr;
    // What the schema page shows was read at this stamp.
    SchemaStamp m_schemaStamp;
    bool m_schemaRead = false;
    wxStaticText* m_passedLine = nullptr;
    std::set<int> m_passed;
    // The kept editor text until the editor has room to take it; not read
    // from the file yet while pending.
    wxString m_textToRestore;
    bool m_textPending = false;
    void ReadKeptText();
    // Why the place will not be kept at quit; empty when it will.
    wxString m_placeProblem;
    // The last verdict, for the task strip.
    bool m_lastPassed = false;
    wxString m_lastHeadline;

    ConnectionOwner& m_galaxy;
    const LearnerFiles m_files;
    // Where the learner last put the sash (or where it starts), kept while a
    // narrow window holds it further left.
    int m_sashWanted = 0;
    // The result pane's divider as kept, until its splitter is made; 0 for
    // the first position.
    int m_resultDividerKept = 0;
    // The galaxy's divider as kept, until the window is laid out; 0 for none.
    int m_galaxyDividerKept = 0;
    void RestoreLayout(const WindowLayout& layout);
    void OnIdleRestoreDividers(wxIdleEvent& event);
    WindowLayout CurrentLayout() const;
    // The narrowest the notebook gets: its tabs and the query page's buttons
    // whole.
    int m_notebookWidth = 0;
    void ShowFace(const wxImage& face);

    wxDECLARE_CLASS(Orbitra);
    wxDECLARE_EVENT_TABLE();
};
