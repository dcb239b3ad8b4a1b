# The programs of docs/tasks.md: each "```cpp NAME.cpp" block is built against the library and run in a
# folder that holds the page's other named blocks (its template and asset files); when the page has a
# block "NAME.txt", the program must print exactly that.
#
# A program in a folder, "```cpp DIR/NAME.cpp", uses what the program DIR.cpp generates there: DIR.cpp
# runs during the build, then DIR/NAME.cpp is compiled with DIR and the page's folder as include
# folders, and its test runs after that of DIR.cpp. Only the programs of the folder "wrappers" are
# linked to the library: the readers of the layout styles must build without it and its headers.

add_executable(write_doc_blocks docs/WriteDocBlocks.cpp)
target_include_directories(write_doc_blocks PRIVATE .)
target_compile_features(write_doc_blocks PRIVATE cxx_std_20)
quor_assets_enable_warnings(write_doc_blocks)

set(page ${PROJECT_SOURCE_DIR}/docs/tasks.md)
set(tasks_dir ${CMAKE_CURRENT_BINARY_DIR}/tasks_document)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${page})
file(STRINGS ${page} fences REGEX "^```cpp [A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)?\\.cpp$")
list(TRANSFORM fences REPLACE "^```cpp " "")
file(STRINGS ${page} outputs REGEX "^```text [A-Za-z0-9_/-]+\\.txt$")
list(TRANSFORM outputs REPLACE "^```text " "")

set(programs "")
foreach(program IN LISTS fences)
    list(APPEND programs ${tasks_dir}/${program})
endforeach()
add_custom_command(
    OUTPUT ${programs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${tasks_dir}
    COMMAND write_doc_blocks ${page} ${tasks_dir}
    DEPENDS write_doc_blocks ${page}
    COMMENT "Writing out the programs and files of the page of tasks")

foreach(program IN LISTS fences)
    string(REGEX REPLACE "\\.cpp$" "" name ${program})
    string(MAKE_C_IDENTIFIER ${name} target)
    add_executable(task_${target} ${tasks_dir}/${program})
    quor_assets_enable_warnings(task_${target})
    set(expected "")
    if(${name}.txt IN_LIST outputs)
        set(expected ${tasks_dir}/${name}.txt)
    endif()
    add_test(NAME Documents.Task.${name}
        COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:task_${target}> -DEXPECTED=${expected}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/docs/CompareOutput.cmake
        WORKING_DIRECTORY ${tasks_dir})

    string(REGEX MATCH "^[^/]+/" folder ${name})
    if(NOT folder)
        target_link_libraries(task_${target} PRIVATE QuorAssets::core)
        set_tests_properties(Documents.Task.${name} PROPERTIES FIXTURES_SETUP task_${target})
        continue()
    endif()
    string(REGEX REPLACE "/$" "" folder ${folder})
    string(MAKE_C_IDENTIFIER ${folder} generator)
    # The generating program runs, and must succeed, before the program that includes what it wrote.
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/task_${generator}.generated)
    if(NOT TARGET task_${generator}_generated)
        add_custom_command(
            OUTPUT ${generated}
            COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:task_${generator}>
                    -P ${CMAKE_CURRENT_SOURCE_DIR}/docs/CompareOutput.cmake
            COMMAND ${CMAKE_COMMAND} -E touch ${generated}
            DEPENDS task_${generator}
            WORKING_DIRECTORY ${tasks_dir}
            COMMENT "Running ${folder}.cpp of the page of tasks")
        add_custom_target(task_${generator}_generated DEPENDS ${generated})
    endif()
    add_dependencies(task_${target} task_${generator}_generated)
    target_include_directories(task_${target} PRIVATE ${tasks_dir}/${folder} ${tasks_dir})
    target_compile_features(task_${target} PRIVATE cxx_std_20)
    if(folder STREQUAL "wrappers")
        target_link_libraries(task_${target} PRIVATE QuorAssets::core)
    endif()
    set_tests_properties(Documents.Task.${name} PROPERTIES FIXTURES_REQUIRED task_${generator})
endforeach()
