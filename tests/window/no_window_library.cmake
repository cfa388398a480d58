# Fails when the program links the SDL library: only `play` needs it, and loads it then.
# Run as: cmake -DARL_PROGRAM=<path of arlessons> -P no_window_library.cmake
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${ARL_PROGRAM}" RESOLVED_DEPENDENCIES_VAR found
     UNRESOLVED_DEPENDENCIES_VAR missing)
foreach(library IN LISTS found missing)
  if(library MATCHES "libSDL2")
    message(FATAL_ERROR "arlessons links ${library}: run, check and tree would need it to start")
  endif()
endforeach()
