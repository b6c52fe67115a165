# make run   - install what is missing, build, start the game (headless demo without a display)
# make test  - install what is missing, build with sanitizers, run every test
# make bench - build optimised (with the benchmarks, in build/bench) and run the benchmarks
# make package - build optimised and make the Debian packages: the game's and the SDK's (libkestrel-sdk-dev)
# make fuzz  - build the libFuzzer targets and run each for FUZZ_SECONDS (default 600), side by side
# make tsan  - build the tests with ThreadSanitizer and run them

JOBS ?= $(shell nproc)
# clang 19 over libstdc++: GCC 12 miscompiles temporaries inside co_await expressions.
CXX_COMPILER ?= clang++-19
CMAKE_FLAGS := -G Ninja -DCMAKE_CXX_COMPILER=$(CXX_COMPILER)
RELEASE_DIR := build/release
BENCH_DIR := build/bench
TEST_DIR := build/sanitize
FUZZ_DIR := build/fuzz
TSAN_DIR := build/tsan
FUZZ_SECONDS ?= 600
# One libFuzzer target fuzz_<name> per seed corpus fuzz/corpus/<name>/.
FUZZ_TARGETS := $(sort $(notdir $(patsubst %/,%,$(wildcard fuzz/corpus/*/))))

.PHONY: run test tsan bench fuzz package deps build-release build-bench build-test clean

deps:
	@scripts/install-deps

# The game and its tools only.
build-release: deps
	@cmake -S . -B $(RELEASE_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DCB_BUILD_TESTS=OFF -DCB_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

build-bench: deps
	@cmake -S . -B $(BENCH_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DCB_BUILD_TESTS=OFF -DCB_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BENCH_DIR) -j $(JOBS)

build-test: deps
	@cmake -S . -B $(TEST_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DCB_SANITIZE=ON -DCB_WERROR=ON -DCB_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

run: build-release
	@LEVEL_TOOL=$(RELEASE_DIR)/tools/level_check/chainburst-levels scripts/run-game $(RELEASE_DIR)/src/app/chainburst $(ARGS)

test: build-test
	@cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# ThreadSanitizer (it cannot share a build with AddressSanitizer): every test, the game binary they
# start included. Reports name functions and lines through binutils' addr2line. The window test's
# game draws with SDL's software renderer and window surface here, so that Mesa's GL rasteriser,
# whose threads synchronise by futexes ThreadSanitizer cannot see, is not loaded.
TSAN_RUN_OPTIONS := suppressions=$(CURDIR)/tests/tsan_suppressions.txt external_symbolizer_path=/usr/bin/addr2line allow_addr2line=1
tsan: deps
	@cmake -S . -B $(TSAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DCB_TSAN=ON -DCB_WERROR=ON -DCB_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS)
	@cd $(TSAN_DIR) && TSAN_OPTIONS="$(TSAN_RUN_OPTIONS)" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ctest --output-on-failure -j $(JOBS)

# The Debian packages in build/release: the game (binary, assets, desktop entry) and the SDK's
# development package (static libraries, headers, CMake and pkg-config files).
package: build-release
	@cd $(RELEASE_DIR) && cpack -G DEB && cpack --config CPackKestrelSdkConfig.cmake

bench: build-bench
	@for b in $$(find $(BENCH_DIR)/bench -type f -executable -name 'bench_*' | sort); do echo "== $$b"; $$b; done

# New inputs go to the build folder; the committed seed corpus stays as it is.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCB_FUZZ=ON -DCB_BUILD_TESTS=OFF -DCB_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) -j $(JOBS)
	@scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build
