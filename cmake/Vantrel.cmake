# vantrel_library(<target> [DEPS <targets...>])
# One static library per source folder, made of every .cpp in it.
function(vantrel_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# vantrel_tests(<folder> DEPS <targets...> [ENV <VAR=value...>] [LABELS ...])
# One test program per test_*.cpp of a tests/ sub-folder; each is one CTest test.
# The shared main (tests/support) creates the Qt application object the layer needs.
function(vantrel_tests)
  cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(src IN LISTS sources)
    get_filename_component(name ${src} NAME_WE)
    get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    set(exe ${folder}_${name})
    add_executable(${exe} ${src})
    target_link_libraries(${exe} PRIVATE ${ARG_DEPS} vantrel_test_support GTest::gmock)
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
      TIMEOUT 300
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ARG_ENV}")
  endforeach()
endfunction()

# vantrel_form(<target> <resource> [BASE_MEMBERS <names...>] [INHERITS <base resource>] [BASE_FORM])
# Compiles a form resource into target: tools/formgen checks it against the component layer's
# class table and generates <stem>.form.h (the form's members, LoadResource) and <stem>.form.cpp
# (the embedded text, registered as one of the program's resources) in the build folder.
# BASE_MEMBERS names components whose members a base class of the form declares.
# INHERITS names the resource (from the source tree's top) whose form this one inherits: the
# target links the base's target, whose generated class declares the inherited components.
# BASE_FORM marks a resource that forms inherit, no form of its own.
function(vantrel_form target resource)
  cmake_parse_arguments(ARG "BASE_FORM" "INHERITS" "BASE_MEMBERS" ${ARGN})
  get_filename_component(stem ${resource} NAME_WE)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/forms)
  set(src ${CMAKE_CURRENT_SOURCE_DIR}/${resource})
  file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${src})
  set(options)
  if(ARG_BASE_MEMBERS)
    string(JOIN "," joined ${ARG_BASE_MEMBERS})
    set(options --base-members ${joined})
  endif()
  set(base_src)
  if(ARG_INHERITS)
    set(base_src ${PROJECT_SOURCE_DIR}/${ARG_INHERITS})
    list(APPEND options --inherits ${base_src} ${ARG_INHERITS})
  endif()
  if(ARG_BASE_FORM)
    list(APPEND options --base-form)
  endif()
  add_custom_command(
    OUTPUT ${dir}/${stem}.form.h ${dir}/${stem}.form.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND vantrel_formgen ${src} ${shown} ${dir}/${stem}.form.h ${dir}/${stem}.form.cpp ${options}
    DEPENDS vantrel_formgen ${src} ${base_src}
    COMMENT "Form resource ${shown}"
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${stem}.form.cpp ${dir}/${stem}.form.h)
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
