# The front door: `make run` plays the game, `make test` builds and runs every test.
.PHONY: run test bench format deps

deps:
	@scripts/setup-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target videopoker
	./build/release/src/app/videopoker $(ARGS)

test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan
	cmake --preset headless >/dev/null
	cmake --build --preset headless --target videopoker vp_tests
	ctest --preset headless

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	./build/release/tests/vp_bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
