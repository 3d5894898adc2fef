# Writes a C++ header that holds the text of INPUT as the string constant NAME.
# Usage: cmake -DINPUT=file -DOUTPUT=header -DNAME=identifier -P EmbedText.cmake
file(READ "${INPUT}" text)
get_filename_component(source_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}" "// Made at build time from ${source_name}.\n#pragma once\ninline constexpr const char* ${NAME} = R\"wayfend_text(${text})wayfend_text\";\n")
