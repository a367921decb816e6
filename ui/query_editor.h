// The query editor: the toolkit's Scintilla control with SQL colours, line
// numbers, matching brackets, completion from the live schema, its own undo
// and redo, the place of an engine error marked, and the texts run before
// brought back with Ctrl+Up and Ctrl+Down.
#pragma once

#include <wx/stc/stc.h>

#include <functional>
#include <string>
#include <utility>

#include "galaxy/connection_owner.h"
#include "workbench/query_history.h"
#include "workbench/schema_stamp.h"
#include "workbench/sql_words.h"

struct sqlite3;

class QueryEditor : public wxStyledTextCtrl {
  public:
    // `historyFile` keeps the texts run, across restarts.
    QueryEditor(wxWindow* parent, wxWindowID id, const std::string& historyFile);

    // The tables, views and columns completion offers, read again from `db`
    // (may be null): called on the window's thread when a run has ended, never
    // while one is under way.
    // The columns of the ordinary tables whose CREATE statement is the one
    // they were read with are kept, not read again.
    void RefreshSchemaWords(sqlite3* db);
    // Where completion borrows the connection to read the schema when it is
    // next asked for after SchemaChanged(); a null loan (a run has the
    // connection) leaves the words as they were until the next time.
    void SetSchemaSource(std::function<ConnectionOwner::Loan()> source) {
        m_schemaSource = std::move(source);
    }
    // Read the schema again when completion is next asked for, whatever its
    // stamp says. Otherwise the names are read again only when the schema's
    // stamp has moved since they were read (a run that made or dropped a
    // table, another galaxy), and only when completion needs them.
    void SchemaChanged() { m_schemaStale = true; }
    // A run has ended: at the next idle moment the names are read again if
    // the stamp has moved, so that completion finds them ready.
    void RunEnded();

    // What a run takes: the selected text when there is a selection (a
    // selection of the whole text counts as none), else all of it; whether it
    // was a selection goes to `onlySelection`. Clears the error mark and notes
    // where the text starts, for MarkError.
    wxString TextToRun(bool* onlySelection);

    // Marks the engine's error at byte `byteOffset` of the text that
    // TextToRun gave last (UTF-8), to the end of the word there; an offset at
    // the end marks the last character. A negative one only clears the mark.
    void MarkError(int byteOffset);

    // Keeps `text`, which was run, in the history.
    void RecordRun(const wxString& text);

    // Replaces the text with an older (newer) one of the history, as one step
    // that Ctrl+Z takes back; false, with a tip at the caret saying why, when
    // there is none.
    bool BringBackOlder();
    bool BringBackNewer();
    // The history as a list to choose from and search (the menu's "Query
    // history..", Ctrl+R).
    void ChooseFromHistory();
    const QueryHistory& History() const { return m_history; }

    // The text entry's meanings, where the control has others: Clear()
    // empties the text (the control's own deletes the selection), and the
    // insertion point moves the caret without selecting up to it.
    void Clear() override;
    void SetInsertionPoint(long pos) override;

    // Scrolls back to the text's left edge unless the caret is further right
    // than the editor is wide: after its text was replaced, a run, a resize.
    void ShowFromLeft();

    // The indicator that marks an engine error.
    static constexpr int kErrorIndicator = 8;

  protected:
    void DoSetValue(const wxString& value, int flags) override;

  private:
    void ApplyColours();
    void ShowCompletion();
    // Reads the names again when they may be out of date and a loan is had.
    void UpdateSchemaWords();
    void OnIdleUpdateSchemaWords(wxIdleEvent& event);
    bool m_wordsUpdatePending = false;
    void ReplaceAllAsOneStep(const std::string& text);
    void OnKeyDown(wxKeyEvent& event);
    void OnCharAdded(wxStyledTextEvent& event);
    void OnUpdateUi(wxStyledTextEvent& event);
    void OnThemeChanged(wxSysColourChangedEvent& event);
    void OnSize(wxSizeEvent& event);

    int CharWidth();

    SchemaWords m_schema;
    int m_charWidth = 0;
    int m_charWidthZoom = 0;
    std::function<ConnectionOwner::Loan()> m_schemaSource;
    bool m_schemaStale = false;
    SchemaStamp m_wordsStamp;
    QueryHistory m_history;
    int m_runStart = 0;
    int m_lineDigits = 0;

    wxDECLARE_CLASS(QueryEditor);
    wxDECLARE_EVENT_TABLE();
};
