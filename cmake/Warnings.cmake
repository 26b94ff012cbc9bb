# Our own targets build warning-clean; third-party code is added with SYSTEM include directories.
function(oak_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Woverloaded-virtual)
endfunction()
