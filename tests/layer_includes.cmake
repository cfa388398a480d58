# Fails when a file includes a header of a layer above its own: the platform (and its
# tests and the shared test helpers) includes neither app/ nor cli/, the app, its tests
# and the benchmarks never include cli/; the object kernel (platform/core) includes
# nothing of the engine outside itself.
# Run as: cmake -DARL_ROOT=<source folder> -P layer_includes.cmake

set(forbidden_platform "app|cli")
set(forbidden_app "cli")
set(layers
    "platform:platform" "tests/platform:platform" "tests/support:platform" "app:app"
    "tests/app:app" "bench:app")

set(faults "")
foreach(entry IN LISTS layers)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 folder)
  list(GET entry 1 layer)
  # An include naming the folder, also through "../" steps.
  set(pattern "^[ \t]*#[ \t]*include[ \t]*[<\"](\\.\\./)*(${forbidden_${layer}})/")
  file(GLOB_RECURSE files "${ARL_ROOT}/${folder}/*.h" "${ARL_ROOT}/${folder}/*.cpp")
  foreach(path IN LISTS files)
    file(STRINGS "${path}" lines REGEX "${pattern}")
    file(RELATIVE_PATH shown "${ARL_ROOT}" "${path}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${shown}: ${line}")
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE kernel "${ARL_ROOT}/platform/core/*.h" "${ARL_ROOT}/platform/core/*.cpp")
foreach(path IN LISTS kernel)
  file(STRINGS "${path}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"platform/")
  file(RELATIVE_PATH shown "${ARL_ROOT}" "${path}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "\"platform/core/")
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${shown}: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the direction of the layers:${faults}")
endif()
