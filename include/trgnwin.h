/* libtrgnwin: the navigator's lookups for other programs, one answer per call,
 * over an analysis database written by `trg -G`. Every function opens the
 * database, answers, and closes it again; it prints nothing and never changes the
 * process environment. */
#ifndef TRGNWIN_H
#define TRGNWIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Results. */
#define TRGN_FOUND 101        /* an answer was written */
#define TRGN_NOT_FOUND 100    /* none: not found, no further answer, or no database */
#define TRGN_MISSING_BUFFER 0 /* a buffer pointer was NULL; nothing was done */

/* Buffer sizes, terminator included. The functions write without a limit, but
 * the table layout bounds every answer: a name has at most 250 bytes, a path at
 * most 512 (drive, ':', 255 bytes of directory, 255 of file name), and a line
 * number at most 10 digits. Buffers of these sizes are always large enough. */
#define TRGN_NAME_SIZE 256     /* item names */
#define TRGN_FILE_SIZE 520     /* paths of the file queries */
#define TRGN_LOCATION_SIZE 528 /* "path line" */

/* `database` names the database: the base name given to `trg -G` (such as
 * "/db/PROJ"), any of its table files (such as "/db/PROJFS.DBF"), a directory
 * ending in '/' that holds the default tables, or "" (or NULL) for the variable
 * TRGNBASE, else the default tables in the working directory.
 *
 * Every buffer is set to "" before the query runs. Names and patterns are
 * compared in upper case: "abc" finds ABC, "abc*" every name starting with ABC,
 * "*abc" every name containing ABC.
 *
 * "First" functions start from the beginning; "Next" functions continue after the
 * previous answer. The position is kept per process: one for the two name
 * queries, one shared by the called- and calling-item queries, one for the file
 * queries. A "Next" call without a "First" call starts from the beginning. Not
 * safe to call from several threads at once. */

/* "path line" of the definition of the item `name`; with a start or substring
 * pattern, of the last matching item that has a location. */
int32_t trgnGetLocation(const char* database, const char* name, char* location);

/* Names of the items that are defined in a source file or located at their first
 * call (not those known only from -D and -LIB). */
int32_t trgnGetFirstName(const char* database, char* name);
int32_t trgnGetNextName(const char* database, char* name);

/* Names of the items defined in a source file. */
int32_t trgnGetFirstDefName(const char* database, char* name);
int32_t trgnGetNextDefName(const char* database, char* name);

/* Items called by the item `item`, with "path line" of the called item's
 * definition; items known only from -D and -LIB are left out. */
int32_t trgnGetFirstCalledItem(const char* database, const char* item, char* name, char* location);
int32_t trgnGetNextCalledItem(const char* database, const char* item, char* name, char* location);

/* Items whose program units call the item `item`, each unit once. */
int32_t trgnGetFirstCallingItem(const char* database, const char* item, char* name);
int32_t trgnGetNextCallingItem(const char* database, const char* item, char* name);

/* Paths of the analysed files, in the order of the file table. */
int32_t trgnGetFirstFile(const char* database, char* file);
int32_t trgnGetNextFile(const char* database, char* file);

#ifdef __cplusplus
}
#endif

#endif /* TRGNWIN_H */
