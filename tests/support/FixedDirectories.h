#pragma once

#include "core/platform/PlatformInterfaces.h"

// Standard directories for a test: every one is the given folder.
class FixedDirectories : public StandardDirectories {
public:
    explicit FixedDirectories(QString documents)
        : m_documents(std::move(documents))
    {
    }
    QString applicationDocumentsDirectory() const override { return m_documents; }

private:
    QString m_documents;
};
