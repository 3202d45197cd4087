// The option editors as a user meets them: real Qt dialogs, shown modally and
// driven through their widgets while they run (headless, QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

#include "shell/option_dialogs.h"
#include "shell/options_dialog.h"
#include "shell/settings/option_settings.h"

using trg::shell::ListEditorDialog;
using trg::shell::OptionEntry;
using trg::shell::OptionsDialog;
using trg::shell::OptionSettings;
using trg::shell::QtOptionEditors;
using trg::shell::ValueDialog;

namespace {

using Strings = std::vector<std::string>;

// Runs `action` on the next modal widget of type T other than `shown_before`,
// as soon as it is up. The action must close the widget.
template <typename T>
void on_next_modal(std::function<void(T*)> action, QWidget* shown_before = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, action, shown_before] {
    auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
    if (widget == nullptr || widget == shown_before || !widget->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    action(widget);
  });
  timer->start();
}

template <typename T>
T* child(QWidget* parent, const char* name) {
  T* found = parent->findChild<T*>(name);
  if (found == nullptr) qFatal("no widget named %s", name);
  return found;
}

QPushButton* ok_button(QDialog* dialog) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    if (button->text() == "OK" || button->text() == "&OK") return button;
  }
  qFatal("no OK button");
  return nullptr;
}

const OptionEntry& entry(const OptionSettings& settings, const char* option) {
  const OptionEntry* found = settings.find(option);
  if (found == nullptr) qFatal("no entry %s", option);
  return *found;  // NOLINT: qFatal does not return
}

}  // namespace

class OptionDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void switchBox_data();
  void switchBox();
  void valueDialogWithBrowse();
  void databaseBrowsePicksTheBaseName();
  void valueDialogCancelKeepsValues();
  void helpButton();
  void limitsPage();
  void listEditor();
  void optionsDialog();
};

// The box asks the help text as a question and shows the current state; Yes,
// No and Cancel (also Escape) act on the switch.
void OptionDialogsTest::switchBox_data() {
  QTest::addColumn<bool>("before");
  QTest::addColumn<int>("button");  // a QMessageBox::StandardButton, or 0 for Escape
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("after");
  QTest::newRow("off, Yes") << false << int(QMessageBox::Yes) << "Current selection is NO" << true;
  QTest::newRow("off, No") << false << int(QMessageBox::No) << "Current selection is NO" << false;
  QTest::newRow("off, Cancel") << false << int(QMessageBox::Cancel) << "Current selection is NO"
                               << false;
  QTest::newRow("on, No") << true << int(QMessageBox::No) << "Current selection is YES" << false;
  QTest::newRow("on, Cancel") << true << int(QMessageBox::Cancel) << "Current selection is YES"
                              << true;
  QTest::newRow("on, Escape") << true << 0 << "Current selection is YES" << true;
}

void OptionDialogsTest::switchBox() {
  QFETCH(bool, before);
  QFETCH(int, button);
  QFETCH(QString, text);
  QFETCH(bool, after);
  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  const OptionEntry& call = entry(settings, "-CALL");
  if (before) {
    on_next_modal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    QVERIFY(settings.edit(call, editors));
  }
  QString title, shown;
  bool has_three_buttons = false;
  on_next_modal<QMessageBox>([&](QMessageBox* box) {
    title = box->windowTitle();
    shown = box->text();
    has_three_buttons = box->button(QMessageBox::Yes) && box->button(QMessageBox::No) &&
                        box->button(QMessageBox::Cancel);
    if (button == 0) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      box->button(static_cast<QMessageBox::StandardButton>(button))->click();
    }
  });
  const bool confirmed = settings.edit(call, editors);
  QCOMPARE(title, QString("Recognise and display only subroutine CALLs?"));
  QCOMPARE(shown, text);
  QVERIFY(has_three_buttons);
  QCOMPARE(confirmed, button == QMessageBox::Yes || button == QMessageBox::No);
  QCOMPARE(settings.arguments_of(call), after ? Strings{"-CALL"} : Strings{});
}

// A file name's browse button opens a file dialog with the entry's filter in
// Qt's form; the chosen file lands in the field, OK takes it.
void OptionDialogsTest::valueDialogWithBrowse() {
  QTemporaryDir dir;
  const QString css = dir.filePath("list.css");
  QFile file(css);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();

  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  QString title, filters, field_after_browse;
  on_next_modal<ValueDialog>([&](ValueDialog* dialog) {
    title = dialog->windowTitle();
    on_next_modal<QFileDialog>(
        [&](QFileDialog* browse) {
          filters = browse->nameFilters().join(";;");
          browse->setDirectory(dir.path());
          browse->selectFile(css);
          static_cast<QDialog*>(browse)->accept();  // public in QDialog
        },
        dialog);
    child<QPushButton>(dialog, "option_CSSLST_browse")->click();
    field_after_browse = child<QLineEdit>(dialog, "option_CSSLST")->text();
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-CSSLST=x"), editors));
  QCOMPARE(title, QString("Specifies cascaded style sheet (CSS) file for HTML output"));
  QCOMPARE(filters, QString("CSS-Files (.css) (*.css)"));
  QCOMPARE(field_after_browse, css);
  QCOMPARE(settings.arguments_of(entry(settings, "-CSSLST=x")),
           Strings{"-CSSLST=" + css.toStdString()});
}

// Browsing for a database shows its tables; the name kept is the base name.
void OptionDialogsTest::databaseBrowsePicksTheBaseName() {
  QTemporaryDir dir;
  QFile table(dir.filePath("PROJFN.DBF"));
  QVERIFY(table.open(QIODevice::WriteOnly));
  table.close();

  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  QString filters;
  on_next_modal<ValueDialog>([&](ValueDialog* dialog) {
    child<QCheckBox>(dialog, "option_G")->setChecked(true);
    on_next_modal<QFileDialog>(
        [&](QFileDialog* browse) {
          filters = browse->nameFilters().join(";;");
          browse->setDirectory(dir.path());
          browse->selectFile(dir.filePath("PROJFN.DBF"));
          static_cast<QDialog*>(browse)->accept();  // public in QDialog
        },
        dialog);
    child<QPushButton>(dialog, "option_G_name_browse")->click();
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-G[name]"), editors));
  QCOMPARE(filters, QString("DBF-Files (.dbf) (*.dbf)"));
  QCOMPARE(settings.arguments_of(entry(settings, "-G[name]")),
           Strings{"-G" + dir.filePath("PROJ").toStdString()});
}

// Changes made in the dialog and then cancelled leave the values as they were.
void OptionDialogsTest::valueDialogCancelKeepsValues() {
  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  on_next_modal<ValueDialog>([](ValueDialog* dialog) {
    child<QCheckBox>(dialog, "option_DOT")->setChecked(true);
    child<QLineEdit>(dialog, "option_DOT_name")->setText("calls.dot");
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-DOT[x]"), editors));

  bool checked_when_shown = false;
  QString name_when_shown;
  on_next_modal<ValueDialog>([&](ValueDialog* dialog) {
    auto* box = child<QCheckBox>(dialog, "option_DOT");
    auto* name = child<QLineEdit>(dialog, "option_DOT_name");
    checked_when_shown = box->isChecked();
    name_when_shown = name->text();
    box->setChecked(false);
    name->setText("other.dot");
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  QVERIFY(!settings.edit(entry(settings, "-DOT[x]"), editors));
  QVERIFY(checked_when_shown);
  QCOMPARE(name_when_shown, QString("calls.dot"));
  QCOMPARE(settings.arguments_of(entry(settings, "-DOT[x]")), Strings{"-DOTcalls.dot"});

  // A number in its spin box.
  on_next_modal<ValueDialog>([](ValueDialog* dialog) {
    auto* spin = child<QSpinBox>(dialog, "option_T");
    spin->setValue(4);
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-Tn"), editors));
  QCOMPARE(settings.arguments_of(entry(settings, "-Tn")), Strings{"-T4"});
}

// Help shows the entry's help topic and text.
void OptionDialogsTest::helpButton() {
  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  QString help_title, help_text;
  on_next_modal<ValueDialog>([&](ValueDialog* dialog) {
    on_next_modal<QMessageBox>(
        [&](QMessageBox* box) {
          help_title = box->windowTitle();
          help_text = box->text();
          box->accept();
        },
        dialog);
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      if (button->text().contains("Help")) button->click();
    }
    dialog->reject();
  });
  settings.edit(entry(settings, "-DOT[x]"), editors);
  QCOMPARE(help_title, QString("OPTION_DOT"));
  QCOMPARE(help_text, QString("-DOT[x]  generate DOT-output file"));
}

// The limits page: one field per limit, digits only; the limits with a value
// are appended, whichever limit's entry opened the page.
void OptionDialogsTest::limitsPage() {
  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  QString title;
  int fields = 0;
  on_next_modal<ValueDialog>([&](ValueDialog* dialog) {
    title = dialog->windowTitle();
    fields = dialog->findChildren<QLineEdit*>().size();
    auto* functions = child<QLineEdit>(dialog, "option__llpfunc");
    functions->setFocus();
    QTest::keyClicks(functions, "2x50");  // the letter is refused
    QTest::keyClicks(child<QLineEdit>(dialog, "option__lcpfile"), "120");
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-lopfile#"), editors));
  QCOMPARE(title, QString("Metrics Limits"));
  QCOMPARE(fields, 7);
  QCOMPARE(settings.arguments_of(entry(settings, "-lbpfile#")),
           (Strings{"-lcpfile100", "-llpfunc250"}));
}

// The list editor: Return in the entry line adds (and does not close the
// dialog), the buttons add, change, move and remove; a repeated entry is not
// added twice; OK takes the list.
void OptionDialogsTest::listEditor() {
  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  bool still_open_after_return = false;
  QString title;
  on_next_modal<ListEditorDialog>([&](ListEditorDialog* dialog) {
    title = dialog->windowTitle();
    auto* entry_line = child<QLineEdit>(dialog, "entry");
    auto* items = child<QListWidget>(dialog, "items");
    QTest::keyClicks(entry_line, "A=B");
    QTest::keyClick(entry_line, Qt::Key_Return);
    still_open_after_return = dialog->isVisible();
    entry_line->setText(" C=D ");
    child<QPushButton>(dialog, "add")->click();
    entry_line->setText("A=B");
    child<QPushButton>(dialog, "add")->click();  // already there
    entry_line->setText("X=Y");
    child<QPushButton>(dialog, "add")->click();
    items->setCurrentRow(0);  // A=B
    child<QPushButton>(dialog, "down")->click();
    items->setCurrentRow(2);  // X=Y
    entry_line->setText("E=F");
    child<QPushButton>(dialog, "change")->click();
    items->setCurrentRow(0);  // C=D
    child<QPushButton>(dialog, "remove")->click();
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-D[..]"), editors));
  QVERIFY(still_open_after_return);
  QCOMPARE(title, QString("Specifies Defines/name equivalence"));
  QCOMPARE(settings.arguments_of(entry(settings, "-D[..]")), (Strings{"-DA=B", "-DE=F"}));

  // -I: the switch above the list.
  on_next_modal<ListEditorDialog>([](ListEditorDialog* dialog) {
    child<QCheckBox>(dialog, "switch")->setChecked(true);
    child<QLineEdit>(dialog, "entry")->setText("inc");
    child<QPushButton>(dialog, "add")->click();
    ok_button(dialog)->click();
  });
  QVERIFY(settings.edit(entry(settings, "-I[path]"), editors));
  QCOMPARE(settings.arguments_of(entry(settings, "-I[path]")), (Strings{"-I", "-Iinc"}));
}

// The options dialog lists the listed entries; Edit on a row opens its editor
// and the row then shows the new setting.
void OptionDialogsTest::optionsDialog() {
  OptionSettings settings;
  QtOptionEditors editors(nullptr);
  OptionsDialog dialog(settings, editors);
  auto* list = child<QTreeWidget>(&dialog, "options");
  int listed = 0;
  for (const OptionEntry* e : settings.entries()) listed += e->listed ? 1 : 0;
  QCOMPARE(list->topLevelItemCount(), listed);
  QCOMPARE(list->topLevelItem(1)->text(0), QString("-CALL"));
  QCOMPARE(list->topLevelItem(1)->text(2), QString());
  int wlevel = -1;
  for (int row = 0; row < list->topLevelItemCount(); ++row) {
    if (list->topLevelItem(row)->text(0) == "-Wlevel") wlevel = row;
  }
  QCOMPARE(list->topLevelItem(wlevel)->text(2), QString("-W4"));

  list->setCurrentItem(list->topLevelItem(1));
  on_next_modal<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
  child<QPushButton>(&dialog, "edit")->click();
  QCOMPARE(list->topLevelItem(1)->text(2), QString("-CALL"));
  QVERIFY(dialog.changed());
}

QTEST_MAIN(OptionDialogsTest)
#include "option_dialogs_test.moc"
