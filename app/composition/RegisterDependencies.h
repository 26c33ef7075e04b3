#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <expected>

// Where registerDependencies keeps its files; tests point it at a temporary
// directory. Empty means the app's own data directory.
struct RegistryPaths {
    QString preferencesFile;
    QString databaseDirectory;
};

void setRegistryPaths(RegistryPaths paths);

// Fills the registry with every long-lived service, in a fixed order. Runs at
// start and again after each sign-in, so that the new token reaches a new
// client and every singleton starts fresh. A failed step ends it with the
// step's error.
QCoro::Task<std::expected<void, QString>> registerDependencies();
