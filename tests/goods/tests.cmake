# Tests of goods, invoices and documents.
nilar_add_test(InvoiceLineTest SOURCES goods/InvoiceLineTest.cpp)
nilar_add_test(InvoicePdfTest SOURCES goods/InvoicePdfTest.cpp)
nilar_add_test(InvoiceFormTest SOURCES goods/InvoiceFormTest.cpp)
# The new-invoice screen in the app's window, against the reference service.
nilar_add_test(NewInvoiceScreenTest SOURCES goods/NewInvoiceScreenTest.cpp)
target_compile_definitions(NewInvoiceScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
nilar_add_test(PartyReportPdfTest SOURCES goods/PartyReportPdfTest.cpp)
nilar_add_test(ReportRangeTest SOURCES goods/ReportRangeTest.cpp)
# The warehouse's controller and forms against the reference service.
nilar_add_test(CommodityControllerTest SOURCES goods/CommodityControllerTest.cpp)
# The warehouse page's list following the store, a search's result shown or not.
nilar_add_test(WarehouseListModelTest SOURCES goods/WarehouseListModelTest.cpp)
# The warehouse screens in the app's window, against the reference service.
nilar_add_test(WarehouseScreensTest SOURCES goods/WarehouseScreensTest.cpp)
target_compile_definitions(WarehouseScreensTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The invoice edit screen in the app's window, against the reference service.
nilar_add_test(InvoiceEditScreenTest SOURCES goods/InvoiceEditScreenTest.cpp)
target_compile_definitions(InvoiceEditScreenTest PRIVATE NILAR_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
# The path from a document to the edit screen once more in a real X window,
# where the scene graph draws on a thread of its own and lets fonts go there:
# the offscreen platform draws on the UI thread, so a font engine freed
# under the UI's feet cannot show in it. The two runs write the same
# pictures, so they take turns.
find_program(NILAR_XVFB_RUN xvfb-run)
if(NILAR_XVFB_RUN)
    add_test(NAME InvoiceEditScreenTestOnX
        COMMAND ${NILAR_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
            $<TARGET_FILE:InvoiceEditScreenTest> editOpensAfterTheDocument)
    set_tests_properties(InvoiceEditScreenTestOnX PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;NILAR_SERVICE_BIN=$<TARGET_FILE:nilar-service>;QT_LOGGING_RULES=qt.qpa.*=false"
        RESOURCE_LOCK invoice-edit-pictures
        TIMEOUT 300)
    set_tests_properties(InvoiceEditScreenTest PROPERTIES RESOURCE_LOCK invoice-edit-pictures)
endif()
# Documents drawn in the background while the UI thread makes screens with text.
nilar_add_test(DocumentThreadsTest SOURCES goods/DocumentThreadsTest.cpp)
