// The editors of the option entries as Qt dialogs: the Yes/No/Cancel box of a
// switch, the value dialog (check boxes, text fields with browse buttons, number
// fields) that also serves as the limits page, and the list editor. Each dialog
// works on a copy of its form and hands it back only when the user confirms.
#pragma once

#include <QDialog>
#include <string_view>
#include <vector>

#include "shell/settings/option_editors.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace trg::shell {

// The switch box: `caption`, `text`, a question icon and the buttons Yes, No and
// Cancel. Closing the box counts as Cancel.
SwitchAnswer ask_switch_box(QWidget* parent, std::string_view caption, std::string_view text);

// One row per field of the form. Every widget is named after its field
// (QObject::objectName), a browse button after its field followed by
// "_browse", so that tests and style sheets can find them.
class ValueDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit ValueDialog(const OptionForm& form, QWidget* parent = nullptr);

  // The form with the fields' current values.
  OptionForm form() const;

 private:
  void browse(std::size_t index);
  void show_help();

  OptionForm form_;
  std::vector<QWidget*> widgets_;  // one per field: QCheckBox, QLineEdit or QSpinBox
};

// The list on the left, an entry line below it, and buttons to add the entry,
// change the selected item to it, remove the selected item and move it up or
// down. The widgets are named "switch", "items", "entry", "add", "change",
// "remove", "up" and "down".
class ListEditorDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit ListEditorDialog(const ListForm& form, QWidget* parent = nullptr);

  // The form with the list's current items (and switch).
  ListForm form() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void add_entry();
  void change_entry();
  void remove_entry();
  void move_entry(int step);
  void show_selected();
  bool holds(const QString& text, int except_row) const;

  ListForm form_;
  QCheckBox* switch_ = nullptr;
  QListWidget* items_ = nullptr;
  QLineEdit* entry_ = nullptr;
};

// The editors a user sees, as modal dialogs over `parent`.
class QtOptionEditors final : public OptionEditors {
 public:
  explicit QtOptionEditors(QWidget* parent) : parent_(parent) {}

  SwitchAnswer ask_switch(std::string_view caption, std::string_view text) override;
  bool edit_form(OptionForm& form) override;
  bool edit_list(ListForm& form) override;

 private:
  QWidget* parent_;
};

}  // namespace trg::shell
