// Window and command identifiers of the main window.
#pragma once

enum OrbitraId {
    ID_MAIN_WINDOW = 10000,
    ID_QUIT = 10001,
    ID_SPLITTER = 10002,
    ID_GFX_PANEL = 10003,
    ID_NOTEBOOK = 10004,
    ID_QUERY_PAGE = 10005,
    ID_QUERY_EDITOR = 10006,
    ID_RESULT_PANE = 10007,
    ID_RUN_BUTTON = 10008,
    ID_RADICAL_MENU = 10009,
    ID_REGENERATE_25K = 10010,
    ID_ABOUT = 10011,
    ID_ABOUT_SQL = 10012,
    ID_COUNT_STARS = 10013,
    ID_TABLE_INFO = 10014,
    ID_RESET_HILIGHTS = 10015,
    ID_REGENERATE_10K = 10016,
    ID_REGENERATE_SPHERE = 10017,
    ID_SHRINK_GALAXY = 10018,
    ID_REGENERATION_DIALOG = 10019,
    ID_REFERENCE_PANE = 10020,
    ID_HILIGHT_MOONS = 10021,
    ID_INFORMATION_MENU = 10022,
    ID_HILIGHTS_MENU = 10023,
    ID_GEOMETRY_MENU = 10024,
    ID_TURN_GALAXY = 10025,
    ID_PLANETS_PER_STAR = 10026,
    ID_MOST_PLANETS = 10027,
    ID_GURU_PAGE = 10028,
    ID_CHAPTER_LIST = 10029,
    ID_GURU_PANE = 10030,
    ID_CHECK_BUTTON = 10031,
    ID_LOAD_BUTTON = 10032,
    ID_SAVE_BUTTON = 10033,
    ID_RUN_QUERY_MENU = 10034,
    ID_SAVE_QUERY_MENU = 10035,
    ID_LOAD_QUERY_MENU = 10036,
    ID_QUERY_HISTORY_MENU = 10037,
    // 10038 and 10039 are not used.
    // The task strip on the "SQL Query" page.
    ID_TASK_STRIP = 10040,
    ID_TASK_FOLD = 10041,
    ID_TASK_FACE = 10042,
    ID_TASK_TEXT = 10043,
    ID_TASK_CHECK = 10044,
    // The "Schema" page and its tree.
    ID_SCHEMA_PAGE = 10045,
    ID_SCHEMA_TREE = 10046,
    ID_SCHEMA_NOTE = 10047,
    // The line under the chapter list: the chapters passed.
    ID_PASSED_LINE = 10048,
    // The task strip's way to the "Schema" page.
    ID_TASK_SCHEMA = 10049,
    // File > "Recent queries", and its entries, the newest first.
    ID_RECENT_QUERIES_MENU = 10060,
    ID_RECENT_QUERY_FIRST = 10061,
    ID_RECENT_QUERY_LAST = 10070,
    // The divider between the result pane and the editor.
    ID_RESULT_SPLITTER = 10082,
    // The history dialog's search field and list.
    ID_HISTORY_SEARCH = 10080,
    ID_HISTORY_LIST = 10081,
};
