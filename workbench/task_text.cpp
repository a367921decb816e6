#include "workbench/task_text.h"

namespace {

constexpr const char* kTaskStart = "<b>Your task</b>";
constexpr const char* kFullTaskLink = "<a href=\"#task\">The full task</a>";

}  // namespace

std::string ShortTask(const std::string& page) {
    // The short box is the one whose text links down to the full task; the
    // full task's own box starts alike but has no such link.
    const size_t link = page.find(kFullTaskLink);
    if (link == std::string::npos) return std::string();
    const size_t start = page.rfind(kTaskStart, link);
    if (start == std::string::npos) return std::string();
    std::string task = page.substr(start, link - start);
    const size_t end = task.find_last_not_of(" \t\r\n");
    task.erase(end == std::string::npos ? 0 : end + 1);
    return task;
}
