#include "ui/query_editor.h"

#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

#include "ui/history_dialog.h"
#include "workbench/editor_palette.h"

wxIMPLEMENT_CLASS(QueryEditor, wxStyledTextCtrl);

wxBEGIN_EVENT_TABLE(QueryEditor, wxStyledTextCtrl)
    EVT_KEY_DOWN(QueryEditor::OnKeyDown)
    EVT_STC_CHARADDED(wxID_ANY, QueryEditor::OnCharAdded)
    EVT_STC_UPDATEUI(wxID_ANY, QueryEditor::OnUpdateUi)
    EVT_SYS_COLOUR_CHANGED(QueryEditor::OnThemeChanged)
    EVT_SIZE(QueryEditor::OnSize)
wxEND_EVENT_TABLE()

namespace {

// The completion list's separators: no name in the list holds them.
constexpr char kListSeparator = '\x1e';
constexpr char kTypeSeparator = '\x1f';
// The text either side of the caret that completion reads.
constexpr int kCompletionReach = 64 * 1024;

constexpr int kLineNumberMargin = 0;

wxColour Colour(Rgb rgb) { return wxColour(rgb.r, rgb.g, rgb.b); }

bool IsBrace(int c) { return c == '(' || c == ')' || c == '[' || c == ']'; }

// The size is passed along, so the text need not end at its first NUL. Bytes that are not valid
// UTF-8 give an empty string.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text.data(), text.size()); }

}  // namespace

QueryEditor::QueryEditor(wxWindow* parent, wxWindowID id, const std::string& historyFile)
    : wxStyledTextCtrl(parent, id), m_history(historyFile) {
    // Query files and the engine take the text's bytes as they are: line
    // breaks stay what they were, Enter adds a line feed.
    SetEOLMode(wxSTC_EOL_LF);
    SetLexer(wxSTC_LEX_SQL);
    std::string keywords;
    for (const std::string& word : SqlKeywords()) {
        // The lexer compares lower-case words.
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        keywords += lower + " ";
    }
    SetKeyWords(0, keywords);
    ApplyColours();

    SetMarginType(kLineNumberMargin, wxSTC_MARGIN_NUMBER);
    for (int margin = 1; margin < 5; ++margin) SetMarginWidth(margin, 0);
    SetTabWidth(4);
    SetUseTabs(false);

    // Ctrl+Shift+Z redoes too, as in the desktop's other text fields; Ctrl+Up
    // and Ctrl+Down walk the history (OnKeyDown) instead of scrolling.
    CmdKeyAssign('Z', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT, wxSTC_CMD_REDO);
    CmdKeyClear(WXK_UP, wxSTC_KEYMOD_CTRL);
    CmdKeyClear(WXK_DOWN, wxSTC_KEYMOD_CTRL);

    AutoCompSetSeparator(kListSeparator);
    AutoCompSetTypeSeparator(kTypeSeparator);
    AutoCompSetIgnoreCase(true);
    AutoCompSetCaseInsensitiveBehaviour(wxSTC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    // The words come ranked by what the place in the statement takes.
    AutoCompSetOrder(wxSTC_ORDER_CUSTOM);
    AutoCompSetMaxHeight(10);

    IndicatorSetStyle(kErrorIndicator, wxSTC_INDIC_SQUIGGLE);
    IndicatorSetUnder(kErrorIndicator, true);
}

void QueryEditor::ApplyColours() {
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const EditorPalette& palette = PaletteFor({window.Red(), window.Green(), window.Blue()});
    const wxFont font(wxFontInfo(GetFont().GetPointSize()).Family(wxFONTFAMILY_TELETYPE));
    StyleSetFont(wxSTC_STYLE_DEFAULT, font);
    m_charWidth = 0;
    StyleSetForeground(wxSTC_STYLE_DEFAULT, Colour(palette.text));
    StyleSetBackground(wxSTC_STYLE_DEFAULT, Colour(palette.background));
    StyleClearAll();
    const struct {
        int style;
        Rgb colour;
    } kinds[] = {
        {wxSTC_SQL_WORD, palette.keyword},
        {wxSTC_SQL_WORD2, palette.keyword},
        {wxSTC_SQL_CHARACTER, palette.string},
        {wxSTC_SQL_STRING, palette.quotedName},
        {wxSTC_SQL_QUOTEDIDENTIFIER, palette.quotedName},
        {wxSTC_SQL_NUMBER, palette.number},
        {wxSTC_SQL_COMMENT, palette.comment},
        {wxSTC_SQL_COMMENTLINE, palette.comment},
        {wxSTC_SQL_COMMENTDOC, palette.comment},
        {wxSTC_SQL_COMMENTLINEDOC, palette.comment},
    };
    for (const auto& kind : kinds) StyleSetForeground(kind.style, Colour(kind.colour));
    StyleSetBold(wxSTC_SQL_WORD, true);
    StyleSetItalic(wxSTC_SQL_COMMENT, true);
    StyleSetItalic(wxSTC_SQL_COMMENTLINE, true);
    StyleSetForeground(wxSTC_STYLE_LINENUMBER, Colour(palette.marginText));
    StyleSetBackground(wxSTC_STYLE_LINENUMBER, Colour(palette.marginBackground));
    StyleSetForeground(wxSTC_STYLE_BRACELIGHT, Colour(palette.braceMatch));
    StyleSetBold(wxSTC_STYLE_BRACELIGHT, true);
    StyleSetForeground(wxSTC_STYLE_BRACEBAD, Colour(palette.braceBad));
    StyleSetBold(wxSTC_STYLE_BRACEBAD, true);
    SetCaretForeground(Colour(palette.text));
    SetSelBackground(true, Colour(palette.selection));
    IndicatorSetForeground(kErrorIndicator, Colour(palette.error));
}

// An ordinary table's columns follow from its CREATE statement alone, so only
// the tables whose statement changed, and the views, are read again.
void QueryEditor::RefreshSchemaWords(sqlite3* db) {
    m_schema = ReadSchemaWords(db, std::move(m_schema));
}

// Measuring lays a text out: kept until the font or the zoom changes.
int QueryEditor::CharWidth() {
    if (m_charWidth <= 0 || m_charWidthZoom != GetZoom()) {
        m_charWidth = TextWidth(wxSTC_STYLE_DEFAULT, "n");
        m_charWidthZoom = GetZoom();
    }
    return m_charWidth;
}

void QueryEditor::ShowFromLeft() {
    // The caret's place with the text unscrolled, against the width shown.
    const int caretX = PointFromPosition(GetCurrentPos()).x + GetXOffset();
    if (caretX < GetClientSize().x - 2 * CharWidth()) {
        // Setting it redraws the editor and its scrollbar even when unmoved:
        // half a millisecond of every F5.
        if (GetXOffset() != 0) SetXOffset(0);
    } else {
        EnsureCaretVisible();
    }
}

void QueryEditor::DoSetValue(const wxString& value, int flags) {
    wxStyledTextCtrl::DoSetValue(value, flags);
    ShowFromLeft();
}

void QueryEditor::OnSize(wxSizeEvent& event) {
    event.Skip();
    // Once the control has taken its new width.
    CallAfter(&QueryEditor::ShowFromLeft);
}

wxString QueryEditor::TextToRun(bool* onlySelection) {
    ShowFromLeft();
    MarkError(-1);
    const int start = GetSelectionStart();
    const int end = GetSelectionEnd();
    const bool selected = start != end && !(start == 0 && end == GetLength());
    if (onlySelection) *onlySelection = selected;
    m_runStart = selected ? start : 0;
    return selected ? GetTextRange(start, end) : GetText();
}

void QueryEditor::MarkError(int byteOffset) {
    // Clearing and filling act on the current indicator, so it must be chosen before either call.
    SetIndicatorCurrent(kErrorIndicator);
    IndicatorClearRange(0, GetLength());
    const int length = GetLength();
    if (byteOffset < 0 || length == 0) return;
    // The text may have become shorter since the run, so the sum is held to the present length.
    // The end itself holds no character to underline, hence the step back to the last one.
    int at = std::min(m_runStart + byteOffset, length);
    if (at == length) at = PositionBefore(length);
    // Not inside a character of several bytes.
    while (at > 0 && (GetCharAt(at) & 0xC0) == 0x80) --at;
    // When no word character stands at the position, as on a bracket or a comma, the word end is
    // the position itself. The range would be empty and nothing would show, so one whole character
    // is taken instead.
    int end = WordEndPosition(at, true);
    if (end <= at) end = PositionAfter(at);
    IndicatorFillRange(at, end - at);
    EnsureVisible(LineFromPosition(at));
    // The second argument has priority: if the marked range does not fit in the view, its start is
    // what stays visible.
    ScrollRange(end, at);
}

void QueryEditor::RecordRun(const wxString& text) { m_history.Record(text.utf8_string()); }

void QueryEditor::ReplaceAllAsOneStep(const std::string& text) {
    // The control makes its replacing of the whole text one step of its undo.
    SetText(FromUtf8(text));
    GotoPos(GetLength());
    ShowFromLeft();
}

bool QueryEditor::BringBackOlder() {
    if (const std::string* text = m_history.Older(GetText().utf8_string())) {
        ReplaceAllAsOneStep(*text);
        return true;
    }
    const std::string& note = m_history.Note();
    CallTipShow(GetCurrentPos(),
                note.empty() ? wxGetTranslation("No older query in the history.") : FromUtf8(note));
    return false;
}

bool QueryEditor::BringBackNewer() {
    if (const std::string* text = m_history.Newer(GetText().utf8_string())) {
        ReplaceAllAsOneStep(*text);
        return true;
    }
    CallTipShow(GetCurrentPos(), wxGetTranslation("No newer query in the history."));
    return false;
}

void QueryEditor::ChooseFromHistory() {
    const std::vector<std::string>& entries = m_history.Entries();
    const wxString note = FromUtf8(m_history.Note());
    if (entries.empty()) {
        wxMessageBox(note.empty() ? wxGetTranslation("No query has been run yet.") : note,
                     wxGetTranslation("Query history"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    HistoryDialog dialog(
        this, m_history,
        note.empty() ? wxGetTranslation("Bring a query back into the editor (newest first):")
                     : note);
    if (dialog.ShowModal() != wxID_OK) return;
    const int chosen = dialog.Chosen();
    if (chosen < 0 || chosen >= static_cast<int>(entries.size())) return;
    ReplaceAllAsOneStep(entries[static_cast<size_t>(chosen)]);
}

void QueryEditor::Clear() { ClearAll(); }

void QueryEditor::SetInsertionPoint(long pos) {
    // A negative position means the end of the text.
    GotoPos(pos < 0 ? GetLength() : static_cast<int>(pos));
}

void QueryEditor::UpdateSchemaWords() {
    if (!m_schemaSource) return;
    const ConnectionOwner::Loan galaxy = m_schemaSource();
    if (!galaxy) return;
    SchemaStamp now = ReadSchemaStamp(galaxy.get());
    if (!m_schemaStale && !SchemaMayDiffer(m_wordsStamp, now)) return;
    RefreshSchemaWords(galaxy.get());
    m_wordsStamp = std::move(now);
    m_schemaStale = false;
}

void QueryEditor::RunEnded() {
    // Not before completion was first asked for: until then nothing is read.
    if (m_schemaStale || m_wordsUpdatePending) return;
    m_wordsUpdatePending = true;
    Bind(wxEVT_IDLE, &QueryEditor::OnIdleUpdateSchemaWords, this);
}

void QueryEditor::OnIdleUpdateSchemaWords(wxIdleEvent& event) {
    event.Skip();
    Unbind(wxEVT_IDLE, &QueryEditor::OnIdleUpdateSchemaWords, this);
    m_wordsUpdatePending = false;
    UpdateSchemaWords();
}

void QueryEditor::ShowCompletion() {
    UpdateSchemaWords();
    const int caret = GetCurrentPos();
    const int from = std::max(0, caret - kCompletionReach);
    const int to = std::min(GetLength(), caret + kCompletionReach);
    const wxCharBuffer bytes = GetTextRangeRaw(from, to);
    const std::string text(bytes.data(), bytes.length());
    const Completion completion =
        CompleteAt(m_schema, text, static_cast<std::size_t>(caret - from));
    if (completion.words.empty()) {
        if (AutoCompActive()) AutoCompCancel();
        return;
    }
    std::string list;
    for (const std::string& word : completion.words) {
        if (!list.empty()) list += kListSeparator;
        list += word;
    }
    AutoCompShow(static_cast<int>(completion.prefixLength), FromUtf8(list));
}

void QueryEditor::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    if (modifiers == wxMOD_CONTROL && key == WXK_SPACE) {
        ShowCompletion();
        return;
    }
    // Ctrl+R searches the history, as the shells do.
    if (modifiers == wxMOD_CONTROL && key == 'R') {
        if (AutoCompActive()) AutoCompCancel();
        ChooseFromHistory();
        return;
    }
    if (modifiers == wxMOD_CONTROL && (key == WXK_UP || key == WXK_NUMPAD_UP)) {
        if (AutoCompActive()) AutoCompCancel();
        BringBackOlder();
        return;
    }
    if (modifiers == wxMOD_CONTROL && (key == WXK_DOWN || key == WXK_NUMPAD_DOWN)) {
        if (AutoCompActive()) AutoCompCancel();
        BringBackNewer();
        return;
    }
    // The control undoes a run of typing at once; a blank starts a new step,
    // so that Ctrl+Z takes back the last word rather than the whole line.
    if ((modifiers == wxMOD_NONE || modifiers == wxMOD_SHIFT) &&
        (key == WXK_SPACE || key == WXK_TAB || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
        BeginUndoAction();
        EndUndoAction();
    }
    event.Skip();
}

void QueryEditor::OnCharAdded(wxStyledTextEvent& event) {
    if (event.GetKey() == '.') ShowCompletion();
    event.Skip();
}

void QueryEditor::OnUpdateUi(wxStyledTextEvent& event) {
    // The line numbers' margin grows with their digits.
    int digits = 1;
    // Each division by ten adds a digit: 1234 lines pass through 123 and 12 to 1, giving 4 digits
    // and a margin as wide as five nines.
    for (int lines = GetLineCount(); lines >= 10; lines /= 10) ++digits;
    if (digits != m_lineDigits) {
        m_lineDigits = digits;
        SetMarginWidth(kLineNumberMargin,
                       TextWidth(wxSTC_STYLE_LINENUMBER, wxString('9', digits + 1)));
    }
    // The bracket beside the caret and its partner.
    const int caret = GetCurrentPos();
    int brace = -1;
    // The bracket before the caret wins over the one after it: in "(a)(b)" with the caret at 3,
    // the closing bracket at 2 is chosen, not the opening one at 3.
    if (caret > 0 && IsBrace(GetCharAt(caret - 1)))
        brace = caret - 1;
    else if (caret < GetLength() && IsBrace(GetCharAt(caret)))
        brace = caret;
    if (brace < 0) {
        // Invalid positions take away the highlight left from the caret's previous place.
        BraceHighlight(wxSTC_INVALID_POSITION, wxSTC_INVALID_POSITION);
    } else if (const int partner = BraceMatch(brace); partner != wxSTC_INVALID_POSITION) {
        BraceHighlight(brace, partner);
    } else {
        BraceBadLight(brace);
    }
    event.Skip();
}

void QueryEditor::OnThemeChanged(wxSysColourChangedEvent& event) {
    // A switch between a light and a dark theme while the program runs.
    ApplyColours();
    // No line count has zero digits, so the next update measures the margin again with the
    // restyled font.
    m_lineDigits = 0;
    event.Skip();
}
