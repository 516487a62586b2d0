# tallowin_embed_pictures(<target> <folder> <function>): compiles every
# <folder>/<id>.png into <target> as a table that `<function>()` returns
# (std::span<const EmbeddedPicture>, declared in resources/resources.h). With
# REGISTER the table is also added, at start-up, to the pictures that
# PictureBytes() finds, which lets a test program carry pictures of its own.
function(tallowin_embed_pictures target folder function)
  cmake_parse_arguments(E "REGISTER" "" "" ${ARGN})
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_pictures_run.cmake)
  file(GLOB pictures CONFIGURE_DEPENDS ${folder}/*.png)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${function}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DOUTPUT=${output} -DFUNCTION=${function}
            -DREGISTER=${E_REGISTER} -P ${script}
    DEPENDS ${pictures} ${script}
    COMMENT "Embedding pictures of ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
