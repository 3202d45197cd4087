/* A small C host of libtrgnwin for the whole-program tests: runs one query
 * sequence given on the command line and prints every result with its buffers.
 * Built twice: linked against the library, and (TRGNWIN_DLOPEN) loading it with
 * dlopen, as a program that only has the file would. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "trgnwin.h"

#ifdef TRGNWIN_DLOPEN
#include <dlfcn.h>
#endif

/* These function pointer types are the signatures the library's entry points must have, so that
   the linked build and the dlopen build call them the same way. */
typedef int32_t (*LocationFn)(const char*, const char*, char*);
typedef int32_t (*StepFn)(const char*, char*);
typedef int32_t (*CalledFn)(const char*, const char*, char*, char*);
typedef int32_t (*CallingFn)(const char*, const char*, char*);
typedef int32_t (*PathFn)(const char*, const char*, const char*, int32_t, int32_t, char*, char*);
typedef int32_t (*PlaceFn)(const char*, char*, char*);
typedef int32_t (*ImpactFn)(const char*, const char*, char*, char*, char*);

/* The one table of entry points that every query goes through. load fills it in either build, so
   nothing below depends on how the library was obtained. */
static struct {
  LocationFn location;
  StepFn first_name, next_name, first_def_name, next_def_name, first_file, next_file;
  CalledFn first_called, next_called;
  CallingFn first_calling, next_calling;
  PathFn first_path, next_path, next_path_step;
  CalledFn first_unreached, next_unreached;
  PlaceFn first_cycle, next_cycle, next_cycle_member;
  ImpactFn first_impact, next_impact;
} api;

#ifdef TRGNWIN_DLOPEN
static int bind(void* library, const char* name, void* slot, size_t size) {
  void* symbol = dlsym(library, name);
  /* A missing symbol is printed, and load keeps going, so one run names every missing export. */
  if (symbol == NULL) {
    printf("missing %s\n", name);
    return 0;
  }
  memcpy(slot, &symbol, size); /* the POSIX way from object to function pointer */
  return 1;
}
/* `ok &=` turns any failed bind into a failed load, without stopping the binds that follow. */
#define BIND(field, name) ok &= bind(library, name, &api.field, sizeof api.field)

static int load(void) {
  /* RTLD_NOW resolves every symbol while loading, so a library with unresolved references fails
     here instead of at its first call. RTLD_LOCAL keeps its symbols out of the global namespace. */
  void* library = dlopen(TRGNWIN_PATH, RTLD_NOW | RTLD_LOCAL);
  int ok = 1;
  if (library == NULL) {
    printf("dlopen: %s\n", dlerror());
    return 0;
  }
  BIND(location, "trgnGetLocation");
  BIND(first_name, "trgnGetFirstName");
  BIND(next_name, "trgnGetNextName");
  BIND(first_def_name, "trgnGetFirstDefName");
  BIND(next_def_name, "trgnGetNextDefName");
  BIND(first_called, "trgnGetFirstCalledItem");
  BIND(next_called, "trgnGetNextCalledItem");
  BIND(first_calling, "trgnGetFirstCallingItem");
  BIND(next_calling, "trgnGetNextCallingItem");
  BIND(first_file, "trgnGetFirstFile");
  BIND(next_file, "trgnGetNextFile");
  BIND(first_path, "trgnGetFirstPath");
  BIND(next_path, "trgnGetNextPath");
  BIND(next_path_step, "trgnGetNextPathStep");
  BIND(first_unreached, "trgnGetFirstUnreached");
  BIND(next_unreached, "trgnGetNextUnreached");
  BIND(first_cycle, "trgnGetFirstCycle");
  BIND(next_cycle, "trgnGetNextCycle");
  BIND(next_cycle_member, "trgnGetNextCycleMember");
  BIND(first_impact, "trgnGetFirstImpact");
  BIND(next_impact, "trgnGetNextImpact");
  /* When load returns 0, main exits with 2 before it runs any query. */
  return ok;
}
#else
static int load(void) {
  api.location = trgnGetLocation;
  api.first_name = trgnGetFirstName;
  api.next_name = trgnGetNextName;
  api.first_def_name = trgnGetFirstDefName;
  api.next_def_name = trgnGetNextDefName;
  api.first_called = trgnGetFirstCalledItem;
  api.next_called = trgnGetNextCalledItem;
  api.first_calling = trgnGetFirstCallingItem;
  api.next_calling = trgnGetNextCallingItem;
  api.first_file = trgnGetFirstFile;
  api.next_file = trgnGetNextFile;
  api.first_path = trgnGetFirstPath;
  api.next_path = trgnGetNextPath;
  api.next_path_step = trgnGetNextPathStep;
  api.first_unreached = trgnGetFirstUnreached;
  api.next_unreached = trgnGetNextUnreached;
  api.first_cycle = trgnGetFirstCycle;
  api.next_cycle = trgnGetNextCycle;
  api.next_cycle_member = trgnGetNextCycleMember;
  api.first_impact = trgnGetFirstImpact;
  api.next_impact = trgnGetNextImpact;
  /* The linked build resolves the names while linking, so loading cannot fail at run time. */
  return 1;
}
#endif

/* Calls first, then next until a result other than TRGN_FOUND, printing each. */
static void step_all(const char* db, StepFn first, StepFn next) {
  /* One TRGN_FILE_SIZE buffer serves both file and name queries. */
  char text[TRGN_FILE_SIZE];
  int32_t result = first(db, text);
  /* The first result is printed even when it is not TRGN_FOUND; so is the last one, which shows
     the code and buffer with which the iteration ended. */
  printf("%d|%s\n", (int)result, text);
  while (result == TRGN_FOUND) {
    result = next(db, text);
    printf("%d|%s\n", (int)result, text);
  }
}

static void print_place(int32_t result, const char* name, const char* location) {
  /* One line per result: the code, the name and the location, separated by '|'. */
  printf("%d|%s|%s\n", (int)result, name, location);
}

/* Every path: its first unit, then each further step until TRGN_NOT_FOUND; then
 * the next path, until there is none. */
static void all_paths(const char* db, const char* from, const char* to, int32_t max_length,
                      int32_t max_count) {
  char name[TRGN_NAME_SIZE], location[TRGN_LOCATION_SIZE];
  int32_t result = api.first_path(db, from, to, max_length, max_count, name, location);
  print_place(result, name, location);
  while (result == TRGN_FOUND) {
    /* The inner loop prints a path's steps until a result other than TRGN_FOUND; only then does
       next_path move to the next path. */
    do {
      result = api.next_path_step(db, from, to, max_length, max_count, name, location);
      print_place(result, name, location);
    } while (result == TRGN_FOUND);
    result = api.next_path(db, from, to, max_length, max_count, name, location);
    print_place(result, name, location);
  }
}

static void all_cycles(const char* db) {
  char name[TRGN_NAME_SIZE], location[TRGN_LOCATION_SIZE];
  int32_t result = api.first_cycle(db, name, location);
  print_place(result, name, location);
  while (result == TRGN_FOUND) {
    /* Cycles follow the same shape as paths: the members of one cycle first, then next_cycle. */
    do {
      result = api.next_cycle_member(db, name, location);
      print_place(result, name, location);
    } while (result == TRGN_FOUND);
    result = api.next_cycle(db, name, location);
    print_place(result, name, location);
  }
}

static void all_unreached(const char* db, const char* start) {
  char name[TRGN_NAME_SIZE], location[TRGN_LOCATION_SIZE];
  /* start may be NULL; main passes NULL when no start is given on the command line. */
  int32_t result = api.first_unreached(db, start, name, location);
  print_place(result, name, location);
  while (result == TRGN_FOUND) {
    result = api.next_unreached(db, start, name, location);
    print_place(result, name, location);
  }
}

static void all_impacts(const char* db, const char* target) {
  char unit[TRGN_NAME_SIZE], location[TRGN_LOCATION_SIZE], reason[TRGN_REASON_SIZE];
  int32_t result = api.first_impact(db, target, unit, location, reason);
  /* Like print_place, but with a fourth field for the reason the unit is affected. */
  printf("%d|%s|%s|%s\n", (int)result, unit, location, reason);
  while (result == TRGN_FOUND) {
    result = api.next_impact(db, target, unit, location, reason);
    printf("%d|%s|%s|%s\n", (int)result, unit, location, reason);
  }
}

int main(int argc, char** argv) {
  char name[TRGN_NAME_SIZE], location[TRGN_LOCATION_SIZE], file[TRGN_FILE_SIZE];
  char reason[TRGN_REASON_SIZE];
  const char* db;
  const char* query;
  const char* item;
  int32_t result;
  /* The arguments are the database, the query, then the query's own arguments. Exit code 2 means
     too few arguments, a failed load or an unknown query; 0 means the query ran, whatever it
     found. */
  if (argc < 3 || !load()) return 2;
  db = argv[1];
  query = argv[2];
  item = argc > 3 ? argv[3] : "";
  if (strcmp(query, "location") == 0) {
    /* The buffer is filled in advance, so the output shows what the library leaves in it when the
       item is not found. */
    strcpy(location, "garbage");
    result = api.location(db, item, location);
    printf("%d|%s\n", (int)result, location);
  } else if (strcmp(query, "files") == 0) {
    step_all(db, api.first_file, api.next_file);
  } else if (strcmp(query, "names") == 0) {
    step_all(db, api.first_name, api.next_name);
  } else if (strcmp(query, "defnames") == 0) {
    step_all(db, api.first_def_name, api.next_def_name);
  } else if (strcmp(query, "called") == 0) {
    result = api.first_called(db, item, name, location);
    printf("%d|%s|%s\n", (int)result, name, location);
    while (result == TRGN_FOUND) {
      result = api.next_called(db, item, name, location);
      printf("%d|%s|%s\n", (int)result, name, location);
    }
  } else if (strcmp(query, "calling") == 0) {
    result = api.first_calling(db, item, name);
    printf("%d|%s\n", (int)result, name);
    while (result == TRGN_FOUND) {
      result = api.next_calling(db, item, name);
      printf("%d|%s\n", (int)result, name);
    }
  } else if (strcmp(query, "next-file-first") == 0) {
    /* No First call before: Next starts from the beginning. */
    result = api.next_file(db, file);
    printf("%d|%s\n", (int)result, file);
  } else if (strcmp(query, "shared-names") == 0) {
    /* The two name queries share one position. */
    result = api.first_name(db, name);
    printf("%d|%s\n", (int)result, name);
    result = api.next_def_name(db, name);
    printf("%d|%s\n", (int)result, name);
    result = api.next_name(db, name);
    printf("%d|%s\n", (int)result, name);
  } else if (strcmp(query, "paths") == 0) {
    /* A missing limit is passed as 0, and a missing TO as the empty string. */
    all_paths(db, item, argc > 4 ? argv[4] : "", argc > 5 ? (int32_t)atoi(argv[5]) : 0,
              argc > 6 ? (int32_t)atoi(argv[6]) : 0);
  } else if (strcmp(query, "cycles") == 0) {
    all_cycles(db);
  } else if (strcmp(query, "unreached") == 0) {
    all_unreached(db, argc > 3 ? argv[3] : NULL);
  } else if (strcmp(query, "impact") == 0) {
    all_impacts(db, item);
  } else if (strcmp(query, "graph-null-buffers") == 0) {
    /* Each call passes NULL for one of its output buffers, and the result codes are printed
       together on one line. */
    printf("%d %d %d %d %d %d %d\n", (int)api.first_path(db, "A", "B", 0, 0, NULL, location),
           (int)api.next_path_step(db, "A", "B", 0, 0, name, NULL),
           (int)api.first_unreached(db, NULL, NULL, location),
           (int)api.next_cycle_member(db, name, NULL),
           (int)api.first_impact(db, "a.inc", name, location, NULL),
           (int)api.next_impact(db, "a.inc", NULL, location, reason),
           (int)api.first_cycle(db, NULL, NULL));
  } else if (strcmp(query, "null-buffers") == 0) {
    /* The basic queries, each with one NULL output buffer, checked in the same way as the graph
       queries above. */
    printf("%d %d %d %d %d %d %d\n", (int)api.location(db, "REPORT", NULL),
           (int)api.first_called(db, "MAIN", NULL, location),
           (int)api.next_called(db, "MAIN", name, NULL), (int)api.first_calling(db, "STEP", NULL),
           (int)api.first_name(db, NULL), (int)api.next_def_name(db, NULL),
           (int)api.first_file(db, NULL));
  } else {
    /* An unknown query name exits with 2 and prints nothing. */
    return 2;
  }
  return 0;
}
