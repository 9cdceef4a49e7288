# Thin wrapper over CMake. `make run` and `make test` do all set-up themselves.
BUILD     ?= build
WERROR    ?= OFF
JOBS      ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all build deps configure run test bench clean install fuzz test-asan

all: build

deps:
	@./tools/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESVARAN_WERROR=$(WERROR)

configure: $(BUILD)/build.ninja
	cmake -S . -B $(BUILD) -DTESVARAN_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps build
	./$(BUILD)/tesvaran

test: deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: deps build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	./bench/run.sh $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)

# Every test that does not load the web engine, built with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang); any report fails the run. See tests/asan/README.md.
ASAN_BUILD ?= build-asan
ASAN_FLAGS := -fsanitize=address,undefined -fno-omit-frame-pointer

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESVARAN_WERROR=OFF \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  "-DCMAKE_C_FLAGS=$(ASAN_FLAGS)" "-DCMAKE_CXX_FLAGS=$(ASAN_FLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	./tests/asan/run.sh $(ASAN_BUILD) $(JOBS) $(CTEST_ARGS)

# Fuzz targets (tests/fuzz/fuzz_*.cpp), built with clang and libFuzzer, each run
# for FUZZ_SECONDS seconds, FUZZ_JOBS of them at a time. See tests/fuzz/README.md.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZ_JOBS    ?= $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESVARAN_WERROR=OFF \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DTESVARAN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	./tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)
