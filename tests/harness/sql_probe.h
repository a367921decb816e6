// An SQL function probe() on the application's connection, true for every
// row, that calls `action` with the number of its call from inside the
// engine: the GUI tests' way to look at the window and to give input in the
// middle of the learner's run or a chapter's check.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <utility>

#include "app/orbitra_app.h"

namespace gui {

class SqlProbe {
  public:
    explicit SqlProbe(std::function<void(int call)> action) : m_action(std::move(action)) {
        sqlite3_create_function(wxGetApp().Connection(), "probe", 0, SQLITE_UTF8, this,
                                &SqlProbe::Call, nullptr, nullptr);
    }
    ~SqlProbe() {
        sqlite3_create_function(wxGetApp().Connection(), "probe", 0, SQLITE_UTF8, nullptr, nullptr,
                                nullptr, nullptr);
    }
    SqlProbe(const SqlProbe&) = delete;
    SqlProbe& operator=(const SqlProbe&) = delete;

    int m_calls = 0;

  private:
    static void Call(sqlite3_context* context, int, sqlite3_value**) {
        auto* probe = static_cast<SqlProbe*>(sqlite3_user_data(context));
        probe->m_action(++probe->m_calls);
        sqlite3_result_int(context, 1);
    }
    std::function<void(int)> m_action;
};

}  // namespace gui
