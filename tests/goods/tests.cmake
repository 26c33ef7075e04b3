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
# Documents drawn in the background while the UI thread makes screens with text.
nilar_add_test(DocumentThreadsTest SOURCES goods/DocumentThreadsTest.cpp)
