#pragma once

#include "FixedDirectories.h"
#include "core/platform/PlatformPlugins.h"
#include "core/preferences/PreferencesStore.h"
#include "core/startup/AppResources.h"
#include "goods/documents/PdfFonts.h"

#include <QCoro/QCoroTask>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

// What a document test writes with: a scratch folder that is the documents
// directory, the document fonts, and fresh preferences for every test.
struct DocumentFixture {
    QTemporaryDir dir;
    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<PdfFontBytes> fonts;

    // Once per test program, before any window, as the app's start does:
    // the fonts registered. False when the folder or the fonts are missing.
    [[nodiscard]] bool setUp()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("NILAR_TOKEN_STORE", "file");
        auto read = PdfFontBytes::read();
        if (!dir.isValid() || !read || !registerPdfFonts(*read))
            return false;
        fonts = std::make_shared<PdfFontBytes>(std::move(*read));
        return true;
    }

    // Before every test: new preferences, and no platform service but the
    // documents directory.
    void startTest()
    {
        static int run = 0;
        preferences
            = QCoro::waitFor(PreferencesStore::load(dir.filePath(QStringLiteral("p%1.ini").arg(++run))));
        auto &plugins = PlatformPlugins::instance();
        plugins.reset();
        plugins.registerPlugin<StandardDirectories>(
            QStringLiteral("standard directories"), std::make_shared<FixedDirectories>(dir.path()));
    }
};
