// File arguments and list files turned into single files to process: plain names,
// '*' and '?' patterns (matched ignoring case), '+' for a search through the
// subdirectories (a directory's files before its subdirectories, depth first, in
// byte order of the names), and "@listfile" words. Each file reaches the sink
// with its canonical path; a stop request ends the expansion at the next file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trg {
class Messages;
struct RunRequests;
}  // namespace trg

namespace trg::source {

// Receives every file an argument names, in order.
class FileSink {
 public:
  virtual ~FileSink() = default;
  virtual void process_file(const std::string& path) = 0;
};

class FileArguments {
 public:
  // All three must outlive this object.
  FileArguments(Messages& messages, const RunRequests& requests, FileSink& sink)
      : messages_(messages), requests_(requests), sink_(sink) {}

  // One file argument: a name, a pattern, or either with a leading '+'. A plain
  // name is processed whether it exists or not (the open reports a missing one);
  // "." and ".." and existing directories are passed over; a pattern with
  // wildcards in its directory part is ignored.
  void expand(std::string_view argument);

  // An "@name" argument (`name` without the '@'): its whitespace-separated words,
  // up to a word starting with '#' on each line, are appended to
  // `argument_record` and then expanded in order. Returns false when the list
  // file could not be read (the messages say why).
  bool read_list_file(std::string_view name, std::vector<std::string>& argument_record);

 private:
  bool stop_requested() const;

  Messages& messages_;
  const RunRequests& requests_;
  FileSink& sink_;
};

}  // namespace trg::source
