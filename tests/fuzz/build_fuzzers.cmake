# Configures and builds the fuzz targets with clang in a tree of their own.
# cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DCXX=... -DCC=... -DDATA_DIR=... -P build_fuzzers.cmake
foreach(var SOURCE_DIR BINARY_DIR CXX CC DATA_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "[build_fuzzers] ${var} is not set")
    endif()
endforeach()

if(NOT EXISTS "${BINARY_DIR}/CMakeCache.txt")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G Ninja
            -DCMAKE_BUILD_TYPE=RelWithDebInfo
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
            -DGLYPHARY_FUZZ=ON -DGLYPHARY_DATA_DIR=${DATA_DIR}
        RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        file(REMOVE "${BINARY_DIR}/CMakeCache.txt")
        message(FATAL_ERROR "[build_fuzzers] configuring ${BINARY_DIR} failed")
    endif()
endif()

# At most three jobs: CI machines may have two cores.
execute_process(
    COMMAND "${CMAKE_COMMAND}" --build "${BINARY_DIR}" --target fuzzers --parallel 3
    RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "[build_fuzzers] building the fuzz targets failed")
endif()
