// What an option entry's editor shows, described without any window system: a
// Yes/No/Cancel question for a switch, a form of fields for the other kinds, a
// list of texts. The GUI renders these as dialogs; tests answer them from a
// script. An editor changes a form only when the user confirms it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/profile.h"

namespace trg::shell {

enum class SwitchAnswer { yes, no, cancel };

struct FormField {
  enum class Type {
    check,            // a check box: `checked`
    text,             // a line of text: `text`
    input_file,       // a file to read, with a browse button: `text`
    output_file,      // a file to write (it need not exist), with a browse button: `text`
    database,         // a database base name; browsing picks one of its tables: `text`
    directory,        // a folder, with a browse button: `text`
    number,           // an integer in [minimum, maximum]: `number`
    optional_number,  // empty text or an integer in [minimum, maximum]: `text`
  };

  Type type = Type::check;
  std::string name;   // identifies the field (the settings key it stands for)
  std::string label;  // what the dialog shows beside it
  bool checked = false;
  std::string text;
  int number = 0;
  int minimum = 0;
  int maximum = 0;
  std::size_t max_length = kProfileValueLimit;  // characters of `text`
  // The browse dialog's filter in the system's form: "CSS-Files (.css)|*.css||";
  // empty: every file.
  std::string filter;
  std::string browse_title;  // the browse dialog's title; empty: the label
};

struct OptionForm {
  std::string title;
  std::string help_topic;  // what the Help button shows; empty: no Help button
  std::string help_text;
  std::vector<FormField> fields;

  FormField& field(std::string_view name);
};

struct ListForm {
  std::string title;
  std::string help_topic;
  std::string help_text;
  bool has_switch = false;  // a check box above the list (-I alone)
  std::string switch_label;
  bool switch_on = false;
  std::vector<std::string> items;  // at most kProfileValueLimit characters each
};

class OptionEditors {
 public:
  virtual ~OptionEditors() = default;
  // A switch's question box: `caption`, `text` and the buttons Yes, No and Cancel.
  virtual SwitchAnswer ask_switch(std::string_view caption, std::string_view text) = 0;
  // Shows the form; true when confirmed, with the fields holding the new values.
  virtual bool edit_form(OptionForm& form) = 0;
  // Shows the list editor; true when confirmed, with the new items.
  virtual bool edit_list(ListForm& form) = 0;
};

}  // namespace trg::shell
