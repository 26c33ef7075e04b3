# Tests of the host program.
nilar_add_test(HostTest SOURCES runner/HostTest.cpp LIBS nilar-host)
