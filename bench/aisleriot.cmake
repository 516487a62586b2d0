tallowin_add_bench(aisleriot SOURCES aisleriot_bench.cpp
  LIBS tallowin_aisleriot tallowin_resources)
target_compile_definitions(bench-aisleriot
  PRIVATE AISLERIOT_FIXTURES="${PROJECT_SOURCE_DIR}/tests/games/aisleriot")
