# cmake -DSRC=in.txt -DDST=out.txt -P Cp932Text.cmake
# UTF-8 with LF (or CR LF) in, CP932 with CR LF out; fails on characters
# that CP932 cannot hold.
get_filename_component(dir ${DST} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(
  COMMAND sh -c "sed -e 's/\\r$//' -e 's/$/\\r/' \"$0\" | iconv -f UTF-8 -t CP932 > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"" ${SRC} ${DST}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${DST}.tmp)
  message(FATAL_ERROR "cannot convert ${SRC} to CP932")
endif()
