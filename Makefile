# Entry points. `make play` and `make test` install what is missing, build and run.
BUILD     ?= build
ASAN      ?= build-asan
TSAN      ?= build-tsan
FUZZ_S    ?= 60
JOBS      ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps configure build play test bench asan tsan fuzz soak difficulty format tidy clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Without a display the bot plays the first five levels headless and prints their results.
play: deps build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/bin/bowman; \
	else \
	  echo "No display: playing headless"; \
	  $(BUILD)/bin/bowman --headless --fast --autoplay --levels 5 2>/dev/null; \
	fi

test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: deps build
	@scripts/run-benchmarks.sh $(BUILD)

asan: deps
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBOWMAN_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS)

# What crosses threads (the dispatcher, the analytics writer, the audio output) under
# ThreadSanitizer.
tsan: deps
	cmake -S . -B $(TSAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOWMAN_TSAN=ON $(CMAKE_ARGS)
	cmake --build $(TSAN) -j $(JOBS) --target test_threads test_core test_publisher test_audio test_audio_game test_audio_wave
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/threads/tsan.supp \
	  ctest --test-dir $(TSAN) --output-on-failure -j $(JOBS) -L '^(threads|core|publisher|audio|audio_wave)$$'

# Each reader of outside bytes under libFuzzer for FUZZ_S seconds; needs clang (installed by
# the script when missing).
fuzz: deps
	FUZZ_S=$(FUZZ_S) JOBS=$(JOBS) scripts/fuzz.sh

# 300 levels of the casual bot under the sanitizers, then the memory ratio in the normal build.
soak: deps
	BUILD=$(BUILD) ASAN=$(ASAN) JOBS=$(JOBS) scripts/soak.sh

# The bots' first-try wins over the whole catalogue (casual over seeds 1, 2 and 3).
difficulty: deps build
	@BUILD=$(BUILD) scripts/difficulty.sh

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

tidy: configure
	@git ls-files 'src/*.cpp' | xargs clang-tidy -p $(BUILD) --quiet

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) build-fuzz
