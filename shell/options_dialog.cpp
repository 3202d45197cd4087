/*
 * Shows the listed option entries in a three-column tree and lets the user edit them. rows_ keeps
 * the listed entries in the order of the tree's top-level items, so one row number indexes both.
 * edit_row passes an entry and the editors to OptionSettings::edit and, after a confirmed edit,
 * recomputes the Setting column of every row.
 */
#include "shell/options_dialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace trg::shell {
namespace {

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

enum Column { kOption, kDescription, kSetting };

}  // namespace

OptionsDialog::OptionsDialog(OptionSettings& settings, OptionEditors& editors, QWidget* parent)
    : QDialog(parent), settings_(settings), editors_(editors) {
  setWindowTitle(tr("Options"));
  list_ = new QTreeWidget(this);
  list_->setObjectName("options");
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({tr("Option"), tr("Description"), tr("Setting")});
  for (const OptionEntry* entry : settings_.entries()) {
    // Unlisted entries get no row, so tree rows and table positions can differ.
    if (!entry->listed) continue;
    rows_.push_back(entry);
    auto* item = new QTreeWidgetItem(list_);
    item->setText(kOption, q(entry->option_text));
    item->setText(kDescription, q(entry->help_text));
  }
  refresh();
  list_->header()->setSectionResizeMode(kOption, QHeaderView::ResizeToContents);
  list_->header()->setSectionResizeMode(kDescription, QHeaderView::ResizeToContents);
  // With no listed entries topLevelItem(0) is null and nothing is selected.
  list_->setCurrentItem(list_->topLevelItem(0));
  connect(list_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { edit_row(list_->indexOfTopLevelItem(item)); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* edit = buttons->addButton(tr("&Edit..."), QDialogButtonBox::ActionRole);
  edit->setObjectName("edit");
  connect(edit, &QPushButton::clicked, this,
          [this] { edit_row(list_->indexOfTopLevelItem(list_->currentItem())); });
  // The Close button emits rejected, which is connected to accept, so closing always counts as
  // acceptance; changed() tells whether anything was edited.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  resize(760, 520);
}

void OptionsDialog::edit_row(int row) {
  // Rejects -1, which indexOfTopLevelItem gives when there is no current item.
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  if (settings_.edit(*rows_[row], editors_)) {
    changed_ = true;
    // Entries that share a handler show the same setting: refresh them all.
    refresh();
  }
}

void OptionsDialog::refresh() {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    QStringList arguments;
    for (const std::string& argument : settings_.arguments_of(*rows_[row])) {
      arguments << QString::fromStdString(argument);
    }
    // The Setting column joins the entry's arguments with single spaces; an entry that adds
    // nothing shows an empty cell.
    list_->topLevelItem(static_cast<int>(row))->setText(kSetting, arguments.join(' '));
  }
}

}  // namespace trg::shell
