nilar_add_test(ApiHttpClientTest SOURCES core/ApiHttpClientTest.cpp)
# Tests of the application core.
nilar_add_test(FormatTest SOURCES core/FormatTest.cpp)
nilar_add_test(RecordsTest SOURCES core/RecordsTest.cpp)
nilar_add_test(ControllerTest SOURCES core/ControllerTest.cpp)
nilar_add_test(RegistryTest SOURCES core/RegistryTest.cpp)
nilar_add_test(PreferencesStoreTest SOURCES core/PreferencesStoreTest.cpp)
nilar_add_test(UserDataControllerTest SOURCES core/UserDataControllerTest.cpp)
