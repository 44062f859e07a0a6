# qtdapp: `make run` starts the demo (`make run-ed1` with the earlier edition
# qtdapp-ed1), `make test` runs every test, `make screenshots` renders every
# screen to build/screens (index.html).
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan

.PHONY: run run-ed1 test build configure deps asan clean bench screenshots readme-pictures

deps:
	@bash scripts/install-deps.sh

# Configured once; the build itself runs cmake again when a CMakeLists.txt changes.
configure: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

asan: deps
	@[ -f $(ASAN)/build.ninja ] || cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQTD_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS) --target unit_tests ed1_unit_tests screen_tour screen_tour_ed1

# The demo needs the program (with its data) and the simulator, nothing else.
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target qtdapp toolsim
	@bash scripts/run-demo.sh $(BUILD)

# The same demo with the earlier edition.
run-ed1: configure
	@cmake --build $(BUILD) -j $(JOBS) --target qtdapp-ed1 toolsim
	@bash scripts/run-demo.sh $(BUILD) qtdapp-ed1

test: build asan
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS) --timeout 300 -L 'unit|tour'

screenshots: configure
	@cmake --build $(BUILD) -j $(JOBS) --target screen_tour screen_tour_ed1
	@$(BUILD)/tests/screen_tour $(BUILD)/screens
	@$(BUILD)/tests/screen_tour_ed1 $(BUILD)/screens

# The README's pictures, taken again from the tour.
readme-pictures: screenshots
	@bash scripts/readme-pictures.sh $(BUILD)/screens

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ASAN)
