# Tests of banking and bank SMS.
nilar_add_test(LocalDatabaseTest SOURCES banking/LocalDatabaseTest.cpp)
nilar_add_test(BankCallsTest SOURCES banking/BankCallsTest.cpp)
nilar_add_test(FormPickersTest SOURCES banking/FormPickersTest.cpp)
nilar_add_test(BankSmsTest SOURCES banking/BankSmsTest.cpp)
nilar_add_test(BankSmsParserTest SOURCES banking/BankSmsParserTest.cpp)
nilar_add_test(BankControllerTest SOURCES banking/BankControllerTest.cpp)
nilar_add_test(BankPagesTest SOURCES banking/BankPagesTest.cpp)
target_compile_definitions(BankPagesTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
