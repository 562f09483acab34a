# Signs Windows programs and installers in place with osslsigncode
# (Authenticode, SHA-256), with the certificate and key of a PKCS#12 file
# whose password is in the environment variable TT_SIGN_PASSWORD (it never
# appears on a command line).
# Variables: FILES (the files to sign), CERT (the .pfx file), TIMESTAMP
# (optional: the URL of an RFC 3161 time-stamping server that countersigns
# each signature with the time, so that it stays valid after the
# certificate expires).
if(NOT EXISTS "${CERT}")
  message(FATAL_ERROR "sign.cmake: no existe el certificado ${CERT}")
endif()
if(NOT DEFINED ENV{TT_SIGN_PASSWORD})
  message(FATAL_ERROR "sign.cmake: falta la contraseña del certificado en la variable TT_SIGN_PASSWORD")
endif()
set(timestamp_arguments)
set(timestamp_hint)
if(TIMESTAMP)
  set(timestamp_arguments -ts ${TIMESTAMP})
  set(timestamp_hint " (¿responde el servidor de sellado de tiempo ${TIMESTAMP}?)")
endif()
foreach(file ${FILES})
  set(signed "${file}.firmado")
  file(REMOVE "${signed}")
  execute_process(
    COMMAND /bin/sh -c "printf %s \"$TT_SIGN_PASSWORD\" | osslsigncode sign \"$@\"" sign
            -pkcs12 ${CERT} -readpass /dev/stdin -h sha256 -n transTalenoGepa ${timestamp_arguments}
            -in ${file} -out ${signed}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    file(REMOVE "${signed}")
    message(FATAL_ERROR "sign.cmake: osslsigncode no pudo firmar ${file}${timestamp_hint}:\n${output}")
  endif()
  file(RENAME "${signed}" "${file}")
endforeach()
