# The build's compile options, and the include folders that keep each part
# of the program to its own headers and those of the parts below it.

# The warnings every target compiles with, and the sanitizers of the debug
# preset; quorvane_use_build_options() hands them to each target.
add_library(quorvane_build_options INTERFACE)
target_compile_options(quorvane_build_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
if(QUORVANE_SANITIZE)
  target_compile_options(quorvane_build_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(quorvane_build_options INTERFACE -fsanitize=address,undefined)
endif()

# Links the build options into every compiled target made in `folder` and
# the folders below it.
function(quorvane_use_build_options folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${target} PRIVATE quorvane_build_options)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below ${folders})
    quorvane_use_build_options(${below})
  endforeach()
endfunction()

# Gives `target` an include folder of its own in the build tree that holds
# only links to the given source folders (paths from the top of the tree,
# such as core or tools/bmp), so that `#include "core/frame_table.h"` finds
# core/frame_table.h and a header of any other folder is not found. The
# folder is public: a target that links this one sees these headers too,
# which is how a part sees the parts below it and no others.
function(quorvane_own_headers target)
  set(include_folder ${CMAKE_BINARY_DIR}/headers/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${include_folder}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${include_folder}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${include_folder})
endfunction()
