// The command file and the source list, written as plain text lines.
#include "database/command_files.h"

#include "database/database_file_name.h"
#include "platform/file_system.h"

namespace trg::database {

namespace {

// Buffer size passed to OutputFile::open for both text files.
constexpr std::size_t kBufferSize = 4096;

void write_lines(const std::string& name, const char* prefix, std::span<const std::string> lines,
                 Messages& messages, OutputFile& file) {
  int error = 0;
  // An open failure is reported and this file is skipped; the caller still tries its other file.
  if (!file.open(name, OutputFile::Mode::replace, kBufferSize, &error)) {
    messages.message("error opening %s: %s\n", name.c_str(), platform::error_text(error).c_str());
    return;
  }
  for (const std::string& line : lines) {
    file.write(prefix);
    file.write(line);
    file.write("\n");
  }
  // finish() completes the file but does not put it in place; the caller commits it together with
  // the tables.
  file.finish();
}

}  // namespace

void write_command_files(std::string_view base_name, std::span<const std::string> options,
                         std::span<const std::string> arguments, Messages& messages,
                         OutputFile& command_file, OutputFile& source_list) {
  // Options get their '-' back so each line reads as the option was given; file arguments below
  // are written as they stand.
  write_lines(dbf::database_file_name(base_name, dbf::kCommandFileNames), "-", options, messages,
              command_file);
  write_lines(dbf::database_file_name(base_name, dbf::kSourceListNames), "", arguments, messages,
              source_list);
}

}  // namespace trg::database
