// What the GUI's browse buttons need in plain text: file filters translated from
// the system's form ("CSS-Files (.css)|*.css||") to Qt's ("CSS-Files (.css)
// (*.css)", filters joined by ";;"), and the database base name that a chosen
// table file stands for.
#pragma once

#include <string>
#include <string_view>

namespace trg::shell {

// Pairs of description and patterns separated by '|', patterns by ';', the list
// ended by "||". Every description gets its patterns appended in parentheses,
// separated by blanks; "*.*" becomes "*", which here also matches names without
// a dot. An empty filter gives "All Files (*)".
std::string qt_name_filters(std::string_view filter);

// A table file chosen for a database ("proj/PROJFN.DBF") as the database's base
// name ("proj/PROJ"): when the first "dbf" (in any case) stands at position p of
// at least 5, the name is cut before position p - 3, dropping the two table
// letters and the dot. Other names are returned as they are.
std::string database_base_name(std::string_view table_file);

}  // namespace trg::shell
