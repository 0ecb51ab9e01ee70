# The two commands of the README: `make test` and `make run`. Both do all set-up on a fresh
# Debian machine first.
BUILD ?= build
SANITIZE ?= OFF
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST_FLAGS ?=

.PHONY: setup configure build test run bench clean test-sanitize fuzz

setup:
	@scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DVEX_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_FLAGS)

# The office round trips run once, in the plain build: under the sanitizers they test the office,
# not our code. The display tests (label x11) run in both.
# GCC 12's AddressSanitizer can record a bogus dynamic TLS block of the main thread through its
# __tls_get_addr hook in the 3D tests, and LeakSanitizer's tracer then dies reading it at exit;
# whether it does changed with nothing but the test program's arguments. The hook stays off: no
# leak check of ours needs dynamic TLS blocks as roots.
SANITIZER_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:$(LSAN_OPTIONS) \
                ASAN_OPTIONS=intercept_tls_get_addr=0:$(ASAN_OPTIONS)
test-sanitize:
	@$(SANITIZER_ENV) \
	  $(MAKE) --no-print-directory test BUILD=build-sanitize SANITIZE=ON CTEST_FLAGS="-LE office"

# The fuzz drivers in the sanitizer tree for SECONDS each, three at a time, from a new seed
# unless SEED is given; FUZZ names some of them (`make fuzz SECONDS=600 FUZZ="zip emf"`).
SECONDS ?= 60
SEED ?=
FUZZ ?=
fuzz:
	@$(MAKE) --no-print-directory build BUILD=build-sanitize SANITIZE=ON
	@$(SANITIZER_ENV) \
	  scripts/fuzz build-sanitize $(SECONDS) 3 "$(SEED)" $(FUZZ)

# The material editor on the display of DISPLAY, its arguments from ARGS (`make run ARGS=vexmode`);
# without a display it says so in one line and fails.
ARGS ?=
run: build
	@scripts/run $(BUILD) $(ARGS)

bench: setup
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEX_BUILD_TESTS=OFF -DVEX_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS) --target vex_bench
	@$(BUILD)-bench/bench/vex_bench --benchmark_out=$(BUILD)-bench/bench.json --benchmark_out_format=json
	@/usr/bin/python3 bench/peer_table.py $(BUILD)-bench/bench.json

clean:
	rm -rf build build-sanitize build-bench
