/*
 * Builds the analyzer's argument vectors from the program's arguments and the settings, and
 * formats a vector for display.
 */
#include "shell/settings/argument_vector.h"

namespace trg::shell {

std::vector<std::string> build_argument_vector(const std::vector<std::string>& program_arguments,
                                               const OptionSettings& options,
                                               const SelectionLists& lists) {
  std::vector<std::string> vector = program_arguments;
  // Options are appended before the selection lists, so option arguments precede list files and
  // file names.
  options.append(vector);
  lists.append(vector);
  return vector;
}

std::vector<std::string> build_browse_vector(std::string_view database,
                                             const std::vector<std::string>& program_arguments,
                                             const OptionSettings& options) {
  // Element 0 of a browse run is a fixed name: the analyzer does not read it.
  std::vector<std::string> vector = {"vavuvo.exe", "-g" + std::string(database), "-N"};
  // Only these three entries contribute, each through its handler; an entry that find cannot
  // locate is skipped.
  for (std::string_view option : {"-I[path]", "-I8.3", "-font@file"}) {
    if (const OptionEntry* entry = options.find(option)) options.handler(*entry).append(vector);
  }
  // Starts at 1 to skip the program name, and the -I arguments follow those of the options;
  // {"trgwin", "-Iextra", "-u"} adds only -Iextra.
  for (std::size_t i = 1; i < program_arguments.size(); ++i) {
    if (program_arguments[i].starts_with("-I")) vector.push_back(program_arguments[i]);
  }
  return vector;
}

std::string show_options_text(const std::vector<std::string>& vector) {
  if (vector.empty()) return "**** No options selected ****\n";
  std::string text = "**** Selected options ****\n";
  for (const std::string& element : vector) text += element + "\n";
  text += "**** End of selected options ****\n";
  return text;
}

}  // namespace trg::shell
