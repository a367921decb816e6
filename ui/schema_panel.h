// The "Schema" page: a tree of the tables, views, indexes and triggers the
// connection holds, each table and view with its columns, each table with
// its row count. A double-click on a name hands it, as the learner would
// type it in SQL, to `insertName`.
#pragma once

#include <wx/panel.h>
#include <wx/treectrl.h>

#include <functional>
#include <set>
#include <string>

#include "workbench/schema_reader.h"

class wxStaticText;

class SchemaPanel : public wxPanel {
  public:
    SchemaPanel(wxWindow* parent, std::function<void(const wxString& name)> insertName);

    // Shows `schema`; the tree is rebuilt only when it changed, and keeps
    // what the learner had opened.
    void ShowSchema(const Schema& schema);
    const Schema& Shown() const { return m_schema; }

  private:
    void BuildControls();
    void Rebuild();
    void AddColumns(const wxTreeItemId& item);
    void OnExpanding(wxTreeEvent& event);
    void OnActivated(wxTreeEvent& event);
    std::set<std::string> OpenedKeys() const;

    std::function<void(const wxString&)> m_insertName;
    wxTreeCtrl* m_tree = nullptr;
    wxStaticText* m_note = nullptr;
    Schema m_schema;
    bool m_shownOnce = false;
};
