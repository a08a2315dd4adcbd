# The browser build compiles against Emscripten's own system headers. Debian's header-only
# libraries are reached through a folder of links of our own, so that no other host header
# (glibc's, say) can be picked up by mistake.
set(VP_WEB_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${VP_WEB_HEADERS})
foreach(link nlohmann stb CLI)
    if(NOT EXISTS /usr/include/${link})
        message(FATAL_ERROR "/usr/include/${link} is missing: run scripts/setup-deps")
    endif()
    file(CREATE_LINK /usr/include/${link} ${VP_WEB_HEADERS}/${link} SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${VP_WEB_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${VP_WEB_HEADERS})
set(STB_INCLUDE_DIR ${VP_WEB_HEADERS} CACHE PATH "stb headers" FORCE)
# Single-threaded: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

# C++ exceptions are caught (settings and content files report their errors with them).
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
# Clang 14 has only <experimental/coroutine>, and says so on every routine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
