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
#define TRGN_REASON_SIZE 272   /* the reason of an impact answer: a verb and a name */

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
 * queries, one for each graph query. A "Next" call without a "First" call starts
 * from the beginning. Not safe to call from several threads at once. */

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

/* Queries over the whole call graph. A program unit is reached by a call of any
 * of its names (a -D alias); an ENTRY name leads into the unit that holds it,
 * with all that unit's calls. The first of these calls reads the database into
 * memory; later calls answer from memory for as long as its tables are the same
 * files (the library keeps them open to tell), so stepping through a long answer
 * costs little. Names are looked up exactly, in upper case. Buffers: `name` and
 * `unit` TRGN_NAME_SIZE, `location` TRGN_LOCATION_SIZE ("path line" of the place;
 * "" for a place in no source file), `reason` TRGN_REASON_SIZE. All are required
 * (TRGN_MISSING_BUFFER otherwise).
 *
 * Answers come in groups (a path, a cycle, a unit): First gives the first entry
 * of the first group, Next the first entry of the next group, and NextPathStep and
 * NextCycleMember the further entries of the current group; each returns
 * TRGN_NOT_FOUND past the end and then keeps its position. Each query kind keeps
 * its own position; a "Next" call gets the same arguments as the "First" call. */

/* Call paths from the unit `from` to the unit `to`, shortest first, each with at
 * most `max_length` calls (<= 0: 20), at most `max_count` paths (<= 0: 10). No
 * unit occurs twice in a path; a path from a unit to itself is a recursion
 * through it. A path's first entry is `from` at its definition; each further
 * entry is the name called, at the call ("path line" of the calling unit's file
 * and the line of the call). */
int32_t trgnGetFirstPath(const char* database, const char* from, const char* to, int32_t max_length,
                         int32_t max_count, char* name, char* location);
int32_t trgnGetNextPath(const char* database, const char* from, const char* to, int32_t max_length,
                        int32_t max_count, char* name, char* location);
int32_t trgnGetNextPathStep(const char* database, const char* from, const char* to,
                            int32_t max_length, int32_t max_count, char* name, char* location);

/* Names defined in source files whose units no chain of calls from the main
 * programs (PROGRAM units; BLOCK DATA units count as reached) reaches, or from the
 * unit of `start` when it is neither NULL nor ""; by file, then line. Each group
 * is one name at its unit's definition. */
int32_t trgnGetFirstUnreached(const char* database, const char* start, char* name, char* location);
int32_t trgnGetNextUnreached(const char* database, const char* start, char* name, char* location);

/* Recursion: each group is a set of units that call each other in a cycle (more
 * than one unit), or a unit that calls itself, each unit at its definition; the
 * units of a group in name order, the groups in the order of their first names. */
int32_t trgnGetFirstCycle(const char* database, char* name, char* location);
int32_t trgnGetNextCycle(const char* database, char* name, char* location);
int32_t trgnGetNextCycleMember(const char* database, char* name, char* location);

/* Units a change of `target` can affect: an include file (its name, or its path
 * when `target` holds a '/'; every file of that name counts) or a COMMON block
 * written "/NAME/" (in a database that `trg -COMMON` wrote). First the units in
 * the file, in a file that includes it (directly or through other includes) or
 * that use the block, then their callers, then the callers' callers, each level
 * in name order. `reason` is "in FILE", "includes FILE", "uses /NAME/" or
 * "calls NAME" (an affected unit of the level before). */
int32_t trgnGetFirstImpact(const char* database, const char* target, char* unit, char* location,
                           char* reason);
int32_t trgnGetNextImpact(const char* database, const char* target, char* unit, char* location,
                          char* reason);

#ifdef __cplusplus
}
#endif

#endif /* TRGNWIN_H */
