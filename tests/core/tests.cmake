nilar_add_test(ApiHttpClientTest SOURCES core/ApiHttpClientTest.cpp)
# Tests of the application core.
nilar_add_test(FormatTest SOURCES core/FormatTest.cpp)
nilar_add_test(RecordsTest SOURCES core/RecordsTest.cpp)
