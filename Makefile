# The two commands of the README: `make demo` and `make test`.
# Both install what is missing (scripts/setup), build with CMake and run.

BUILD      ?= build
SAN_BUILD  ?= build-sanitize
JOBS       ?= 2
GENERATOR  ?= Ninja
WERROR     := $(if $(CI),ON,OFF)

.PHONY: all setup build demo test test-plain test-sanitize fuzz clean

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRG_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

demo: build
	@scripts/demo $(BUILD)

test: test-plain test-sanitize

test-plain: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

test-sanitize: setup
	@cmake -S . -B $(SAN_BUILD) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTRG_SANITIZE=ON -DTRG_WERROR=$(WERROR) >/dev/null
	@cmake --build $(SAN_BUILD) -j$(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
