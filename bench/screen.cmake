tallowin_add_bench(screen SOURCES screen_bench.cpp
  LIBS tallowin_table tallowin_platform_fake tallowin_resources)
target_compile_definitions(bench-screen
  PRIVATE TABLE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/table/screens")
