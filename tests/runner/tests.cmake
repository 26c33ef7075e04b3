# Tests of the host program.
nilar_add_test(HostTest SOURCES runner/HostTest.cpp LIBS nilar-host)
nilar_add_test(FileDialogsTest SOURCES runner/FileDialogsTest.cpp LIBS nilar-host)
target_compile_definitions(FileDialogsTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
