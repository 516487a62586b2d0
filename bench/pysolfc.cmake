tallowin_add_bench(pysolfc SOURCES pysolfc_bench.cpp
  LIBS tallowin_pysolfc tallowin_resources)
target_compile_definitions(bench-pysolfc
  PRIVATE PYSOLFC_FIXTURES="${PROJECT_SOURCE_DIR}/tests/games/pysolfc"
          PYSOLFC_CARDSETS="${PROJECT_SOURCE_DIR}/../shared/games/pysolfc/cardsets")
