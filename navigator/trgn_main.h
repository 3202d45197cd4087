// The console navigator as a whole: environment, options, usage text, output,
// database and exit code. Exit codes: 0 after the usage text or without a
// pattern, 100 when nothing was found or the database could not be opened, 101
// when something was found, 102 when batch mode met a file that changed since
// the database was written; 100 also after an option whose value cannot be used
// ("illegal option '%s' (use option -? for help)"). A damaged database met by a
// query is named ("error: %s is damaged: ...") and ends it with 100, whatever was
// found before.
#pragma once

#include <span>
#include <string>

namespace trg::nav {

// `arguments` excludes the program name. Never calls exit.
int trgn_main(std::span<const std::string> arguments);

}  // namespace trg::nav
