# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build test run continue run-institution bench screenshots clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@./scripts/run-demo.sh $(BUILD)

# Goes on with the latest copy that `make run` made, or with a named tender folder (MAPA=DIR).
continue: build
	@./scripts/run-demo.sh $(BUILD) $(if $(MAPA),--mapa "$(MAPA)",--zadnja)

run-institution: build
	@./scripts/run-demo.sh $(BUILD) '!izvoz!'

bench: build
	@./scripts/bench.sh $(BUILD)

screenshots: build
	@./scripts/screenshots.sh $(BUILD)

clean:
	rm -rf $(BUILD)
