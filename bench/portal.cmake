if(TARGET tallowin_portal_logic)
  tallowin_add_bench(portal SOURCES ${CMAKE_CURRENT_LIST_DIR}/portal_bench.cpp
    LIBS tallowin_portal_logic)
endif()
