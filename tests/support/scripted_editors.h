// Option editors for tests of the GUI's settings core: a switch's question is
// answered from a script, forms and lists are changed by a function of the test
// (or left alone and cancelled); what was shown is recorded.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/run/screen.h"
#include "shell/settings/option_editors.h"

namespace trg::testing {

class ScriptedEditors final : public shell::OptionEditors {
 public:
  shell::SwitchAnswer ask_switch(std::string_view caption, std::string_view text) override {
    questions.emplace_back(caption, text);
    shell::SwitchAnswer answer = answers.empty() ? shell::SwitchAnswer::cancel : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  bool edit_form(shell::OptionForm& form) override {
    shown_form = form;
    return on_form ? on_form(form) : false;
  }
  bool edit_list(shell::ListForm& form) override {
    shown_list = form;
    return on_list ? on_list(form) : false;
  }

  std::deque<shell::SwitchAnswer> answers;
  std::vector<std::pair<std::string, std::string>> questions;  // caption, text
  std::function<bool(shell::OptionForm&)> on_form;
  std::function<bool(shell::ListForm&)> on_list;
  shell::OptionForm shown_form;
  shell::ListForm shown_list;
};

// Collects what is shown on a message sink.
class CollectedMessages final : public ScreenSink {
 public:
  void show(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace trg::testing
