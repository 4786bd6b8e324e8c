# Builds the driver tests' template database with the embedded engine:
#   cmake -DISQL=<isql-fb> -DSCHEMA=<driver-schema.sql> -DOUTPUT=<file.fdb> -P CreateTemplate.cmake
# Each test copies the template, so the engine creates a database once per
# build instead of once per test.
file(REMOVE "${OUTPUT}")
file(READ "${SCHEMA}" schema)
set(script "${OUTPUT}.sql")
file(WRITE "${script}" "CREATE DATABASE '${OUTPUT}' USER 'SYSDBA' PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE;\n${schema}")
execute_process(COMMAND "${ISQL}" -q -b -i "${script}" RESULT_VARIABLE result)
file(REMOVE "${script}")
if(NOT result EQUAL 0)
  file(REMOVE "${OUTPUT}")
  message(FATAL_ERROR "Creating ${OUTPUT} failed")
endif()
