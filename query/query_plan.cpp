#include "query/query_plan.h"

#include <cstdlib>
#include <map>
#include <vector>

bool IsQueryPlan(const ResultTable& table) {
    static constexpr const char* kColumns[] = {"id", "parent", "notused", "detail"};
    if (table.m_columnCount != 4 || table.m_rowCount < 1) return false;
    for (int c = 0; c < 4; ++c) {
        if (table.Cell(0, c) != kColumns[c]) return false;
    }
    return true;
}

namespace {

struct PlanTree {
    const ResultTable& table;
    // The rows (as indexes into the table) under each parent id.
    std::map<long, std::vector<int>> children;
    std::vector<bool> drawn;
    std::string out;

    void Draw(long id, const std::string& prefix, int depth) {
        const auto found = children.find(id);
        if (found == children.end()) return;
        const std::vector<int>& rows = found->second;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const int row = rows[i];
            // A row reached twice (ids that repeat, a parent loop) is drawn once.
            if (drawn[row]) continue;
            drawn[row] = true;
            const bool last = i + 1 == rows.size();
            out += prefix + (last ? "`--" : "|--") + table.Cell(row, 3) + "\n";
            // The engine's plans are a few levels deep; the bound keeps a
            // made-up table of rows from recursing without end.
            if (depth < 64)
                Draw(std::strtol(table.Cell(row, 0).c_str(), nullptr, 10),
                     prefix + (last ? "   " : "|  "), depth + 1);
        }
    }
};

}  // namespace

std::string QueryPlanTree(const ResultTable& table) {
    PlanTree tree{table, {}, std::vector<bool>(static_cast<std::size_t>(table.m_rowCount)), {}};
    std::map<long, bool> ids;
    for (int r = 1; r < table.m_rowCount; ++r)
        ids[std::strtol(table.Cell(r, 0).c_str(), nullptr, 10)] = true;
    // Top-level rows have parent 0; so does any row whose parent is missing.
    for (int r = 1; r < table.m_rowCount; ++r) {
        long parent = std::strtol(table.Cell(r, 1).c_str(), nullptr, 10);
        if (!ids.count(parent) || parent == std::strtol(table.Cell(r, 0).c_str(), nullptr, 10))
            parent = 0;
        tree.children[parent].push_back(r);
    }
    tree.out = "<pre>QUERY PLAN\n";
    tree.Draw(0, "", 0);
    // Rows on a loop that never reaches the top are still shown.
    for (int r = 1; r < table.m_rowCount; ++r) {
        if (!tree.drawn[r]) tree.out += "`--" + table.Cell(r, 3) + "\n";
    }
    tree.out += "</pre>";
    return tree.out;
}
