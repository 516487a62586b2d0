tallowin_add_bench(unknown SOURCES unknown_bench.cpp LIBS tallowin_unknown tallowin_resources)
target_compile_definitions(bench-unknown
  PRIVATE AISLERIOT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/games/aisleriot"
          TABLE_FIXTURES="${PROJECT_SOURCE_DIR}/tests/table/screens")
