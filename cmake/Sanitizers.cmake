# AddressSanitizer and UndefinedBehaviorSanitizer for every target of a build, linked PRIVATE.
option(PUSHTALLY_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_library(pushtally_sanitizers INTERFACE)
if(PUSHTALLY_SANITIZE)
    set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all
        -fno-omit-frame-pointer)
    target_compile_options(pushtally_sanitizers INTERFACE ${sanitizer_flags})
    target_link_options(pushtally_sanitizers INTERFACE ${sanitizer_flags})
endif()
