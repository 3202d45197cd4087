// trgwin: the GUI program. For now a small window over the option settings:
// it reads the settings file (TRGWIN.INI, or the one named after -BATCH), edits
// the options, shows the analyzer's argument vector and writes the file back.
// Messages about the settings file appear in the window and on standard error.
#include <QApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <string>
#include <vector>

#include "analyzer/run/screen.h"
#include "platform/file_system.h"
#include "shell/option_dialogs.h"
#include "shell/options_dialog.h"
#include "shell/settings/argument_vector.h"
#include "shell/settings/program_arguments.h"
#include "shell/settings/settings_file.h"

namespace {

using trg::shell::build_argument_vector;
using trg::shell::MissingFile;
using trg::shell::OptionEntry;
using trg::shell::OptionsDialog;
using trg::shell::ProgramCommandLine;
using trg::shell::QtOptionEditors;
using trg::shell::read_settings_file;
using trg::shell::scan_program_arguments;
using trg::shell::ShellSettings;
using trg::shell::show_options_text;
using trg::shell::write_settings_file;

// Read when no settings file is named on the command line; if it is missing, nothing is reported.
constexpr const char* kDefaultSettingsFile = "TRGWIN.INI";

// Text for the user: into the window's pane and onto standard error.
class PaneMessages final : public trg::ScreenSink {
 public:
  explicit PaneMessages(QPlainTextEdit* pane) : pane_(pane) {}
  // Text goes to standard error first, then to the end of the pane. The cursor moves to the end
  // before inserting so new text follows anything the user clicked into.
  void show(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stderr);
    pane_->moveCursor(QTextCursor::End);
    pane_->insertPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    pane_->moveCursor(QTextCursor::End);
  }

 private:
  QPlainTextEdit* pane_;
};

QPushButton* add_button(QHBoxLayout* row, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  row->addWidget(button);
  return button;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ProgramCommandLine line = scan_program_arguments(std::vector<std::string>(argv, argv + argc));

  QWidget window;
  window.setWindowTitle("TRGWIN - TRG for Windows");
  auto* pane = new QPlainTextEdit(&window);
  pane->setReadOnly(true);
  pane->setLineWrapMode(QPlainTextEdit::NoWrap);
  PaneMessages messages(pane);

  // The directory changes before the settings file is read, so a relative settings path is taken
  // from the new directory; a failure is only reported and the program goes on.
  if (line.has_working_directory && !line.working_directory.empty()) {
    std::string error;
    if (!trg::platform::change_directory(line.working_directory, &error)) {
      messages.show("cannot change to working directory '" + line.working_directory +
                    "': " + error + "\n");
    }
  }
  const bool named = !line.batch_settings_file.empty();
  const std::string settings_path = named ? line.batch_settings_file : kDefaultSettingsFile;
  ShellSettings settings;
  read_settings_file(settings_path, settings, messages,
                     named ? MissingFile::report : MissingFile::silent);

  QtOptionEditors editors(&window);
  // Opens the editor of one option entry by name; a name the settings do not hold does nothing.
  auto edit_entry = [&](const char* option) {
    if (const OptionEntry* entry = settings.options.find(option)) {
      settings.options.edit(*entry, editors);
    }
  };

  auto* buttons = new QHBoxLayout;
  // The handlers capture main's locals by reference; these live until app.exec() returns.
  QObject::connect(add_button(buttons, "&Edit Options", &window), &QPushButton::clicked, [&] {
    OptionsDialog dialog(settings.options, editors, &window);
    dialog.exec();
  });
  QObject::connect(add_button(buttons, "&Manual Input", &window), &QPushButton::clicked,
                   [&] { edit_entry("manual_input"); });
  QObject::connect(add_button(buttons, "Source &View Options", &window), &QPushButton::clicked,
                   [&] { edit_entry("external_view"); });
  QObject::connect(add_button(buttons, "&Help Files", &window), &QPushButton::clicked,
                   [&] { edit_entry("helpfiles"); });
  QObject::connect(add_button(buttons, "&Show Options", &window), &QPushButton::clicked, [&] {
    // The vector is built from the current options and lists, so it shows edits that have not been
    // written yet.
    messages.show(
        show_options_text(build_argument_vector(line.arguments, settings.options, settings.lists)));
  });
  QObject::connect(add_button(buttons, "&Write Init File", &window), &QPushButton::clicked, [&] {
    // Writes back to the path that was read; the confirmation appears only on success, and
    // failures are left to the messages write_settings_file() gives itself.
    if (write_settings_file(settings_path, settings, messages)) {
      messages.show("settings written to '" + settings_path + "'\n");
    }
  });
  QObject::connect(add_button(buttons, "E&xit", &window), &QPushButton::clicked, &window,
                   &QWidget::close);

  auto* layout = new QVBoxLayout(&window);
  // The pane takes stretch 1, so it grows with the window while the button row keeps its height.
  layout->addWidget(pane, 1);
  layout->addLayout(buttons);
  window.resize(800, 480);
  window.show();
  return app.exec();
}
