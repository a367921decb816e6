// The query editor's undo and redo: GTK 3's multi-line text control keeps no
// history of its own, so a select-all and a key, a canned statement from the
// SQL menu or a loaded file would take the learner's text for good.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class EditHistory {
  public:
    // Steps kept back from the newest, and the bytes all the kept texts may
    // hold (a loaded file can be large); older steps are forgotten.
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kMaxBytes = 8 << 20;

    explicit EditHistory(std::string text = std::string());

    // Notes the editor's text after a change. A character typed right after
    // the one typed before, within a word, joins that step, so that an undo
    // takes back a word rather than a letter. A change undoes what was undone.
    void Record(const std::string& text);

    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < m_texts.size(); }
    // The text before the current step (after it, for Redo); the text as it
    // is when there is no step to go to.
    const std::string& Undo();
    const std::string& Redo();

  private:
    std::vector<std::string> m_texts;
    std::size_t m_current = 0;
    // Just after the last typed character, when the last change was typing.
    std::size_t m_typedAt = std::string::npos;
};
