#include "query/result_page.h"

#include <algorithm>

#include "query/sql_text.h"
#include "query/translated.h"

namespace {

// The length of the UTF-8 sequence at `p`, and whether it is whole and valid;
// an invalid one is as long as its longest valid beginning, at least 1.
struct Sequence {
    std::size_t length;
    bool valid;
};

Sequence SequenceAt(const unsigned char* p, const unsigned char* end) {
    const unsigned lead = p[0];
    if (lead < 0x80) return {1, true};
    std::size_t length = 0;
    // The bounds of the second byte rule out overlong forms, surrogates and
    // code points beyond U+10FFFF.
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {1, false};
    }
    std::size_t i = 1;
    for (; i < length && p + i < end; ++i) {
        const unsigned byte = p[i];
        const bool fits = i == 1 ? byte >= low && byte <= high : (byte & 0xC0) == 0x80;
        if (!fits) return {i, false};
    }
    return {i, i == length};
}

// How much of a long cell to show: at most kMaxShownCellBytes, never inside a
// character, a tag (the stored "<br>") or an entity ("&amp;").
std::size_t ShownLength(const std::string& cell) {
    std::size_t cut = kMaxShownCellBytes;
    // A character is at most four bytes; further back the text is no UTF-8
    // anyway and is repaired as it stands.
    for (int i = 0; i < 3 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80; ++i) --cut;
    const std::size_t open = cell.find_last_of("<&", cut - 1);
    if (open != std::string::npos) {
        const char close = cell[open] == '<' ? '>' : ';';
        const std::size_t closed = cell.find(close, open);
        if (closed == std::string::npos || closed >= cut) cut = open;
    }
    return cut;
}

// Appends the cell as shown; returns how many of its bytes that is.
std::size_t AppendCell(std::string& page, const std::string& cell) {
    if (cell.size() <= kMaxShownCellBytes) {
        page += cell;
        return cell.size();
    }
    const std::size_t shown = ShownLength(cell);
    page.append(cell, 0, shown);
    page += std::string("<font color=red>... ") + Tr(kValueCutNote) + "</font>";
    return shown;
}

}  // namespace

void MakeValidUtf8(std::string& text) {
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = begin + text.size();
    const unsigned char* p = begin;
    // Valid text, the usual case, is left as it is without a copy.
    while (p < end) {
        const Sequence sequence = SequenceAt(p, end);
        if (!sequence.valid) break;
        p += sequence.length;
    }
    if (p == end) return;
    std::string repaired(text, 0, static_cast<std::size_t>(p - begin));
    while (p < end) {
        const Sequence sequence = SequenceAt(p, end);
        if (sequence.valid) {
            repaired.append(reinterpret_cast<const char*>(p), sequence.length);
        } else {
            repaired += "\xEF\xBF\xBD";
        }
        p += sequence.length;
    }
    text.swap(repaired);
}

std::string BuildErrorPage(const char* error) {
    std::string page = "<html><body bgcolor=#c0c0c0><font color=red>";
    if (error) AppendEscaped(page, error, false);
    page += "</font></body></html>";
    MakeValidUtf8(page);
    return page;
}

std::string RegeneratedPage(int stars) {
    return kPageStart +
           TrCount("The galaxy was made anew: it holds %ld star.",
                   "The galaxy was made anew: it holds %ld stars.", stars) +
           kPageEnd;
}

std::string RowsLeftOutNotice(int rowsShown) {
    return TrCount("Only the first %ld row is shown: the others hold too much text for one page.",
                   "Only the first %ld rows are shown: the others hold too much text for one page.",
                   rowsShown);
}

bool IsNumericCell(const std::string& text) {
    for (char ch : text) {
        if (!((ch >= '0' && ch <= '9') || ch == '-')) return false;
    }
    return true;
}

std::string CutValuesNotice(int count) {
    const std::string most = Said(Tr("a result keeps at most %ld bytes of a value."),
                                  static_cast<long>(ResultTable::kMaxStoredCellBytes));
    // TRANSLATORS: the second part is "a result keeps at most 65536 bytes of a value."
    return Said(Tr("%s kept only in part: %s"),
                TrCount("%ld value was", "%ld values were", count).c_str(), most.c_str());
}

namespace {

void AppendHeaderRow(std::string& page, const ResultTable& table) {
    page += kHeaderRowStart;
    for (int c = 0; c < table.m_columnCount; ++c) {
        // Header cells are stored raw, so they are escaped here.
        page += "<td align=center><b>";
        AppendEscaped(page, table.Cell(0, c).c_str(), false);
        page += "</b></td>";
    }
    page += "</tr>";
}

}  // namespace

void AppendTable(std::string& page, const ResultTable& table, std::size_t& shownBytes) {
    // Padding keeps neighbouring cells apart, so that "-3" and "1843" never
    // read as one number; the spacing lets the page's grey show between them.
    page += "<table border=0 cellpadding=3 cellspacing=1>";
    page.reserve(page.size() + 64 * (table.m_rowCount + 1) * (table.m_columnCount + 1));
    int rows = table.m_rowCount;
    for (int r = 0; r < rows; ++r) {
        if (r > 1 && shownBytes >= kMaxShownPageBytes) {
            rows = r;
            break;
        }
        if (r == 0) {
            AppendHeaderRow(page, table);
            continue;
        }
        // Data rows come in bands of two, starting dark.
        page += ((r + 1) & 2) ? "<tr bgcolor=#b0b0b0>" : "<tr bgcolor=#d0d0d0>";
        for (int c = 0; c < table.m_columnCount; ++c) {
            const std::string& cell = table.Cell(r, c);
            page += IsNumericCell(cell) ? "<td align=right>" : "<td>";
            shownBytes += AppendCell(page, cell);
            page += "</td>";
        }
        page += "</tr>";
    }
    page += "</table><br clear=all>";
    page += table.m_notice;
    bool noted = !table.m_notice.empty();
    const auto note = [&](const std::string& text) {
        if (noted) page += "<br>";
        page += text;
        noted = true;
    };
    if (rows < table.m_rowCount) note(RowsLeftOutNotice(rows - 1));
    if (table.m_cutValues > 0) note(CutValuesNotice(table.m_cutValues));
}

std::string BuildTablePage(const ResultTable& table, bool statementsSkipped) {
    std::string page = kPageStart;
    std::size_t shownBytes = 0;
    AppendTable(page, table, shownBytes);
    if (statementsSkipped) {
        page += "<br>";
        page += kStatementsSkippedNotice;
    }
    page += kPageEnd;
    // Cells hold the engine's bytes, which need not be UTF-8 (blobs, Latin-1
    // text); the page shows each stray byte as U+FFFD.
    MakeValidUtf8(page);
    return page;
}

namespace {

// Bytes of a statement shown around its mark when it is too long to show.
constexpr std::size_t kShownStatementBytes = 2000;
constexpr std::size_t kShownAroundMark = 600;

// `at` moved back to the start of the character it is in.
std::size_t CharacterStart(const std::string& text, std::size_t at) {
    for (int i = 0; i < 3 && at > 0 && at < text.size() &&
                    (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
         ++i)
        --at;
    return at;
}

}  // namespace

std::string MarkedStatement(const std::string& statement, int offset) {
    const std::size_t size = statement.size();
    std::size_t from = 0, to = size;
    const bool marked = offset >= 0 && static_cast<std::size_t>(offset) <= size;
    const std::size_t mark = marked ? static_cast<std::size_t>(offset) : 0;
    if (size > kShownStatementBytes) {
        from = CharacterStart(statement, mark > kShownAroundMark ? mark - kShownAroundMark : 0);
        to = CharacterStart(statement, std::min(size, mark + kShownAroundMark));
    }
    std::size_t markEnd = mark;
    if (marked && mark < size) {
        const char* p = statement.c_str() + mark;
        const SqlToken token = NextSqlToken(p);
        markEnd = std::min(to, static_cast<std::size_t>(token.end - statement.c_str()));
        if (markEnd == mark) markEnd = std::min(to, mark + 1);
    }
    const auto escaped = [&](std::size_t a, std::size_t b) {
        return EscapeHtml(statement.substr(a, b - a).c_str());
    };
    std::string out = "<pre>";
    if (from > 0) out += "...";
    if (!marked) {
        out += escaped(from, to);
    } else {
        out += escaped(from, mark);
        if (mark < size) {
            out += "<font color=red><b><u>" + escaped(mark, markEnd) + "</u></b></font>";
            out += escaped(markEnd, to);
        } else {
            out += std::string("<font color=red><b> &lt;- ") + Tr("the text ends here") +
                   "</b></font>";
        }
    }
    if (to < size) out += "...";
    out += "</pre>";
    return out;
}
