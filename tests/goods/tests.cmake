# Tests of goods, invoices and documents.
nilar_add_test(InvoiceLineTest SOURCES goods/InvoiceLineTest.cpp)
nilar_add_test(InvoiceFormTest SOURCES goods/InvoiceFormTest.cpp)
