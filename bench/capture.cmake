tallowin_add_bench(capture SOURCES ${CMAKE_CURRENT_LIST_DIR}/capture_bench.cpp LIBS tallowin_platform_x11)
