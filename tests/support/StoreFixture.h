#pragma once

#include "core/preferences/PreferencesStore.h"
#include "core/store/UserDataController.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoro/QCoroTask>
#include <memory>

// The store of the store's own tests, without a service: for each test,
// preferences of their own in a directory of the run (the book "b1"
// active) and a UserDataController over them.
class StoreFixture {
public:
    // Once, before the tests: preferences and the token under the test
    // paths, never the user's own. False when there is nowhere to keep them.
    [[nodiscard]] bool prepare()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("NILAR_TOKEN_STORE", "file");
        return m_dir.isValid();
    }
    // Before each test.
    void start()
    {
        preferences = QCoro::waitFor(
            PreferencesStore::load(m_dir.filePath(QStringLiteral("prefs%1.ini").arg(++m_runs))));
        preferences->saveActiveBookId(QStringLiteral("b1"));
        store = std::make_shared<UserDataController>(preferences);
    }
    // After each test.
    void stop()
    {
        store.reset();
        preferences.reset();
    }

    std::shared_ptr<PreferencesStore> preferences;
    std::shared_ptr<UserDataController> store;

private:
    QTemporaryDir m_dir;
    int m_runs = 0;
};
