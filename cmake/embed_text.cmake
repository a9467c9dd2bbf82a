# Writes a C++ source that holds text files as string constants, so that the program carries
# them and needs no file beside it when installed. Run as a script:
#
#   cmake -DOUTPUT=file.cpp -DHEADER=dir/name.h -DFILES="kName=path;kOther=path" -P embed_text.cmake
#
# Each kName becomes `extern const std::string_view kName` (declared in HEADER) holding the
# file's bytes exactly.
set(delimiter "listora_embedded")
set(source "// Generated from the files below when the program is built; edit them, not this.\n")
string(APPEND source "#include \"${HEADER}\"\n\nnamespace listora {\n")
foreach(pair IN LISTS FILES)
  string(FIND "${pair}" "=" equals)
  string(SUBSTRING "${pair}" 0 ${equals} name)
  math(EXPR start "${equals} + 1")
  string(SUBSTRING "${pair}" ${start} -1 path)
  file(READ "${path}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} holds \")${delimiter}\"\", which ends the raw string")
  endif()
  get_filename_component(file_name "${path}" NAME)
  string(APPEND source "\n// ${file_name}\nextern const std::string_view ${name} = "
         "R\"${delimiter}(${text})${delimiter}\";\n")
endforeach()
string(APPEND source "\n}  // namespace listora\n")
file(WRITE "${OUTPUT}" "${source}")
