# tallowin_real_address(OUT URL): OUT is URL when it leads somewhere real,
# else empty: an empty address, or one on a name reserved for examples
# (example.org, .example, .invalid, .test, .localhost) makes no link. The
# program's windows apply the same rule (IsPlaceholderAddress).
function(tallowin_real_address out url)
  set(real "${url}")
  if(NOT url MATCHES "^file://")
    string(REGEX MATCH "^[A-Za-z][A-Za-z0-9+.-]*://([^/?#@]*@)?([^/:?#]*)" matched "${url}")
    string(TOLOWER ".${CMAKE_MATCH_2}" host)
    if(NOT matched OR host STREQUAL "."
       OR host MATCHES "\\.(example\\.org|example\\.com|example\\.net|example|invalid|test|localhost)$")
      set(real "")
    endif()
  endif()
  set(${out} "${real}" PARENT_SCOPE)
endfunction()
