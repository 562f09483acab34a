# Makes the Windows Installer package from the files of the zip (STAGE,
# filled by package.cmake) with wixl, then settles what wixl leaves to
# chance (msi_summary.py): one package gives the same bytes on every build.
# The product and package codes come from the version; the UpgradeCode in
# transTalenoGepa.wxs never changes, so a newer version replaces an older one.
# Variables: STAGE, MSI (the file to write), VERSION, MANUFACTURER, ICON,
# EPOCH, SIGN_CERT (optional: sign the package with it, sign.cmake),
# SIGN_TIMESTAMP (optional, with SIGN_CERT: sign.cmake's TIMESTAMP).
set(here ${CMAKE_CURRENT_LIST_DIR})
# Fixed namespace of the codes derived from the version.
set(namespace 8C7B7E4A-3E0F-4D7B-9F44-6C1E2A7D5B10)
string(UUID product_code NAMESPACE ${namespace} NAME "producto ${VERSION}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${namespace} NAME "paquete ${VERSION}" TYPE SHA1 UPPER)
get_filename_component(work ${MSI} DIRECTORY)
set(icon_copy ${work}/transtaleno-msi.ico)
configure_file(${ICON} ${icon_copy} COPYONLY)
execute_process(COMMAND touch -d @${EPOCH} ${icon_copy} COMMAND_ERROR_IS_FATAL ANY)
file(RELATIVE_PATH icon_from_stage ${STAGE} ${icon_copy})
file(REMOVE ${MSI})
execute_process(
  COMMAND wixl -a x64 -D Version=${VERSION} -D ProductCode=${product_code}
          -D PackageCode=${package_code} -D Manufacturer=${MANUFACTURER}
          -D Icon=${icon_from_stage} -o ${MSI}.tmp ${here}/transTalenoGepa.wxs
  WORKING_DIRECTORY ${STAGE}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "msi.cmake: wixl no pudo crear ${MSI}:\n${output}")
endif()
execute_process(COMMAND /usr/bin/python3 ${here}/msi_summary.py ${MSI}.tmp ${package_code} 3082 ${EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
if(SIGN_CERT)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFILES=${MSI}.tmp -DCERT=${SIGN_CERT} -DTIMESTAMP=${SIGN_TIMESTAMP}
                          -P ${here}/sign.cmake
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
file(RENAME ${MSI}.tmp ${MSI})
