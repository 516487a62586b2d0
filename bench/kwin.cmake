if(TARGET tallowin_platform_kwin)
  tallowin_add_bench(kwin SOURCES ${CMAKE_CURRENT_LIST_DIR}/kwin_bench.cpp
    LIBS tallowin_platform_kwin tallowin_platform_kwin_parts)
endif()
