/*
 * Builds the Qt dialogs that edit option forms. ValueDialog makes one widget per field in field
 * order and keeps them in widgets_, so form() can copy each widget's state back into a copy of the
 * form by index, and browse buttons fill a field's line edit through a file dialog.
 * ListEditorDialog edits a list of trimmed, distinct texts in a QListWidget with an entry line,
 * and its form() rebuilds the items from the rows. QtOptionEditors runs either dialog modally and
 * overwrites the caller's form only when the user presses OK.
 */
#include "shell/option_dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "shell/settings/file_filters.h"

namespace trg::shell {
namespace {

// Converts the view's UTF-8 bytes by explicit length, so the text need not end in a null
// character.
QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string s(const QString& text) { return text.toStdString(); }

// Only these four field types get a browse button beside their line edit.
bool has_browse_button(FormField::Type type) {
  return type == FormField::Type::input_file || type == FormField::Type::output_file ||
         type == FormField::Type::database || type == FormField::Type::directory;
}

// Ok accepts and Cancel rejects the dialog; the Help button is added only on request, and its
// helpRequested signal is left for the caller to connect.
QDialogButtonBox* make_buttons(QDialog* dialog, bool with_help) {
  auto buttons = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
  if (with_help) buttons |= QDialogButtonBox::Help;
  auto* box = new QDialogButtonBox(buttons, dialog);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

void show_help_box(QWidget* parent, const std::string& topic, const std::string& text) {
  QMessageBox::information(parent, q(topic), q(text));
}

}  // namespace

SwitchAnswer ask_switch_box(QWidget* parent, std::string_view caption, std::string_view text) {
  QMessageBox box(QMessageBox::Question, q(caption), q(text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
  // Any result other than Yes or No, closing the box included, becomes cancel.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return SwitchAnswer::yes;
    case QMessageBox::No:
      return SwitchAnswer::no;
    default:
      return SwitchAnswer::cancel;
  }
}

// ---- value dialog

ValueDialog::ValueDialog(const OptionForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(q(form_.title));
  auto* rows = new QFormLayout;
  // Exactly one widget is pushed per field, in field order, so widgets_[i] belongs to fields[i];
  // form() and browse() rely on this match of indexes.
  for (std::size_t i = 0; i < form_.fields.size(); ++i) {
    const FormField& field = form_.fields[i];
    const QString name = q(field.name);
    switch (field.type) {
      case FormField::Type::check: {
        auto* box = new QCheckBox(q(field.label), this);
        box->setObjectName(name);
        box->setChecked(field.checked);
        // The row has no label column: the check box shows its label itself.
        rows->addRow(box);
        widgets_.push_back(box);
        break;
      }
      case FormField::Type::number: {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(name);
        // The range is set before the value: with the spin box's default range of 0 to 99 still in
        // place, a value such as 500 would be clamped to 99.
        spin->setRange(field.minimum, field.maximum);
        spin->setValue(field.number);
        rows->addRow(q(field.label), spin);
        widgets_.push_back(spin);
        break;
      }
      // Every other field type becomes a line edit holding field.text.
      default: {
        auto* line = new QLineEdit(q(field.text), this);
        line->setObjectName(name);
        line->setMaxLength(static_cast<int>(field.max_length));
        if (field.type == FormField::Type::optional_number) {
          // An optional number takes zero to nine digits, so the text may stay empty and nine
          // digits always fit in an int.
          line->setValidator(
              new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), line));
        }
        widgets_.push_back(line);
        if (!has_browse_button(field.type)) {
          rows->addRow(q(field.label), line);
          break;
        }
        auto* browse = new QPushButton(tr("&Browse..."), this);
        browse->setObjectName(name + "_browse");
        // Not auto-default, so Return in the dialog still goes to OK rather than opening the file
        // dialog.
        browse->setAutoDefault(false);
        // The lambda captures the field's index, and browse() finds the field and its line edit
        // through form_ and widgets_.
        connect(browse, &QPushButton::clicked, this, [this, i] { this->browse(i); });
        auto* row = new QHBoxLayout;
        row->addWidget(line, 1);
        row->addWidget(browse);
        rows->addRow(q(field.label), row);
        break;
      }
    }
  }
  QDialogButtonBox* buttons = make_buttons(this, !form_.help_topic.empty());
  connect(buttons, &QDialogButtonBox::helpRequested, this, &ValueDialog::show_help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(rows);
  layout->addWidget(buttons);
}

OptionForm ValueDialog::form() const {
  OptionForm out = form_;
  for (std::size_t i = 0; i < out.fields.size(); ++i) {
    FormField& field = out.fields[i];
    // The widget's type, found by qobject_cast, decides which member of the field is updated; the
    // field's own type is not consulted.
    if (auto* box = qobject_cast<QCheckBox*>(widgets_[i])) {
      field.checked = box->isChecked();
    } else if (auto* spin = qobject_cast<QSpinBox*>(widgets_[i])) {
      field.number = spin->value();
    } else if (auto* line = qobject_cast<QLineEdit*>(widgets_[i])) {
      field.text = s(line->text());
    }
  }
  return out;
}

void ValueDialog::browse(std::size_t index) {
  const FormField& field = form_.fields[index];
  auto* line = qobject_cast<QLineEdit*>(widgets_[index]);
  QFileDialog dialog(this, q(field.browse_title.empty() ? field.label : field.browse_title));
  dialog.setObjectName("browse_dialog");
  switch (field.type) {
    case FormField::Type::directory:
      dialog.setFileMode(QFileDialog::Directory);
      dialog.setOption(QFileDialog::ShowDirsOnly);
      break;
    case FormField::Type::output_file:
      // A name to write: it need not exist, and the analyzer asks before it
      // replaces a file.
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      dialog.setOption(QFileDialog::DontConfirmOverwrite);
      break;
    default:
      dialog.setFileMode(QFileDialog::ExistingFile);
      break;
  }
  // A directory chooser shows no files and gets no name filter; for the others the field's filter
  // is converted by qt_name_filters, so "CSS-Files (.css)|*.css||" becomes "CSS-Files (.css)
  // (*.css)".
  if (field.type != FormField::Type::directory) {
    dialog.setNameFilter(q(qt_name_filters(field.filter)));
  }
  // The current text starts the dialog at that file or directory.
  if (!line->text().isEmpty()) dialog.selectFile(line->text());
  // Cancel, or an accept with nothing selected, leaves the line unchanged.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  std::string chosen = s(dialog.selectedFiles().front());
  // A database field keeps the base name of the chosen table file, so /home/a/db/KMBFI.dbf becomes
  // /home/a/db/KMB, while a name without a table file stays as chosen.
  if (field.type == FormField::Type::database) chosen = database_base_name(chosen);
  line->setText(q(chosen));
}

void ValueDialog::show_help() { show_help_box(this, form_.help_topic, form_.help_text); }

// ---- list editor

ListEditorDialog::ListEditorDialog(const ListForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
  setWindowTitle(q(form_.title));
  auto* layout = new QVBoxLayout(this);
  // The check box exists only when the form has a switch; otherwise switch_ stays null and form()
  // keeps form_.switch_on.
  if (form_.has_switch) {
    switch_ = new QCheckBox(q(form_.switch_label), this);
    switch_->setObjectName("switch");
    switch_->setChecked(form_.switch_on);
    layout->addWidget(switch_);
  }

  items_ = new QListWidget(this);
  items_->setObjectName("items");
  for (const std::string& item : form_.items) items_->addItem(q(item));
  entry_ = new QLineEdit(this);
  entry_->setObjectName("entry");
  // Texts typed here are at most kProfileValueLimit characters long; items loaded from the form
  // are not cut.
  entry_->setMaxLength(static_cast<int>(kProfileValueLimit));

  auto* side = new QVBoxLayout;
  // Each button is created, named, kept from becoming the default button and connected to its
  // slot; the auto parameter lets each lambda pass with its own type.
  auto add_button = [this, side](const QString& text, const char* name, auto slot) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    side->addWidget(button);
  };
  add_button(tr("&Add"), "add", [this] { add_entry(); });
  add_button(tr("C&hange"), "change", [this] { change_entry(); });
  add_button(tr("&Remove"), "remove", [this] { remove_entry(); });
  add_button(tr("&Up"), "up", [this] { move_entry(-1); });
  add_button(tr("&Down"), "down", [this] { move_entry(1); });
  side->addStretch(1);

  auto* body = new QHBoxLayout;
  auto* list_column = new QVBoxLayout;
  list_column->addWidget(items_, 1);
  list_column->addWidget(entry_);
  body->addLayout(list_column, 1);
  body->addLayout(side);
  layout->addLayout(body, 1);

  QDialogButtonBox* buttons = make_buttons(this, !form_.help_topic.empty());
  connect(buttons, &QDialogButtonBox::helpRequested, this,
          [this] { show_help_box(this, form_.help_topic, form_.help_text); });
  layout->addWidget(buttons);

  // Return in the entry line adds the entry; it must not reach the dialog, whose
  // default button (OK) would close it.
  entry_->installEventFilter(this);
  // Selecting a row copies its text into the entry line, ready for Change.
  connect(items_, &QListWidget::currentRowChanged, this, [this] { show_selected(); });
}

bool ListEditorDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only Return or Enter in the entry line is taken here; returning true stops the key event
  // before the dialog sees it.
  if (watched == entry_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      add_entry();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

ListForm ListEditorDialog::form() const {
  ListForm out = form_;
  if (switch_ != nullptr) out.switch_on = switch_->isChecked();
  out.items.clear();
  for (int row = 0; row < items_->count(); ++row) out.items.push_back(s(items_->item(row)->text()));
  return out;
}

// except_row lets Change keep an item's own text, and -1 checks every row; the comparison is exact
// and case-sensitive.
bool ListEditorDialog::holds(const QString& text, int except_row) const {
  for (int row = 0; row < items_->count(); ++row) {
    if (row != except_row && items_->item(row)->text() == text) return true;
  }
  return false;
}

void ListEditorDialog::add_entry() {
  const QString text = entry_->text().trimmed();
  // Empty texts and duplicates are ignored without a message, and the entry keeps its text so it
  // can be corrected.
  if (text.isEmpty() || holds(text, -1)) return;
  items_->addItem(text);
  // The new item becomes current, which through currentRowChanged copies it into the entry line
  // just before clear() empties it.
  items_->setCurrentRow(items_->count() - 1);
  entry_->clear();
}

void ListEditorDialog::change_entry() {
  const int row = items_->currentRow();
  const QString text = entry_->text().trimmed();
  // Nothing happens without a selected row, with an empty text, or when another row already holds
  // the text.
  if (row < 0 || text.isEmpty() || holds(text, row)) return;
  items_->item(row)->setText(text);
}

void ListEditorDialog::remove_entry() {
  const int row = items_->currentRow();
  // takeItem removes the item from the list and hands over its ownership, so it is deleted here.
  if (row >= 0) delete items_->takeItem(row);
}

void ListEditorDialog::move_entry(int step) {
  const int row = items_->currentRow();
  const int target = row + step;
  // step is -1 for Up and 1 for Down; a move past either end is ignored, so Down on the last of 3
  // rows gives target 3, which is out of range.
  if (row < 0 || target < 0 || target >= items_->count()) return;
  QListWidgetItem* item = items_->takeItem(row);
  items_->insertItem(target, item);
  items_->setCurrentRow(target);
}

void ListEditorDialog::show_selected() {
  QListWidgetItem* item = items_->currentItem();
  // When no row is current the item is null, and the entry line keeps its text.
  if (item != nullptr) entry_->setText(item->text());
}

// ---- the editors

SwitchAnswer QtOptionEditors::ask_switch(std::string_view caption, std::string_view text) {
  return ask_switch_box(parent_, caption, text);
}

// The dialog edits a copy; form is overwritten only on OK, and the return value tells the caller
// whether it was.
bool QtOptionEditors::edit_form(OptionForm& form) {
  ValueDialog dialog(form, parent_);
  if (dialog.exec() != QDialog::Accepted) return false;
  form = dialog.form();
  return true;
}

bool QtOptionEditors::edit_list(ListForm& form) {
  ListEditorDialog dialog(form, parent_);
  if (dialog.exec() != QDialog::Accepted) return false;
  form = dialog.form();
  return true;
}

}  // namespace trg::shell
