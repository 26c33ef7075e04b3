# goods subsystem files (paths relative to app/).
list(APPEND APP_SOURCES
    goods/invoice/InvoiceLineRules.h goods/invoice/InvoiceLineRules.cpp
    goods/invoice/InvoiceFormEvents.h goods/invoice/InvoiceFormStates.h
    goods/invoice/InvoiceFormController.h goods/invoice/InvoiceFormController.cpp
    goods/documents/InvoicePdfBuilder.h goods/documents/InvoicePdfBuilder.cpp
    goods/documents/InvoiceDocumentCache.h goods/documents/InvoiceDocumentCache.cpp
    goods/documents/DocumentSaving.h goods/documents/DocumentSaving.cpp
    goods/documents/PdfFonts.h goods/documents/PdfFonts.cpp
    goods/documents/InvoicePdfDocument.h goods/documents/InvoicePdfDocument.cpp
    goods/documents/InvoicePdfWriter.h goods/documents/InvoicePdfWriter.cpp
    goods/documents/PdfPageLayout.h goods/documents/PdfPageLayout.cpp
    goods/documents/PdfJob.h goods/documents/PdfJob.cpp
    goods/documents/PartyReportPdfDocument.h goods/documents/PartyReportPdfDocument.cpp
    goods/documents/PartyReportPdfWriter.h goods/documents/PartyReportPdfWriter.cpp
    goods/statement/ReportRange.h goods/statement/ReportRange.cpp
    goods/commodities/CommoditySearch.h goods/commodities/CommoditySearch.cpp
    goods/commodities/CommodityRows.h goods/commodities/CommodityRows.cpp
    goods/commodities/CommodityNumbers.h goods/commodities/CommodityNumbers.cpp
    goods/commodities/CommodityRemoteDataSource.h
    goods/commodities/CommodityRemoteDataSourceImpl.h goods/commodities/CommodityRemoteDataSourceImpl.cpp
    goods/commodities/CommodityRepository.h
    goods/commodities/CommodityRepositoryImpl.h goods/commodities/CommodityRepositoryImpl.cpp
    goods/commodities/CommodityEvents.h goods/commodities/CommodityStates.h
    goods/commodities/CommodityController.h goods/commodities/CommodityController.cpp
    goods/commodities/WarehouseListModel.h goods/commodities/WarehouseListModel.cpp
    goods/commodities/CommodityMovementsModel.h goods/commodities/CommodityMovementsModel.cpp
    goods/commodities/CommodityRecord.h goods/commodities/CommodityRecord.cpp
    goods/commodities/CommodityFormBase.h goods/commodities/CommodityFormBase.cpp
    goods/commodities/NewCommodityForm.h goods/commodities/NewCommodityForm.cpp
    goods/commodities/CommodityEditForm.h goods/commodities/CommodityEditForm.cpp
    goods/commodities/WarehouseIOForm.h goods/commodities/WarehouseIOForm.cpp
    goods/commodities/GoodsShelf.h goods/commodities/GoodsShelf.cpp
    goods/invoice/CommodityPickerModel.h goods/invoice/CommodityPickerModel.cpp
    goods/invoice/InvoiceLineListModel.h goods/invoice/InvoiceLineListModel.cpp
    goods/invoice/InvoiceForm.h goods/invoice/InvoiceForm.cpp
    goods/invoice/InvoiceEditForm.h goods/invoice/InvoiceEditForm.cpp
)
list(APPEND APP_QML
    goods/statement/ReportRangeSheet.qml
    goods/invoice/InvoicePage.qml
    goods/invoice/NewInvoiceScreen.qml
    goods/invoice/InvoiceEditScreen.qml
    goods/invoice/InvoiceSummary.qml
    goods/invoice/InvoiceLineList.qml
    goods/invoice/InvoiceLineRow.qml
    goods/invoice/InvoiceDetails.qml
    goods/invoice/InvoiceLineDialog.qml
    goods/invoice/InvoiceSavedDialog.qml
    goods/invoice/InvoiceShareSheet.qml
    goods/invoice/CommodityPickerSheet.qml
    goods/commodities/CommodityPicture.qml
    goods/commodities/CommodityListItem.qml
    goods/commodities/WarehousePage.qml
    goods/commodities/WarehouseIOListItem.qml
    goods/commodities/CommodityDetailScreen.qml
    goods/commodities/CommodityStockCard.qml
    goods/commodities/WarehouseIOSheet.qml
    goods/commodities/WarehouseIODetailSheet.qml
    goods/commodities/NewCommodityScreen.qml
    goods/commodities/CommodityEditScreen.qml
)
