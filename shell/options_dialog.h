// The options dialog: every listed option entry of the program with its
// description and what it currently adds to the analyzer's command line. Edit
// (or a double click) opens the entry's editor; the rows follow the values.
#pragma once

#include <QDialog>

#include "shell/settings/option_editors.h"
#include "shell/settings/option_settings.h"

class QTreeWidget;

namespace trg::shell {

class OptionsDialog final : public QDialog {
  Q_OBJECT

 public:
  // `settings` and `editors` must outlive the dialog.
  OptionsDialog(OptionSettings& settings, OptionEditors& editors, QWidget* parent = nullptr);

  // True once an edit was confirmed (the settings may differ from the file).
  bool changed() const { return changed_; }
  // Opens the editor of the entry in `row` (the row of the list, not the table).
  void edit_row(int row);

 private:
  void refresh();

  OptionSettings& settings_;
  OptionEditors& editors_;
  std::vector<const OptionEntry*> rows_;  // the listed entries, in table order
  QTreeWidget* list_ = nullptr;
  bool changed_ = false;
};

}  // namespace trg::shell
