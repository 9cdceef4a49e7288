# Thin wrapper over CMake. `make run` and `make test` do all set-up themselves.
BUILD     ?= build
WERROR    ?= OFF
JOBS      ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all build deps configure run test bench clean install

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
