# Tests of banking and bank SMS.
nilar_add_test(LocalDatabaseTest SOURCES banking/LocalDatabaseTest.cpp)
