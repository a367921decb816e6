/*
 * Fills a page with a two-level tree of schema objects under four groups, and passes the name of
 * an activated object or column to a callback. ShowSchema is the way in: it creates the controls
 * on first use, compares the new schema with the stored one, and rebuilds the tree only on a
 * difference. A rebuild carries the expanded state over through string keys, since the tree items
 * themselves are destroyed. Columns are filled in later, from the stored schema, when their object
 * is expanded. The note below the tree switches between a hint, a read error and a message that a
 * query is running.
 */
#include "ui/schema_panel.h"

#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <utility>

#include "ui/ids.h"

namespace {

constexpr const char* kHint = "Double-click a name to put it\ninto the editor at its caret.";

constexpr SchemaKind kKinds[] = {SchemaKind::Table, SchemaKind::View, SchemaKind::Index,
                                 SchemaKind::Trigger};

// The untranslated name also goes into the group's key in Rebuild; translation is applied only to
// the label.
const char* GroupName(SchemaKind kind) {
    switch (kind) {
        case SchemaKind::Table:
            return "Tables";
        case SchemaKind::View:
            return "Views";
        case SchemaKind::Index:
            return "Indexes";
        case SchemaKind::Trigger:
            break;
    }
    return "Triggers";
}

// What an item of the tree stands for: the name the learner types, and a key
// that finds the same object again after the schema is read anew.
class SchemaItem : public wxTreeItemData {
  public:
    // Pass columnsAdded as true for an item that has no columns to fetch, so that AddColumns
    // leaves it alone.
    SchemaItem(std::string key, std::string name, int object, bool columnsAdded)
        : m_key(std::move(key)),
          m_name(std::move(name)),
          m_object(object),
          m_columnsAdded(columnsAdded) {}
    std::string m_key;
    std::string m_name;  // empty for a group
    // Valid only while m_schema is the schema the tree was built from.
    int m_object;        // index in the schema, -1 for a group or a column
    bool m_columnsAdded;
};

// Kind and database are part of the key, so a table "stars" in "main" and one in "temp" keep
// separate expanded states.
std::string ObjectKey(const SchemaObject& object) {
    return std::to_string(static_cast<int>(object.kind)) + "/" + object.database + "/" +
           object.name;
}

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

SchemaPanel::SchemaPanel(wxWindow* parent, std::function<void(const wxString&)> insertName)
    : wxPanel(parent, ID_SCHEMA_PAGE, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_insertName(std::move(insertName)) {
    SetSizer(new wxBoxSizer(wxVERTICAL));
}

// Made when the page first shows a schema: a page that is never looked at
// costs the start nothing.
void SchemaPanel::BuildControls() {
    if (m_tree) return;
    m_tree = new wxTreeCtrl(this, ID_SCHEMA_TREE, wxDefaultPosition, wxSize(200, 150),
                            wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    GetSizer()->Add(m_tree, 1, wxEXPAND | wxALL, 1);
    m_note = new wxStaticText(this, ID_SCHEMA_NOTE, wxGetTranslation(kHint));
    GetSizer()->Add(m_note, 0, wxEXPAND | wxALL, 5);
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING, &SchemaPanel::OnExpanding, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &SchemaPanel::OnActivated, this);
}

void SchemaPanel::ShowSchema(const Schema& schema) {
    BuildControls();
    // Without m_shownOnce, a first schema equal to the default-constructed m_schema would return
    // here and leave the tree without its groups.
    if (m_shownOnce && schema == m_schema) {
        KeepShown();
        return;
    }
    m_runningShown = false;
    // Stored before Rebuild, which reads m_schema and puts indexes into it in the items.
    m_schema = schema;
    m_shownOnce = true;
    Rebuild();
    ShowNote();
}

void SchemaPanel::ShowNote() {
    m_note->SetLabel(m_schema.error.empty() ? wxGetTranslation(kHint)
                                            : wxGetTranslation("The schema could not be read: ") +
                                                  FromUtf8(m_schema.error));
    // The engine's message may be long; the page is narrow.
    if (!m_schema.error.empty()) m_note->Wrap(std::max(100, GetClientSize().x - 10));
    Layout();
}

void SchemaPanel::KeepShown() {
    // The note is null until BuildControls has run; it is rewritten only if the running message
    // replaced it.
    if (m_note && m_runningShown) ShowNote();
    m_runningShown = false;
}

// Only the note changes; the tree keeps the last schema and can still be used.
void SchemaPanel::ShowQueryRunning() {
    BuildControls();
    m_runningShown = true;
    m_note->SetLabel(
        wxGetTranslation("A query is running; the schema is read again when it ends."));
    // Leaves 10 pixels of margin but never wraps below 100: a page 300 wide wraps at 290, one 60
    // wide at 100.
    m_note->Wrap(std::max(100, GetClientSize().x - 10));
    Layout();
}

std::set<std::string> SchemaPanel::OpenedKeys() const {
    std::set<std::string> keys;
    const wxTreeItemId root = m_tree->GetRootItem();
    // The first build has no root yet; the empty set then lets Rebuild expand the groups.
    if (!root.IsOk()) return keys;
    wxTreeItemIdValue groups;
    for (wxTreeItemId group = m_tree->GetFirstChild(root, groups); group.IsOk();
         group = m_tree->GetNextChild(root, groups)) {
        const auto* groupData = static_cast<const SchemaItem*>(m_tree->GetItemData(group));
        // A closed group is remembered as closed; groups start open.
        if (!m_tree->IsExpanded(group)) keys.insert("closed:" + groupData->m_key);
        wxTreeItemIdValue items;
        for (wxTreeItemId item = m_tree->GetFirstChild(group, items); item.IsOk();
             item = m_tree->GetNextChild(group, items)) {
            if (m_tree->IsExpanded(item)) {
                keys.insert(static_cast<const SchemaItem*>(m_tree->GetItemData(item))->m_key);
            }
        }
    }
    return keys;
}

void SchemaPanel::Rebuild() {
    // Must come before DeleteAllItems, which destroys the items and the keys they own.
    const std::set<std::string> opened = OpenedKeys();
    m_tree->Freeze();
    m_tree->DeleteAllItems();
    const wxTreeItemId root = m_tree->AddRoot("schema");
    std::vector<wxTreeItemId> toOpen;
    for (SchemaKind kind : kKinds) {
        int count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const SchemaObject& object : m_schema.objects) count += object.kind == kind;
        const std::string groupKey = std::string("group/") + GroupName(kind);
        const wxTreeItemId group = m_tree->AppendItem(
            root, wxString::Format("%s (%d)", wxGetTranslation(GroupName(kind)), count), -1, -1,
            new SchemaItem(groupKey, "", -1, true));
        for (size_t i = 0; i < m_schema.objects.size(); ++i) {
            const SchemaObject& object = m_schema.objects[i];
            if (object.kind != kind) continue;
            const std::string key = ObjectKey(object);
            const bool hasColumns =
                (kind == SchemaKind::Table || kind == SchemaKind::View) && !object.columns.empty();
            const wxTreeItemId item =
                m_tree->AppendItem(group, FromUtf8(ObjectLabel(object)), -1, -1,
                                   new SchemaItem(key, SqlName(object.name), int(i), !hasColumns));
            // Shows the expander although no column items exist yet; expanding then triggers
            // OnExpanding, which adds them.
            m_tree->SetItemHasChildren(item, hasColumns);
            if (hasColumns && opened.count(key)) toOpen.push_back(item);
        }
        // Groups go to the front and objects to the back: with one table "a" opened, the list runs
        // Tables, a, and after the next group Views, Tables, a.
        if (!opened.count("closed:" + groupKey)) toOpen.insert(toOpen.begin(), group);
    }
    // Groups first, so that their items are there to open.
    for (const wxTreeItemId& item : toOpen) m_tree->Expand(item);
    m_tree->Thaw();
}

void SchemaPanel::AddColumns(const wxTreeItemId& item) {
    auto* data = static_cast<SchemaItem*>(m_tree->GetItemData(item));
    // The flag keeps a second expansion from appending the same columns again.
    if (!data || data->m_columnsAdded || data->m_object < 0) return;
    data->m_columnsAdded = true;
    const SchemaObject& object = m_schema.objects[data->m_object];
    for (const SchemaColumn& column : object.columns) {
        m_tree->AppendItem(
            item, FromUtf8(ColumnLabel(column)), -1, -1,
            new SchemaItem(data->m_key + "/" + column.name, SqlName(column.name), -1, true));
    }
}

void SchemaPanel::OnExpanding(wxTreeEvent& event) {
    // Columns join the tree when their table is opened: 500 tables of 50
    // columns would otherwise be 25000 items at every refresh.
    AddColumns(event.GetItem());
    event.Skip();
}

void SchemaPanel::OnActivated(wxTreeEvent& event) {
    const auto* data = static_cast<const SchemaItem*>(m_tree->GetItemData(event.GetItem()));
    if (!data || data->m_name.empty()) {
        // A group opens or closes as usual.
        event.Skip();
        return;
    }
    // The event is not skipped here, so a double-click on a table inserts its name without also
    // toggling its columns.
    m_insertName(FromUtf8(data->m_name));
}
