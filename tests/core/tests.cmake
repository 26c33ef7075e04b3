nilar_add_test(ApiHttpClientTest SOURCES core/ApiHttpClientTest.cpp)
# Tests of the application core.
nilar_add_test(FormatTest SOURCES core/FormatTest.cpp)
nilar_add_test(RecordsTest SOURCES core/RecordsTest.cpp)
nilar_add_test(SessionCheckTest SOURCES core/SessionCheckTest.cpp)
target_compile_definitions(SessionCheckTest PRIVATE NILAR_DEFAULT_INTERNET_HOST="${NILAR_DEFAULT_INTERNET_HOST}")
nilar_add_test(AuthControllerTest SOURCES core/AuthControllerTest.cpp)
