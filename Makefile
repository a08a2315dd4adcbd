# The front door: `make run` plays the game, `make test` builds and runs every test.
.PHONY: run test bench format deps deps-run web serve

# Tests run on every core of the machine; the format is checked with the pinned clang-format.
NPROC := $(shell nproc 2>/dev/null || echo 2)
CLANG_FORMAT := clang-format-14
TIMED := scripts/timed

# What the game needs to build and run; `deps` adds the tests', the benchmarks' and the
# browser build's.
deps-run:
	@scripts/setup-deps run

deps:
	@scripts/setup-deps test

run: deps-run
	cmake --preset release >/dev/null
	cmake --build --preset release --target videopoker
	./build/release/src/app/videopoker $(ARGS)

# The sanitizer builds run the tests (asan all of them, tsan those with threads of their own);
# the release build is built whole, as `make bench` builds it, and runs the benchmarks' smoke
# run, whose figures mean something there and which runs many times faster. Each step prints
# its wall time, and all of them come again at the end.
test: deps
	@rm -f build/times.txt
	@$(TIMED) "asan build" sh -c 'cmake --preset asan >/dev/null && cmake --build --preset asan'
	@$(TIMED) "release build" sh -c 'cmake --preset release >/dev/null && cmake --build --preset release'
	@$(TIMED) "headless build" sh -c 'cmake --preset headless >/dev/null && \
		cmake --build --preset headless --target videopoker vp_tests'
	@$(TIMED) "web build" sh -c 'cmake --preset web >/dev/null && cmake --build --preset web'
	@$(TIMED) "tsan build" sh -c 'cmake --preset tsan >/dev/null && cmake --build --preset tsan'
	@$(TIMED) "asan tests" ctest --preset asan -j $(NPROC)
	@$(TIMED) "release tests" ctest --preset release \
		-R '^(benchmarks_smoke|fairness_million|server_bench_smoke)$$'
	@$(TIMED) "headless tests" ctest --preset headless -j $(NPROC)
	@$(TIMED) "tsan tests" ctest --preset tsan -j $(NPROC)
	@echo "make test: wall time of each step:" && cat build/times.txt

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
server: deps-run
	cmake --preset release >/dev/null
	cmake --build --preset release --target videopoker-server
	./build/release/server/videopoker-server --listen 127.0.0.1:8080 \
		--database sqlite:build/videopoker-server.db $(ARGS)

# The server's load figures: 100 clients writing credits, on SQLite and PostgreSQL.
bench-server: deps
	cmake --preset release >/dev/null
	cmake --build --preset release --target vp_server_bench
	./build/release/tests/server/vp_server_bench $(ARGS)
