# The rules the App library and the service share, checked against both.
nilar_add_test(VisibleTextTest SOURCES shared/VisibleTextTest.cpp LIBS nilar-shared nilar-service-core)
