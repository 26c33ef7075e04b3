nilar_add_test(ApiHttpClientTest SOURCES core/ApiHttpClientTest.cpp)
# Tests of the application core.
nilar_add_test(FormatTest SOURCES core/FormatTest.cpp)
nilar_add_test(UserTextTest SOURCES core/UserTextTest.cpp)
nilar_add_test(RecordsTest SOURCES core/RecordsTest.cpp)
nilar_add_test(ControllerTest SOURCES core/ControllerTest.cpp)
nilar_add_test(RegistryTest SOURCES core/RegistryTest.cpp)
nilar_add_test(PreferencesStoreTest SOURCES core/PreferencesStoreTest.cpp)
nilar_add_test(UserDataControllerTest SOURCES core/UserDataControllerTest.cpp)
nilar_add_test(SessionCheckTest SOURCES core/SessionCheckTest.cpp)
target_compile_definitions(SessionCheckTest PRIVATE NILAR_DEFAULT_INTERNET_HOST="${NILAR_DEFAULT_INTERNET_HOST}")
nilar_add_test(AuthControllerTest SOURCES core/AuthControllerTest.cpp)
nilar_add_test(SessionScreensTest SOURCES core/SessionScreensTest.cpp)
target_compile_definitions(SessionScreensTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(ScreenshotsTest SOURCES core/ScreenshotsTest.cpp)
target_compile_definitions(ScreenshotsTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(SharedUiTest SOURCES core/SharedUiTest.cpp)
nilar_add_test(SignedInUserTest SOURCES core/SignedInUserTest.cpp)
nilar_add_test(SharedUiScreenTest SOURCES core/SharedUiScreenTest.cpp)
target_compile_definitions(SharedUiScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(PickerWheelsTest SOURCES core/PickerWheelsTest.cpp)
nilar_add_test(FormPickersTest SOURCES core/FormPickersTest.cpp)
nilar_add_test(EntryAmountTest SOURCES core/EntryAmountTest.cpp)
nilar_add_test(AttachmentFilesTest SOURCES core/AttachmentFilesTest.cpp)
nilar_add_test(FormElementsTest SOURCES core/FormElementsTest.cpp)
target_compile_definitions(FormElementsTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(PartyIndexTest SOURCES core/PartyIndexTest.cpp)
nilar_add_test(LocalTimeZoneTest SOURCES core/LocalTimeZoneTest.cpp)
nilar_add_test(UserDataBankWarehouseTest SOURCES core/UserDataBankWarehouseTest.cpp)
nilar_add_test(ProfileControllerTest SOURCES core/ProfileControllerTest.cpp)

# present() names every state and has no catch-all: a controller that breaks
# either rule must not build, and must fail for that rule.
foreach(rule 1 2)
    add_library(BrokenPresent${rule} OBJECT EXCLUDE_FROM_ALL core/broken/BrokenPresent.cpp)
    target_link_libraries(BrokenPresent${rule} PRIVATE nilar-app)
    target_compile_definitions(BrokenPresent${rule} PRIVATE BROKEN_RULE=${rule})
    add_test(NAME BrokenPresent${rule}DoesNotBuild
        COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target BrokenPresent${rule})
    # One build at a time in this build tree.
    set_tests_properties(BrokenPresent${rule}DoesNotBuild PROPERTIES RESOURCE_LOCK build-tree)
endforeach()
set_tests_properties(BrokenPresent1DoesNotBuild PROPERTIES
    PASS_REGULAR_EXPRESSION "present\\(\\): a state has no branch")
set_tests_properties(BrokenPresent2DoesNotBuild PROPERTIES
    PASS_REGULAR_EXPRESSION "present\\(\\): no catch-all branch")
# Every number field of the app typed key by key: what it shows is what is sent.
nilar_add_test(NumberFieldsScreenTest SOURCES core/NumberFieldsScreenTest.cpp)
target_compile_definitions(NumberFieldsScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
