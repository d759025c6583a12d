# Makes the one page file: the page's markup with the script inside it, and
# inside the script the wasm, gzip-compressed and in base64 (the page
# unpacks it with the browser's own DecompressionStream).
#   cmake -DSHELL=<shell.html> -DSCRIPT=<quorvane_page.js> -DWASM=<quorvane_page.wasm>
#         -DOUTPUT=<quorvane.html> -P pack_page.cmake
execute_process(COMMAND gzip -9 -n -c "${WASM}" OUTPUT_FILE "${OUTPUT}.wasm.gz" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${WASM}")
endif()
execute_process(COMMAND base64 -w 0 "${OUTPUT}.wasm.gz" OUTPUT_VARIABLE packed RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "base64 failed on ${OUTPUT}.wasm.gz")
endif()
file(REMOVE "${OUTPUT}.wasm.gz")
file(READ "${SHELL}" page)
file(READ "${SCRIPT}" script)
string(FIND "${page}" "{{{ SCRIPT }}}" at)
if(at LESS 0)
  message(FATAL_ERROR "${SHELL} has no {{{ SCRIPT }}} for the script")
endif()
string(SUBSTRING "${page}" 0 ${at} head)
math(EXPR after "${at} + 14")
string(SUBSTRING "${page}" ${after} -1 tail)
file(WRITE "${OUTPUT}.part"
     "${head}<script>\nvar quorvanePackedWasm = \"${packed}\";\n${script}</script>${tail}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
