# goods subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    goods/invoice/InvoiceLine.h goods/invoice/InvoiceLine.cpp
    goods/invoice/InvoiceFormEvents.h goods/invoice/InvoiceFormStates.h
    goods/invoice/InvoiceFormController.h goods/invoice/InvoiceFormController.cpp
    goods/documents/InvoicePdfBuilder.h goods/documents/InvoicePdfBuilder.cpp
    goods/documents/InvoiceDocumentCache.h goods/documents/InvoiceDocumentCache.cpp
    goods/documents/DocumentSaving.h goods/documents/DocumentSaving.cpp
    goods/documents/PdfFonts.h goods/documents/PdfFonts.cpp
    goods/documents/InvoicePdfDocument.h goods/documents/InvoicePdfDocument.cpp
    goods/documents/InvoicePdfWriter.h goods/documents/InvoicePdfWriter.cpp
)
list(APPEND APP_QML
    goods/invoice/NewInvoiceScreen.qml
)
