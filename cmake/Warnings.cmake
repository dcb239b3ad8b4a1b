# Turns on the project's warnings for one of its own targets.
function(quor_assets_enable_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /wd4251 $<$<BOOL:${QUOR_ASSETS_WERROR}>:/WX>)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${QUOR_ASSETS_WERROR}>:-Werror>)
    endif()
endfunction()
