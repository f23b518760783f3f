# A thin front for CMake. Every target installs the Debian packages that it lacks.

JOBS ?= $(shell nproc)
BUILD_PACKAGES = g++ cmake ninja-build libstemmer-dev libmd-dev
TEST_PACKAGES = $(BUILD_PACKAGES) libgtest-dev libgmock-dev snowball-data unicode-data
FUZZ_PACKAGES = $(BUILD_PACKAGES) libgtest-dev clang libclang-rt-dev llvm
BENCH_PACKAGES = $(BUILD_PACKAGES) libsqlite3-dev libxapian-dev

# $(call build,PRESET,PACKAGES)
define build
	@scripts/need-packages $(2)
	cmake --preset $(1) --log-level=WARNING
	cmake --build --preset $(1) -j $(JOBS)
endef

.PHONY: library demo check-install test sanitize fuzz lint bench clean

library:
	$(call build,release,$(BUILD_PACKAGES))

# make demo FOLDER=folder indexes another folder, and QUERY='red AND fox' asks something else.
demo: library
	@examples/demo build/release/examples/filesearch build/release/demo.index

check-install: library
	@scripts/need-packages pkgconf
	scripts/check-install build/release

test sanitize:
	$(call build,$@,$(TEST_PACKAGES))
	ctest --preset $@ -j $(JOBS)

# make fuzz FUZZ_SECONDS=60 is shorter, and FUZZ_SECONDS=brief a fixed pass of a few seconds.
FUZZ_SECONDS ?= 600
fuzz:
	$(call build,fuzz,$(FUZZ_PACKAGES))
	scripts/fuzz build/fuzz $(FUZZ_SECONDS)

lint:
	@scripts/need-packages $(TEST_PACKAGES) git clang-format clang-tidy
	cmake --preset test --log-level=WARNING
	git ls-files '*.h' '*.c' '*.cpp' | xargs clang-format --dry-run --Werror
	git ls-files 'src/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p build/test --quiet

# make bench TEXT=file measures another text; a blank line ends a record.
bench: TEXT = build/bench/gcide.txt
bench:
	$(call build,bench,$(BENCH_PACKAGES))
	@$(MAKE) --no-print-directory --silent $(TEXT)
	build/bench/bench/bench $(TEXT)

build/bench/gcide.txt:
	scripts/need-packages dict-gcide
	zcat /usr/share/dictd/gcide.dict.dz > $@.part && mv $@.part $@

clean:
	rm -rf build
