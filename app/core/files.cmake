# Application core: start-up, registry, REST client, records, session,
# the central store, preferences, formatting, theme and shared UI.
list(APPEND APP_SOURCES
    core/controller/Controller.h core/controller/Controller.cpp
    core/controller/Overloaded.h core/controller/BusyState.h
    core/network/ApiError.h
    core/network/ApiHttpClient.h core/network/ApiHttpClient.cpp
    core/network/ErrorRule.h core/network/ErrorRule.cpp
    core/network/FreedMemory.h core/network/FreedMemory.cpp
    core/platform/PlatformInterfaces.h
    core/platform/PlatformPlugins.h core/platform/PlatformPlugins.cpp
    core/platform/IncomingLinks.h core/platform/IncomingLinks.cpp
    core/preferences/PreferencesStore.h core/preferences/PreferencesStore.cpp
    core/preferences/TokenVault.h core/preferences/TokenVault.cpp
    core/registry/ServiceLocator.h core/registry/ServiceLocator.cpp
    core/startup/AppResources.h core/startup/AppResources.cpp
    core/startup/AppShell.h core/startup/AppShell.cpp
    core/startup/Flavor.h
    core/startup/ScreenRegistry.h core/startup/ScreenRegistry.cpp
    core/startup/LocalTimeZone.h core/startup/LocalTimeZone.cpp
    core/records/Enums.h core/records/Enums.cpp
    core/records/Money.h
    core/records/DateOrder.h
    core/records/OptionalVariant.h
    core/records/SharedRecord.h
    core/records/WireDate.h core/records/WireDate.cpp
    core/records/JsonObjectReader.h core/records/JsonObjectReader.cpp
    core/records/FastJson.h core/records/FastJson.cpp
    core/records/WarehouseIO.h core/records/WarehouseIO.cpp
    core/records/Commodity.h core/records/Commodity.cpp
    core/records/Warehouse.h core/records/Warehouse.cpp
    core/records/BookTransaction.h core/records/BookTransaction.cpp
    core/records/AccountParty.h core/records/AccountParty.cpp
    core/records/Book.h core/records/Book.cpp
    core/records/BankTransaction.h core/records/BankTransaction.cpp
    core/records/BankAccount.h core/records/BankAccount.cpp
    core/records/UserProfile.h core/records/UserProfile.cpp
    core/records/AccountPartyNote.h core/records/AccountPartyNote.cpp
    core/format/JalaliDate.h core/format/JalaliDate.cpp
    core/format/PersianFormat.h core/format/PersianFormat.cpp
    core/format/UserText.h core/format/UserText.cpp
    core/format/Format.h core/format/Format.cpp
    core/format/WholeNumber.h core/format/WholeNumber.cpp
    core/format/DigitsField.h core/format/DigitsField.cpp
    core/format/NumberFieldText.h core/format/NumberFieldText.cpp
    core/entries/InvoiceLine.h core/entries/InvoiceLine.cpp
    core/entries/EntryAmount.h core/entries/EntryAmount.cpp
    core/entries/EntryRecorder.h
    core/entries/EntryForm.h core/entries/EntryForm.cpp
    core/entries/EntryBalance.h core/entries/EntryBalance.cpp
    core/attachments/AttachmentCopy.h core/attachments/AttachmentCopy.cpp
    core/attachments/AttachmentDownload.h core/attachments/AttachmentDownload.cpp
    core/attachments/AttachmentImageProvider.h core/attachments/AttachmentImageProvider.cpp
    core/attachments/ImageAttachment.h core/attachments/ImageAttachment.cpp
    core/store/LedgerSignRules.h core/store/LedgerSignRules.cpp
    core/store/UserHandle.h core/store/UserDataEvents.h core/store/UserDataStates.h
    core/store/PartyIndex.h
    core/store/UserDataController.h core/store/UserDataController.cpp
    core/store/StoreListModel.h core/store/StoreListModel.cpp
    core/store/TouchedRows.h core/store/ResultOrder.h
    core/store/ResultProxyModel.h core/store/ResultProxyModel.cpp
    core/store/ShownRowsModel.h core/store/ShownRowsModel.cpp
    core/store/StoreRows.h core/store/StoreRows.cpp
    core/store/SignedInUser.h core/store/SignedInUser.cpp
    core/store/PartyEntriesModel.h core/store/PartyEntriesModel.cpp
    core/theme/Theme.h core/theme/Theme.cpp
    core/ui/Ui.h core/ui/Ui.cpp
    core/ui/Clock.h core/ui/Clock.cpp
    core/ui/TimeValue.h
    core/ui/JalaliDateWheels.h core/ui/JalaliDateWheels.cpp
    core/ui/TimeWheels.h core/ui/TimeWheels.cpp
    core/ui/PickerSheets.h core/ui/PickerSheets.cpp
    core/ui/FormPickers.h core/ui/FormPickers.cpp
    core/ui/TopMessageCenter.h core/ui/TopMessageCenter.cpp
    core/user/UserRemoteDataSource.h
    core/user/UserRemoteDataSourceImpl.h core/user/UserRemoteDataSourceImpl.cpp
    core/user/UserRepository.h
    core/user/UserRepositoryImpl.h core/user/UserRepositoryImpl.cpp
    core/profile/ProfileEvents.h core/profile/ProfileStates.h
    core/profile/ProfileController.h core/profile/ProfileController.cpp
    core/profile/ProfileEditForm.h core/profile/ProfileEditForm.cpp
    core/intro/Tutorials.h core/intro/Tutorials.cpp
    core/session/ConnectionProbe.h
    core/session/SystemConnectionProbe.h core/session/SystemConnectionProbe.cpp
    core/session/ActiveBookChoice.h core/session/ActiveBookChoice.cpp
    core/session/StartupEvents.h core/session/StartupStates.h
    core/session/StartupController.h core/session/StartupController.cpp
    core/session/AuthRemoteDataSource.h
    core/session/AuthRemoteDataSourceImpl.h core/session/AuthRemoteDataSourceImpl.cpp
    core/session/AuthRepository.h
    core/session/AuthRepositoryImpl.h core/session/AuthRepositoryImpl.cpp
    core/session/AuthEvents.h core/session/AuthStates.h
    core/session/AuthController.h core/session/AuthController.cpp
)
list(APPEND APP_QML
    core/startup/Main.qml
    core/startup/RootApp.qml
    core/startup/Routes.qml
    core/ui/AppBar.qml
    core/ui/BottomSheet.qml
    core/ui/AlertBox.qml
    core/ui/ConfirmDialog.qml
    core/ui/YesNoAlert.qml
    core/ui/TopMessageBar.qml
    core/ui/LoadingOverlay.qml
    core/ui/ActionTile.qml
    core/ui/OutlinedCard.qml
    core/ui/MenuBox.qml
    core/ui/ListDivider.qml
    core/ui/SearchField.qml
    core/ui/DescriptionArea.qml
    core/ui/DetailLine.qml
    core/ui/PickerCard.qml
    core/ui/WheelColumn.qml
    core/ui/JalaliDateSheet.qml
    core/ui/TimeSheet.qml
    core/ui/PartyChip.qml
    core/ui/PlainCheckBox.qml
    core/attachments/ImageAttachmentField.qml
    core/attachments/ImageSourceDialog.qml
    core/attachments/ImagePreviewDialog.qml
    core/intro/IntroScreen.qml
    core/intro/IntroPage.qml
    core/intro/SettingsScreen.qml
    core/intro/CoachMarks.qml
    core/intro/CreateBookFirstDialog.qml
    core/profile/ProfileScreen.qml
    core/profile/ProfileEditSheet.qml
    core/profile/SmsGauge.qml
    core/session/SplashScreen.qml
    core/session/WaveAnimation.qml
    core/session/ConnectionDialog.qml
    core/session/AnimatedLogo.qml
    core/ui/FormTextField.qml
    core/ui/NumberField.qml
    core/ui/FilledButton.qml
    core/ui/OutlinedButton.qml
    core/ui/LinkButton.qml
    core/session/TermsRow.qml
    core/session/TermsDialog.qml
    core/session/LoginScreen.qml
    core/session/SignUpScreen.qml
    core/ui/CodeField.qml
    core/session/CountdownRing.qml
    core/session/VerifyCodeScreen.qml
)
# The moves between screens, shared by all of them.
set_source_files_properties(core/startup/Routes.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
