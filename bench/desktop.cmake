tallowin_add_bench(desktop SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_bench.cpp LIBS tallowin_platform_desktop)
