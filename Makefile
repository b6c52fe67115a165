# make run   - install what is missing, build, start the game (headless demo without a display)
# make test  - install what is missing, build with sanitizers, run every test
# make bench - build optimised (with the benchmarks, in build/bench) and run the benchmarks
# make package - build optimised and make the Debian package (binary, assets, desktop entry)
# make fuzz  - build the libFuzzer targets and fuzz the Prism document path (FUZZ_SECONDS, default 600)

JOBS ?= $(shell nproc)
# clang 19 over libstdc++: GCC 12 miscompiles temporaries inside co_await expressions.
CXX_COMPILER ?= clang++-19
CMAKE_FLAGS := -G Ninja -DCMAKE_CXX_COMPILER=$(CXX_COMPILER)
RELEASE_DIR := build/release
BENCH_DIR := build/bench
TEST_DIR := build/sanitize
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 600

.PHONY: run test bench fuzz package deps build-release build-bench build-test clean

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
	@scripts/run-game $(RELEASE_DIR)/src/app/chainburst $(ARGS)

test: build-test
	@cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# A Debian package of the game (binary, assets, desktop entry) in build/release.
package: build-release
	@cd $(RELEASE_DIR) && cpack -G DEB

bench: build-bench
	@for b in $$(find $(BENCH_DIR)/bench -type f -executable -name 'bench_*' | sort); do echo "== $$b"; $$b; done

# New inputs go to the build folder; the committed seed corpus stays as it is.
fuzz: deps
	@cmake -S . -B $(FUZZ_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCB_FUZZ=ON -DCB_BUILD_TESTS=OFF -DCB_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) --target fuzz_prism -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/corpus/prism
	@$(FUZZ_DIR)/fuzz/fuzz_prism -dict=fuzz/prism.dict -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
	  -artifact_prefix=$(FUZZ_DIR)/ $(FUZZ_DIR)/corpus/prism fuzz/corpus/prism

clean:
	rm -rf build
