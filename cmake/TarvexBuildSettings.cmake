# One interface target carries the language standard, warnings and Qt strictness; every target links it.
add_library(tarvex_build_settings INTERFACE)
target_compile_features(tarvex_build_settings INTERFACE cxx_std_20)
target_compile_definitions(tarvex_build_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CONTEXTLESS_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_NO_KEYWORDS)
target_compile_options(tarvex_build_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast)
if(TARVEX_WERROR)
    target_compile_options(tarvex_build_settings INTERFACE -Werror)
endif()
if(TARVEX_SANITIZE)
    target_compile_options(tarvex_build_settings INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(tarvex_build_settings INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(TARVEX_TSAN)
    if(TARVEX_SANITIZE)
        message(FATAL_ERROR "TARVEX_TSAN and TARVEX_SANITIZE cannot be used together")
    endif()
    target_compile_options(tarvex_build_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(tarvex_build_settings INTERFACE -fsanitize=thread)
endif()
if(TARVEX_FUZZ)
    # Coverage feedback for the fuzzers in every library they link.
    target_compile_options(tarvex_build_settings INTERFACE -fsanitize=fuzzer-no-link)
endif()
