# The front door: `make run` plays the game, `make test` builds and runs every test.
.PHONY: run test bench format deps web serve

# Tests run on every core of the machine; the format is checked with the pinned clang-format.
NPROC := $(shell nproc 2>/dev/null || echo 2)
CLANG_FORMAT := clang-format-14

deps:
	@scripts/setup-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target videopoker
	./build/release/src/app/videopoker $(ARGS)

# The sanitizer build runs the tests; the benchmarks' smoke run uses the release build, whose
# figures mean something and which runs them many times faster.
test: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	cmake --preset release >/dev/null
	cmake --build --preset release --target vp_bench vp_fairness vp_server_bench
	cmake --preset headless >/dev/null
	cmake --build --preset headless --target videopoker vp_tests
	cmake --build --preset release --target videopoker-icons
	cmake --preset web >/dev/null
	cmake --build --preset web
	ctest --preset asan -j $(NPROC)
	ctest --preset release -R '^(benchmarks_smoke|fairness_million|server_bench_smoke)$$'
	ctest --preset headless -j $(NPROC)

# The browser build: its app icons are drawn by a host tool of the release build first.
web: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target videopoker-icons
	cmake --preset web >/dev/null
	cmake --build --preset web

# Serves the page on this machine, each file as the smallest copy the browser takes (a phone on
# the network can play it too, but only localhost and https pages may install and work offline).
PORT ?= 8080
BIND ?= 127.0.0.1
serve: web
	@echo "serve: http://$(BIND):$(PORT)/"
	python3 src/platform/web/serve.py --port $(PORT) --bind $(BIND) --directory build/web/page

bench: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	./build/release/tests/vp_bench

format:
	$(CLANG_FORMAT) -i $$(git ls-files '*.cpp' '*.h')

# The cloud server on a SQLite file under build/; ARGS adds options or overrides these.
.PHONY: server bench-server
server: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target videopoker-server
	./build/release/server/videopoker-server --listen 127.0.0.1:8080 \
		--database sqlite:build/videopoker-server.db $(ARGS)

# The server's load figures: 100 clients writing credits, on SQLite and PostgreSQL.
bench-server: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target vp_server_bench
	./build/release/tests/server/vp_server_bench $(ARGS)
