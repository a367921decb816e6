// EXPLAIN QUERY PLAN drawn as the indented tree the engine's rows describe,
// as the sqlite3 shell draws it, for the result page to show above the rows.
#pragma once

#include <string>

#include "query/result_table.h"

// Whether `table` holds the rows of EXPLAIN QUERY PLAN: the columns id,
// parent, notused and detail.
bool IsQueryPlan(const ResultTable& table);

// The plan of `table` (IsQueryPlan) as a <pre> block: "QUERY PLAN", then a
// line per row under its parent, "|--" before a row with siblings after it,
// "`--" before the last. A row whose parent is not among the rows hangs
// from the top; the rows' order among siblings is kept.
std::string QueryPlanTree(const ResultTable& table);
