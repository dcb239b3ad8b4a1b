# The headers generated from the fixtures of native/support/HeaderFixtures.cpp, in all three styles. Each is
# compiled alone, and the native tests include them to read images and go through wrappers.

add_executable(header_fixture_writer native/support/HeaderFixtures.cpp native/support/HeaderFixtureWriter.cpp)
target_include_directories(header_fixture_writer PRIVATE . ${PROJECT_SOURCE_DIR}/components/core)
target_link_libraries(header_fixture_writer PRIVATE quorassetscore2_objects GTest::gtest)
quor_assets_enable_warnings(header_fixture_writer)

set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated_headers)
set(generated_headers "")
foreach(style layout context wrapper)
    foreach(header base/Base.h fx/Kinds.h peer/Peer.h)
        list(APPEND generated_headers ${style}/${header})
    endforeach()
endforeach()
list(TRANSFORM generated_headers PREPEND ${generated_dir}/ OUTPUT_VARIABLE generated_files)
add_custom_command(OUTPUT ${generated_files}
    COMMAND header_fixture_writer ${generated_dir}
    DEPENDS header_fixture_writer
    COMMENT "Generating the headers of the fixtures")
add_custom_target(generated_headers DEPENDS ${generated_files})

set(generated_units "")
foreach(header IN LISTS generated_headers)
    string(MAKE_C_IDENTIFIER ${header} unit)
    set(unit ${CMAKE_CURRENT_BINARY_DIR}/generated_units/${unit}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include <${header}>\n")
    list(APPEND generated_units ${unit})
endforeach()
# And all of them together, so that neighbours do not clash.
list(TRANSFORM generated_headers PREPEND "#include <" OUTPUT_VARIABLE all_includes)
list(TRANSFORM all_includes APPEND ">")
list(JOIN all_includes "\n" all_includes)
set(unit ${CMAKE_CURRENT_BINARY_DIR}/generated_units/all_together.cpp)
file(CONFIGURE OUTPUT ${unit} CONTENT "${all_includes}\n")
list(APPEND generated_units ${unit})
add_library(generated_headers_alone OBJECT ${generated_units})
add_dependencies(generated_headers_alone generated_headers)
target_include_directories(generated_headers_alone PRIVATE ${generated_dir} ${CMAKE_CURRENT_SOURCE_DIR}/native/support)
target_link_libraries(generated_headers_alone PRIVATE QuorAssets::core)
target_compile_options(generated_headers_alone PRIVATE $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Werror -Wall -Wextra>)

add_dependencies(native_tests generated_headers generated_headers_alone)
target_include_directories(native_tests SYSTEM PRIVATE ${generated_dir} ${CMAKE_CURRENT_SOURCE_DIR}/native/support)
target_sources(native_tests PRIVATE native/support/HeaderFixtures.cpp)

# Random models: for each seed, its images against the headers of all three styles, compiled by every
# compiler found into one reader program per batch.
add_executable(native_header_sweep native/HeaderSweep.cpp)
target_include_directories(native_header_sweep PRIVATE . ${PROJECT_SOURCE_DIR}/components/core)
target_link_libraries(native_header_sweep PRIVATE quorassetscore2_objects)
quor_assets_enable_warnings(native_header_sweep)
target_compile_definitions(native_header_sweep PRIVATE
    "QUOR_ASSETS_SWEEP_INCLUDES=\"-I${PROJECT_SOURCE_DIR}/include -I${CMAKE_CURRENT_SOURCE_DIR}/native/support\""
    "QUOR_ASSETS_SWEEP_LINK=\"$<TARGET_FILE:quorassetscore2> -Wl,-rpath,$<TARGET_FILE_DIR:quorassetscore2>\"")
add_dependencies(native_header_sweep quorassetscore2)
# A build with sanitizers compiles the reader programs with its own compiler and flags only, since the
# library it links needs that compiler's runtime.
set(sweep_compilers "")
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(sweep_compilers ${CMAKE_CXX_COMPILER})
    set(sweep_flags ${CMAKE_CXX_FLAGS})
else()
    set(sweep_flags "")
    foreach(compiler g++ clang++)
        find_program(sweep_${compiler} ${compiler})
        if(sweep_${compiler})
            list(APPEND sweep_compilers ${sweep_${compiler}})
        endif()
    endforeach()
endif()
target_compile_definitions(native_header_sweep PRIVATE "QUOR_ASSETS_SWEEP_FLAGS=\"${sweep_flags}\"")
if(sweep_compilers)
    add_test(NAME HeaderSweep.RandomModelsReadTheirImages
        COMMAND native_header_sweep ${CMAKE_CURRENT_BINARY_DIR}/header_sweep 1 48 ${sweep_compilers})
endif()
