tallowin_add_bench(cards SOURCES cards_bench.cpp LIBS tallowin_deck_training)
target_compile_definitions(bench-cards PRIVATE TALLOWIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
