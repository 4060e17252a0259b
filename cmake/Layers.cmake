# The layers of tools/layers in the build. Each folder of src/ is a library that sees its own
# include root alone and gets the roots of the libraries it links, so that a header of a folder
# it may not use is not found. Beside each library, a link probe: an executable that takes every
# object of the library and links only the libraries its layer may use, so that a call into a
# layer above it leaves a symbol undefined and the probe fails to link.

# VELTRAX_LAYERS: the folders in the table's order; VELTRAX_USES_<folder>: what each may use.
function(veltrax_read_layers table)
  file(STRINGS ${table} lines REGEX "^[a-z]+:")
  set(layers)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z]+):(.*)$" _ "${line}")
    set(uses "${CMAKE_MATCH_2}")
    separate_arguments(uses)
    list(APPEND layers ${CMAKE_MATCH_1})
    set(VELTRAX_USES_${CMAKE_MATCH_1} ${uses} PARENT_SCOPE)
  endforeach()
  set(VELTRAX_LAYERS ${layers} PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
endfunction()

# A static library of the folder src/<dir>, its sources globbed so that adding a file needs no
# edit; sources matching EXCLUDE stay out. Its include root holds the folder alone, by a link.
function(veltrax_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "EXCLUDE" "")
  set(folder ${PROJECT_SOURCE_DIR}/src/${dir})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  if(arg_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${arg_EXCLUDE}")
  endif()
  # An empty source keeps a library of headers alone a valid archive.
  set(empty ${CMAKE_BINARY_DIR}/roots/empty.cpp)
  if(NOT EXISTS ${empty})
    file(WRITE ${empty} "// Lets a folder library build before its folder holds sources.\n")
  endif()
  add_library(${name} STATIC ${sources} ${empty})
  set(root ${CMAKE_BINARY_DIR}/roots/${dir})
  file(MAKE_DIRECTORY ${root})
  if(NOT IS_SYMLINK ${root}/${dir})
    file(CREATE_LINK ${folder} ${root}/${dir} SYMBOLIC)
  endif()
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# One probe per layer that has a library veltrax_<folder>; `link-probes` builds them all.
function(veltrax_link_probes)
  set(main ${CMAKE_BINARY_DIR}/roots/probe.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "// Linking is the probe; it never runs.\nint main() { return 0; }\n")
  endif()
  set(probes)
  foreach(layer IN LISTS VELTRAX_LAYERS)
    if(NOT TARGET veltrax_${layer})
      continue()
    endif()
    add_executable(veltrax_probe_${layer} ${main})
    set_target_properties(veltrax_probe_${layer} PROPERTIES AUTOMOC OFF)
    target_link_libraries(veltrax_probe_${layer} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,veltrax_${layer}>")
    foreach(used IN LISTS VELTRAX_USES_${layer})
      if(TARGET veltrax_${used})
        target_link_libraries(veltrax_probe_${layer} PRIVATE veltrax_${used})
      endif()
    endforeach()
    list(APPEND probes veltrax_probe_${layer})
  endforeach()
  add_custom_target(link-probes DEPENDS ${probes})
endfunction()
