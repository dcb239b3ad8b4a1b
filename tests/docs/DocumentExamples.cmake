# The program of docs/images-and-headers.md, compiled against the header generated from the page's
# template file and the page's types.h, then run on the image of the page's asset: it must print what
# the page says it prints.

add_executable(images_document_example docs/ImagesDocumentExample.cpp)
target_include_directories(images_document_example PRIVATE .)
target_link_libraries(images_document_example PRIVATE QuorAssets::core)
quor_assets_enable_warnings(images_document_example)

set(page ${PROJECT_SOURCE_DIR}/docs/images-and-headers.md)
set(example_dir ${CMAKE_CURRENT_BINARY_DIR}/images_document)
add_custom_command(
    OUTPUT ${example_dir}/reader.cpp ${example_dir}/types.h ${example_dir}/reader-output.txt
           ${example_dir}/include/store/Store.h ${example_dir}/deal.image
    COMMAND images_document_example ${page} ${example_dir}
    DEPENDS images_document_example ${page}
    COMMENT "Writing out the example of the page on images and headers")

add_executable(images_document_reader ${example_dir}/reader.cpp)
target_compile_features(images_document_reader PRIVATE cxx_std_20)
target_include_directories(images_document_reader PRIVATE ${example_dir} ${example_dir}/include)
target_compile_options(images_document_reader PRIVATE $<$<NOT:$<CXX_COMPILER_ID:MSVC>>:-Wall -Wextra -Werror>)

add_test(NAME Documents.ImagesPageProgramPrintsWhatThePageSays
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:images_document_reader> -DIMAGE=${example_dir}/deal.image
            -DEXPECTED=${example_dir}/reader-output.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/docs/CompareOutput.cmake)
